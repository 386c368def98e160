// The data of a \pict group and the image it holds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <cstdint>
#include <string_view>

namespace rtf {

struct Picture
{
    enum Format : uint8_t
    {
        Unknown,
        Png,
        Jpeg,
        Other
    };
    Format format = Unknown;
    int32_t width = 0, height = 0;         // \picw, \pich
    int32_t goalWidth = 0, goalHeight = 0; // \picwgoal, \pichgoal, twips
    int32_t scaleX = 100, scaleY = 100;    // \picscalex, \picscaley, percent

    // Hex digits of the data; anything else between them is skipped.
    void addHex(std::string_view text);
    // \bin data.
    void addBinary(std::string_view data);

    // The picture, or a null image when it is not a readable PNG or JPEG.
    QImage decode() const;
    // The size it is shown at, in the document's pixels; empty for the
    // image's own size.
    QSizeF displaySize(const QImage &image) const;

private:
    QByteArray m_data;
    int m_high = -1; // the first digit of a byte whose second digit is to come
};

} // namespace rtf
