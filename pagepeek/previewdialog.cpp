/*
 * Loads a report page, gives a high-resolution printer the page's job name and the stored margins,
 * and runs a modal print preview over them. Each paintRequested signal sends the page through
 * paint, which lays out a copy for the printer as it stands at that moment, so changed paper or
 * margins take effect on the next repaint. The loaded page itself stays as it was read.
 */
#include "previewdialog.h"

#include "htmlpage.h"
#include "previewmargins.h"
#include "pagepainter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QScreen>

namespace pagepeek {
namespace {

// Three quarters of the screen the dialog opens on, so a whole page shows.
void sizeToScreen(QWidget &dialog, QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    // With 1920 by 1080 available, the dialog becomes 1440 by 972.
    dialog.resize(available.width() * 3 / 4, available.height() * 9 / 10);
}

// The name a print job and a PDF file get: the page's title, else "Отчет".
QString jobName(const QTextDocument &page)
{
    const QString title = page.metaInformation(QTextDocument::DocumentTitle).trimmed();
    return title.isEmpty() ? QStringLiteral("Отчет") : title;
}

} // namespace

PreviewDialog::PreviewDialog(const QTextDocument &page, QPrinter *printer, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_page(page)
{
    setObjectName(QStringLiteral("fmPagepeek"));
    setProperty("helpSection", QStringLiteral("preview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { paint(m_page, *target); });
}

bool showPreview(const QString &path)
{
    QString error;
    const std::unique_ptr<HtmlPage> page = loadHtmlPage(path, &error);
    if (!page) {
        qWarning("pagepeek: %s cannot be read: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName(*page));
    applyStoredMargins(printer);
    QWidget *parent = QApplication::activeWindow();
    // Declared after the page and the printer, so it is destroyed before them; it refers to both.
    PreviewDialog dialog(*page, &printer, parent);
    sizeToScreen(dialog, parent);
    dialog.exec();
    return true;
}

} // namespace pagepeek
