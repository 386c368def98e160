// The preview window: Qt's print preview (zoom, page navigation, page set-up,
// printing to a printer or a PDF file) over one report page. Its pages are
// drawn smoothly at any zoom; its print button asks for the printer and the
// number of copies, never for a page range, and prints every page.
#pragma once

#include <QPrintPreviewDialog>
#include <QString>

#include <functional>

class QPrinter;
class QTextDocument;

namespace pagepeek {

class PreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    // `page` and `printer` must outlive the dialog.
    PreviewDialog(const QTextDocument &page, QPrinter *printer, QWidget *parent = nullptr);

    // The print dialog the print button shows, for `printer`: the printer
    // or a PDF file, the number of copies and their collation, no page range.
    // True when the user confirmed it. Tests may answer instead.
    using PrintDialogHandler = std::function<bool(QWidget *, QPrinter &)>;
    static PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);

public slots:
    // What the print button does: the print dialog, then every page printed.
    void printPage();

private:
    void takeOverPrintButton();

    const QTextDocument &m_page;
    bool m_printing = false;
};

// Reads the page at `path` and shows it in a modal preview until the user
// closes it. Returns false, showing nothing, when the page cannot be read.
bool showPreview(const QString &path);

} // namespace pagepeek
