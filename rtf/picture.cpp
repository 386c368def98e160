/*
 * Gathers a picture's bytes from hex text or raw binary, then decodes them and works out the
 * display size. The format has to be known before data arrives, because data marked Other is
 * dropped on arrival. Hex may come in pieces: a digit left without its partner waits for the next
 * call.
 */
#include "picture.h"

#include "formats.h"

#include <QBuffer>
#include <QImageReader>

namespace rtf {

namespace {

// Pictures larger than this many pixels are not decoded.
constexpr qint64 MaxPixels = qint64(64) * 1024 * 1024;
// Nor is any picture shown larger than this, in pixels.
constexpr qreal MaxDisplaySide = 20000;

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 folds upper case onto lower, and anything below 'a' wraps to a large
    // unsigned value, so one comparison checks both ends. 'B' gives 1 and so 11.
    const unsigned lower = unsigned((c | 0x20) - 'a');
    return lower < 6u ? int(lower) + 10 : -1;
}

} // namespace

void Picture::addHex(std::string_view text)
{
    if (format == Other)
        return;
    const qsizetype old = m_data.size();
    // The extra byte is for a digit waiting from the last call: with three new digits, two bytes
    // are written.
    m_data.resize(old + qsizetype(text.size() / 2) + 1);
    char *out = m_data.data() + old;
    int high = m_high;
    for (const char c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            continue;
        if (high < 0) {
            high = d;
        } else {
            *out++ = char(high * 16 + d);
            high = -1;
        }
    }
    m_high = high;
    m_data.resize(out - m_data.data());
}

void Picture::addBinary(std::string_view data)
{
    if (format != Other)
        m_data.append(data.data(), qsizetype(data.size()));
}

QImage Picture::decode() const
{
    if (format != Png && format != Jpeg)
        return QImage();
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == Png ? "png" : "jpeg");
    const QSize size = reader.size();
    // The size is checked before the pixels are decoded, and multiplied in 64 bits so that it
    // cannot overflow.
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPixels)
        return QImage();
    return reader.read();
}

QSizeF Picture::displaySize(const QImage &image) const
{
    const qreal sx = qBound(1, scaleX > 0 ? scaleX : 100, 1000) / 100.0;
    const qreal sy = qBound(1, scaleY > 0 ? scaleY : 100, 1000) / 100.0;
    QSizeF size;
    if (goalWidth > 0 && goalHeight > 0)
        size = QSizeF(twipsToPixels(goalWidth) * sx, twipsToPixels(goalHeight) * sy);
    else if (sx != 1.0 || sy != 1.0)
        size = QSizeF(image.width() * sx, image.height() * sy);
    else
        return QSizeF();
    return QSizeF(qBound(1.0, size.width(), MaxDisplaySide),
                  qBound(1.0, size.height(), MaxDisplaySide));
}

} // namespace rtf
