/*
 * Shows one report page in a modal print preview and prints it on request. showPreview loads the
 * page, prepares a printer with a job name and margins, and runs the dialog over both. Drawing for
 * the screen and for paper goes through the same paintRequested signal to paint(), and m_printing
 * tells the two apart. The print button is rewired to printPage, which asks for the print settings
 * first and then has the preview widget raise that signal again.
 */
#include "previewdialog.h"

#include "htmlpage.h"
#include "previewmargins.h"
#include "pagepainter.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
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
    // Multiplying before dividing keeps the integer arithmetic from truncating 3 / 4 to 0: an
    // available area of 1920 by 1040 gives 1440 by 936.
    dialog.resize(available.width() * 3 / 4, available.height() * 9 / 10);
}

// The name a print job and a PDF file get: the page's title, else "Отчет".
QString jobName(const QTextDocument &page)
{
    const QString title = page.metaInformation(QTextDocument::DocumentTitle).trimmed();
    return title.isEmpty() ? QStringLiteral("Отчет") : title;
}

// Holds the one handler shared by all dialogs; while it is empty, runPrintDialog shows the real
// dialog.
PreviewDialog::PrintDialogHandler &printDialogHandler()
{
    static PreviewDialog::PrintDialogHandler handler;
    return handler;
}

bool runPrintDialog(QWidget *parent, QPrinter &printer)
{
    if (printDialogHandler())
        return printDialogHandler()(parent, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PreviewDialog::PreviewDialog(const QTextDocument &page, QPrinter *printer, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_page(page)
{
    setObjectName(QStringLiteral("fmPagepeek"));
    setProperty("helpSection", QStringLiteral("preview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { paint(m_page, *target, m_printing); });
    // Pictures scaled with the zoom keep smooth edges.
    for (QGraphicsView *view : findChildren<QGraphicsView *>())
        view->setRenderHints(view->renderHints() | QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    takeOverPrintButton();
}

// Hands back the handler it replaces, so a caller can put it back afterwards; an empty one
// restores the real dialog.
PreviewDialog::PrintDialogHandler PreviewDialog::setPrintDialogHandler(PrintDialogHandler handler)
{
    PrintDialogHandler previous = std::move(printDialogHandler());
    printDialogHandler() = std::move(handler);
    return previous;
}

// Qt's own print button shows a print dialog that offers a page range; this
// one's shows the dialog above instead.
void PreviewDialog::takeOverPrintButton()
{
    // The action is recognised by its text, so the lookup must use Qt's own translation context to
    // match in any language.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : findChildren<QAction *>()) {
        if (action->text() != print)
            continue;
        action->setObjectName(QStringLiteral("actPrint"));
        // Without this, Qt's own print dialog would open as well as ours.
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, &PreviewDialog::printPage);
    }
}

void PreviewDialog::printPage()
{
    if (!runPrintDialog(this, *printer()))
        return;
    // paintRequested is handled during print(), so the flag has to be set before the call and
    // cleared after it; it makes paint() honour the number of copies.
    m_printing = true;
    findChild<QPrintPreviewWidget *>()->print();
    m_printing = false;
    accept();
}

bool showPreview(const QString &path)
{
    QString error;
    const std::unique_ptr<HtmlPage> page = loadHtmlPage(path, &error);
    if (!page) {
        qWarning("pagepeek: %s cannot be read: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    // Declared before the dialog, as the page is, so both outlive it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName(*page));
    applyStoredMargins(printer);
    QWidget *parent = QApplication::activeWindow();
    PreviewDialog dialog(*page, &printer, parent);
    sizeToScreen(dialog, parent);
    dialog.exec();
    return true;
}

} // namespace pagepeek
