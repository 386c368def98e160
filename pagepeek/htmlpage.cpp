#include "htmlpage.h"

#include "cp1251.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextObjectInterface>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace pagepeek {
namespace {

// Calls `visit` for every picture of the document with the fragment it sits
// in; the fragments are gathered first, so `visit` may change their formats.
void forEachPicture(QTextDocument &document, const std::function<void(const QTextFragment &)> &visit)
{
    QList<QTextFragment> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                pictures << fragment;
        }
    }
    for (const QTextFragment &fragment : std::as_const(pictures))
        visit(fragment);
}

void forEachTable(QTextFrame *frame, const std::function<void(QTextTable *)> &visit)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            visit(table);
        forEachTable(child, visit);
    }
}

const int SvgObject = QTextFormat::UserObject + 1;
const int SvgBytes = QTextFormat::UserProperty + 1;
const int SvgSize = QTextFormat::UserProperty + 2; // in the document's units at 96 dpi
const qint64 LargestSvg = 16 * 1024 * 1024;
const qreal DocumentDpi = 96.0;
const qreal MetresPerInch = 0.0254;

// Draws the SVG objects of a document: their size follows the paint device's
// resolution as a bitmap's does, and never exceeds the page's width.
class SvgHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        QSizeF size = format.property(SvgSize).toSizeF();
        if (QPaintDevice *device = document->documentLayout()->paintDevice())
            size *= device->logicalDpiX() / DocumentDpi;
        const qreal room = document->pageSize().width() - 2 * document->documentMargin();
        if (room > 0 && size.width() > room)
            size *= room / size.width();
        return size;
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        QSvgRenderer renderer(format.property(SvgBytes).toByteArray());
        renderer.render(painter, rect);
    }
};

SvgHandler *svgHandler()
{
    static SvgHandler handler;
    return &handler;
}

QByteArray readSvg(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > LargestSvg)
        return QByteArray();
    return in.readAll();
}

// An SVG picture becomes a drawing of the size the page asks for (or its
// own), in place of the picture; false when the file is no SVG drawing.
bool replaceBySvg(HtmlPage &page, const QTextFragment &fragment, const QString &file)
{
    const QByteArray bytes = readSvg(file);
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return false;
    const QTextImageFormat image = fragment.charFormat().toImageFormat();
    QSizeF size = renderer.defaultSize();
    if (image.width() > 0 && image.height() > 0)
        size = QSizeF(image.width(), image.height());
    else if (image.width() > 0 && size.width() > 0)
        size = QSizeF(image.width(), size.height() * image.width() / size.width());
    QTextCharFormat drawing;
    drawing.setObjectType(SvgObject);
    drawing.setProperty(SvgBytes, bytes);
    drawing.setProperty(SvgSize, size);
    QTextCursor cursor(&page);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), drawing);
    return true;
}

