// Rich text on the clipboard as word processors exchange it: a copy offers
// RTF (written by the program's RTF writer) beside HTML and plain text, made
// only when another program asks for it; a paste takes RTF first (read by the
// RTF reader, so what other editors copy keeps its formats), then what Qt
// takes (HTML, plain text).
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QVariant>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace richclipboard {

// The RTF types other programs put on the clipboard; the first is written.
const QStringList &rtfTypes();

// The selection of `cursor`, with the pictures it shows, as clipboard data.
class RichMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit RichMimeData(const QTextCursor &cursor);
    ~RichMimeData() override;

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override;

private:
    const QTextDocument &document() const;

    QTextDocumentFragment m_fragment;
    QHash<QString, QVariant> m_images; // picture resources by name
    QFont m_defaultFont;
    mutable std::unique_ptr<QTextDocument> m_document;
    mutable QByteArray m_rtf;
};

// What a paste brings: the text read from the clipboard, as a document and as
// the fragment to insert.
struct Pasted
{
    std::unique_ptr<QTextDocument> document;
    QTextDocumentFragment fragment;
};

// Reads the clipboard's RTF with `font` as the default, and adds its pictures
// to `target` under names of their own. Nothing when the data holds no RTF.
// A large text is read on a worker thread while the windows keep painting.
std::optional<Pasted> readRtf(const QMimeData *source, const QFont &font, QTextDocument *target);

// Whether a paste of the data is to bring a picture: one that comes alone (a
// chart copied from a report window) or beside HTML that only names it (a
// browser's "copy image"), not one beside text to paste. Decodes nothing.
bool offersPicture(const QMimeData *source);

// That picture; null when the data offers none or it cannot be decoded.
QImage pictureOf(const QMimeData *source);

// Adds `picture` to `target` under a name no other paste of this run has,
// and returns the name.
QString addPicture(const QImage &picture, QTextDocument *target);

} // namespace richclipboard
