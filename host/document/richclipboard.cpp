#include "document/richclipboard.h"

#include "document/backgroundwork.h"
#include "rtfcodec.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>

namespace richclipboard {
namespace {

const QString PlainType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");

// Calls `visit` with a cursor over each picture of the document.
void forEachImage(QTextDocument &document,
                  const std::function<void(QTextCursor &, const QTextImageFormat &)> &visit)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            visit(cursor, fragment.charFormat().toImageFormat());
        }
    }
}

QVariant imageOf(const QTextDocument &document, const QString &name)
{
    return document.resource(QTextDocument::ImageResource, QUrl(name));
}

} // namespace

const QStringList &rtfTypes()
{
    static const QStringList types = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                      QStringLiteral("text/richtext")};
    return types;
}

RichMimeData::RichMimeData(const QTextCursor &cursor)
    : m_fragment(cursor.selection()), m_defaultFont(cursor.document()->defaultFont())
{
    // The pictures are taken now: the text may change before a paste.
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(m_fragment);
    forEachImage(copy, [&](QTextCursor &, const QTextImageFormat &image) {
        if (!m_images.contains(image.name()))
            m_images.insert(image.name(), imageOf(*cursor.document(), image.name()));
    });
}

RichMimeData::~RichMimeData() = default;

QStringList RichMimeData::formats() const
{
    return {rtfTypes().constFirst(), HtmlType, PlainType};
}

const QTextDocument &RichMimeData::document() const
{
    if (!m_document) {
        m_document = std::make_unique<QTextDocument>();
        m_document->setDefaultFont(m_defaultFont);
        for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
            m_document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        QTextCursor(m_document.get()).insertFragment(m_fragment);
    }
    return *m_document;
}

QVariant RichMimeData::retrieveData(const QString &type, QMetaType preferred) const
{
    if (type == rtfTypes().constFirst()) {
        if (m_rtf.isNull())
            m_rtf = rtf::write(document());
        return m_rtf;
    }
    // The copy's own document names the editor's face and size for its
    // body; the fragment alone would leave the text to the other program's
    // default font.
    if (type == HtmlType)
        return document().toHtml();
    if (type == PlainType)
        return m_fragment.toPlainText();
    return QMimeData::retrieveData(type, preferred);
}

namespace {

// Above this much RTF the reading goes to a worker thread: the windows keep
// painting while it runs.
constexpr qsizetype ReadAwayBytes = 1 << 20;

// The start of the names the pictures of one paste get: a paste of this run
// no other has.
QString pasteNamePrefix()
{
    static std::atomic<int> pastes{0};
    return QStringLiteral("paste%1-").arg(++pastes);
}

// Whether the data brings words of its own, in its HTML or, without HTML,
// as plain text; the pictures an HTML names are no words.
bool bringsText(const QMimeData *source)
{
    QString text = source->hasHtml() ? QTextDocumentFragment::fromHtml(source->html()).toPlainText()
                                     : source->text();
    text.remove(QChar::ObjectReplacementCharacter);
    return !text.trimmed().isEmpty();
}

// Reads `bytes` into `pasted` and gives its pictures names no other paste of
// this run has; fills `images` with the renamed pictures. Touches nothing but
// its arguments, so it may run on a worker thread.
bool readInto(const QByteArray &bytes, QTextDocument *pasted,
              QList<std::pair<QString, QVariant>> *images)
{
    if (!rtf::read(bytes, pasted))
        return false;
    // The reader ends the text with the last paragraph's mark; a paste adds
    // no paragraph of its own.
    if (pasted->blockCount() > 1 && pasted->lastBlock().length() == 1 &&
        !QTextCursor(pasted->lastBlock()).currentTable()) {
        QTextCursor end(pasted);
        end.movePosition(QTextCursor::End);
        end.deletePreviousChar();
    }
    const QString prefix = pasteNamePrefix();
    QList<std::pair<QTextCursor, QTextImageFormat>> found;
    forEachImage(*pasted, [&](QTextCursor &cursor, const QTextImageFormat &image) {
        found.append({cursor, image});
    });
    for (auto &[cursor, image] : found) {
        QTextImageFormat renamed = image;
        renamed.setName(prefix + image.name());
        images->append({renamed.name(), imageOf(*pasted, image.name())});
        cursor.setCharFormat(renamed);
    }
    return true;
}

} // namespace

std::optional<Pasted> readRtf(const QMimeData *source, const QFont &font, QTextDocument *target)
{
    QByteArray bytes;
    for (const QString &type : rtfTypes()) {
        if (source->hasFormat(type)) {
            bytes = source->data(type);
            break;
        }
    }
    if (!rtf::isRtf(bytes))
        return std::nullopt;
    Pasted pasted;
    QList<std::pair<QString, QVariant>> images;
    bool read = false;
    const auto work = [&] {
        pasted.document = std::make_unique<QTextDocument>();
        pasted.document->setDefaultFont(font);
        read = readInto(bytes, pasted.document.get(), &images);
        if (read)
            pasted.fragment = QTextDocumentFragment(pasted.document.get());
    };
    if (bytes.size() < ReadAwayBytes) {
        work();
    } else {
        QThread *const home = QThread::currentThread();
        backgroundwork::run([&] {
            work();
            pasted.document->moveToThread(home);
        });
    }
    if (!read)
        return std::nullopt;
    // Pictures of several pastes must not share names in one document.
    for (const auto &[name, image] : images)
        target->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return pasted;
}

bool offersPicture(const QMimeData *source)
{
    return source->hasImage() && !bringsText(source);
}

QImage pictureOf(const QMimeData *source)
{
    return offersPicture(source) ? qvariant_cast<QImage>(source->imageData()) : QImage();
}

QString addPicture(const QImage &picture, QTextDocument *target)
{
    const QString name = pasteNamePrefix() + QStringLiteral("picture.png");
    target->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    return name;
}

} // namespace richclipboard