bool isSvg(const QString &file)
{
    return QFileInfo(file).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

// The size in the document's units (pixels at 96 dpi) at which a picture
// that states its own resolution is as large as it says; empty when it states
// none. A picture made for paper (a chart drawn at a printer's 300 dpi) so
// keeps its size on the page. A picture whose file says nothing gets the
// resolution of the screen (what QImage assumes), and one that states just
// that is taken at its pixels, as before, whatever the screen.
QSizeF statedSize(const QImage &picture)
{
    const QImage assumed(1, 1, QImage::Format_RGB32);
    const int x = picture.dotsPerMeterX(), y = picture.dotsPerMeterY();
    if (x <= 0 || y <= 0 || (x == assumed.dotsPerMeterX() && y == assumed.dotsPerMeterY()))
        return QSizeF();
    // Dots per metre times metres per inch are dots per inch.
    return QSizeF(picture.width() * DocumentDpi / (x * MetresPerInch),
                  picture.height() * DocumentDpi / (y * MetresPerInch));
}

// A picture for which the page gives no size is laid out at its stated size.
void giveStatedSize(QTextDocument &page, const QTextFragment &fragment, const QImage &picture)
{
    QTextImageFormat format = fragment.charFormat().toImageFormat();
    const QSizeF size = statedSize(picture);
    if (size.isEmpty() || format.hasProperty(QTextFormat::ImageWidth) ||
        format.hasProperty(QTextFormat::ImageHeight))
        return;
    format.setWidth(size.width());
    format.setHeight(size.height());
    QTextCursor cursor(&page);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

// Puts every picture the page names into the document's resources, keyed by
// the name as the layout will ask for it, but found by the name as written
// (QUrl would take a '#' for a fragment and a '%' for an escape). A picture
// that cannot be read is left out rather than printed as a broken-image sign.
void loadPictures(HtmlPage &page)
{
    QList<QTextFragment> unreadable, drawings;
    forEachPicture(page, [&page, &unreadable, &drawings](const QTextFragment &fragment) {
        const QString name = fragment.charFormat().toImageFormat().name();
        const QString file = page.pictureFile(name);
        QImage picture;
        if (!file.isEmpty() && isSvg(file)) {
            drawings.prepend(fragment); // replaced from the end backwards
        } else if (file.isEmpty() || !picture.load(file)) {
            qWarning("pagepeek: picture %s cannot be read", qPrintable(name));
            unreadable.prepend(fragment); // removed from the end backwards
        } else {
            page.addResource(QTextDocument::ImageResource, QUrl(name), picture);
            giveStatedSize(page, fragment, picture);
        }
    });
    for (const QTextFragment &fragment : std::as_const(drawings)) {
        if (!replaceBySvg(page, fragment, page.pictureFile(fragment.charFormat().toImageFormat().name()))) {
            qWarning("pagepeek: picture %s is no SVG drawing", qPrintable(fragment.charFormat().toImageFormat().name()));
            unreadable.append(fragment);
        }
    }
    std::sort(unreadable.begin(), unreadable.end(),
              [](const QTextFragment &a, const QTextFragment &b) { return a.position() > b.position(); });
    for (const QTextFragment &fragment : std::as_const(unreadable)) {
        QTextCursor cursor(&page);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

void drawSvgPictures(QTextDocument &document)
{
    document.documentLayout()->registerHandler(SvgObject, svgHandler());
}

HtmlPage::HtmlPage(const QString &folder, QObject *parent) : QTextDocument(parent), m_folder(folder)
{
    drawSvgPictures(*this);
}

QString HtmlPage::pictureFile(const QString &name) const
{
    QString path = name;
    if (path.startsWith(QLatin1String("file:")))
        path = QUrl(name).toLocalFile();
    else if (QUrl(name).scheme().size() > 1) // "C:" is a drive, "http:" is not a file
        return QString();
    if (path.isEmpty())
        return QString();
    const QString file = QFileInfo(path).isAbsolute() ? path : m_folder + QLatin1Char('/') + path;
    if (QFileInfo(file).isFile())
        return file;
    // A browser reads the name as a URL: "%D0%94%D0%9E%D0%9C.bmp" is ДОМ.bmp.
    if (path.contains(QLatin1Char('%'))) {
        const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
        const QString other = QFileInfo(decoded).isAbsolute() ? decoded : m_folder + QLatin1Char('/') + decoded;
        if (decoded != path && QFileInfo(other).isFile())
            return other;
    }
    return QString();
}

QVariant HtmlPage::loadResource(int type, const QUrl &name)
{
    // Only pictures on the local disk; nothing is fetched from elsewhere. The
    // page's pictures are already in the resources (see loadPictures); this
    // is for a name the layout asks for otherwise.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QString file = pictureFile(name.toString());
    QImage picture;
    if (file.isEmpty() || !picture.load(file))
        return QVariant();
    return picture;
}

std::unique_ptr<HtmlPage> loadHtmlPage(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    auto page = std::make_unique<HtmlPage>(QFileInfo(path).absolutePath());
    const std::string text = cp1251::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    page->setHtml(QString::fromStdString(text));
    loadPictures(*page);
    tidyTables(*page);
    return page;
}

void tidyTables(QTextDocument &document)
{
    forEachTable(document.rootFrame(), [](QTextTable *table) {
        QTextTableFormat format = table->format();
        if (format.border() <= 0)
            return;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // A table without a border colour gets Qt's grey; paper wants black.
        if (format.borderBrush().color() == QColor(Qt::darkGray))
            format.setBorderBrush(Qt::black);
        // Without spacing each cell's line meets its neighbour's (and the
        // table's): two half lines make one line of the width asked for. This
        // also closes the table at each page break, which collapsed borders
        // do not.
        if (format.cellSpacing() <= 0)
            format.setBorder(format.border() / 2);
        if (format.cellPadding() < 2)
            format.setCellPadding(2);
        table->setFormat(format);
    });
}

void fitPictures(QTextDocument &document, qreal width)
{
    forEachPicture(document, [&document, width](const QTextFragment &fragment) {
        QTextImageFormat format = fragment.charFormat().toImageFormat();
        QSizeF size(format.width(), format.height());
        if (size.width() <= 0) {
            const QImage picture = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            if (picture.isNull())
                return;
            size = picture.size();
            if (format.height() > 0) // only the height given: the width follows it
                size = QSizeF(size.width() * format.height() / size.height(), format.height());
        }
        if (size.width() <= width)
            return;
        format.setWidth(width);
        if (size.height() > 0)
            format.setHeight(size.height() * width / size.width());
        QTextCursor cursor(&document);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    });
}

void screenPictures(QTextDocument &document, qreal pixelRatio)
{
    forEachPicture(document, [&document, pixelRatio](const QTextFragment &fragment) {
        const QTextImageFormat format = fragment.charFormat().toImageFormat();
        const QUrl name(format.name());
        const QImage picture =
            document.resource(QTextDocument::ImageResource, name).value<QImage>();
        if (picture.isNull() || (format.width() <= 0 && format.height() <= 0))
            return; // laid out at its own pixels: as the screen shows it
        QSizeF place(format.width(), format.height());
        if (place.width() <= 0)
            place.setWidth(place.height() * picture.width() / picture.height());
        if (place.height() <= 0)
            place.setHeight(place.width() * picture.height() / picture.width());
        const QSize pixels = (place * pixelRatio).toSize().expandedTo(QSize(1, 1));
        // A little more than the place needs is drawn well enough as it is.
        if (picture.width() <= pixels.width() * 3 / 2 &&
            picture.height() <= pixels.height() * 3 / 2)
            return;
        document.addResource(
            QTextDocument::ImageResource, name,
            picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
}

} // namespace pagepeek

#include "htmlpage.moc"
