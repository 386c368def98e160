// An HTML page of a report as a text document ready for paper: the file's
// bytes read as Windows-1251, its pictures found by absolute path or beside the
// page (SVG pictures kept as drawings, bitmaps that state their resolution
// laid out at the size it gives), its tables drawn with solid lines.
#pragma once

#include <QString>
#include <QTextDocument>

#include <memory>

namespace pagepeek {

// A text document whose pictures are file names: an absolute path, or a name
// relative to the page's folder. Names are taken as they stand in the page
// (a '#' or '%' in a folder name is part of the name, not URL syntax).
class HtmlPage : public QTextDocument
{
    Q_OBJECT
public:
    explicit HtmlPage(const QString &folder, QObject *parent = nullptr);

    // The file a picture's name (as the page writes it, or percent-decoded
    // as a browser reads it) stands for; empty when none exists.
    QString pictureFile(const QString &name) const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_folder;
};

// Reads the page at `path`. Returns null when the file cannot be read, with
// the reason in *error.
std::unique_ptr<HtmlPage> loadHtmlPage(const QString &path, QString *error = nullptr);

// Makes bordered tables look as they do on paper: solid lines in the border
// colour (black when none is given), one line of the asked width between
// cells where the page asks for no spacing, and a little room between the
// lines and the text.
void tidyTables(QTextDocument &document);

// Pictures wider than `width` (in the document's units) are scaled down to it,
// keeping their proportions, so none is cut at the page's edge.
void fitPictures(QTextDocument &document, qreal width);

// For the screen: a picture with many more pixels than its place on the page
// (a chart drawn for paper at 300 dpi) is replaced by a copy scaled smoothly
// to that place at `pixelRatio` device pixels per unit. The preview scales
// its pages with a simple filter, which breaks up a picture shrunk to a third;
// so it shows it as clearly as a picture made for the screen. Use it on a
// copy laid out for the preview only: paper gets every pixel.
void screenPictures(QTextDocument &document, qreal pixelRatio);

// Lets a document draw the SVG pictures of a page: as drawings, at whatever
// resolution the paint device has (a printer's, the preview's zoom), never
// as a bitmap. A page's layout has it already; a copy laid out for paper
// needs it again.
void drawSvgPictures(QTextDocument &document);

} // namespace pagepeek
