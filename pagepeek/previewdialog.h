// The preview window: Qt's print preview (zoom, page navigation, page set-up,
// printing to a printer or a PDF file) over one report page.
#pragma once

#include <QPrintPreviewDialog>
#include <QString>

class QPrinter;
class QTextDocument;

namespace pagepeek {

class PreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    // `page` and `printer` must outlive the dialog.
    PreviewDialog(const QTextDocument &page, QPrinter *printer, QWidget *parent = nullptr);

private:
    const QTextDocument &m_page;
};

// Reads the page at `path` and shows it in a modal preview until the user
// closes it. Returns false, showing nothing, when the page cannot be read.
bool showPreview(const QString &path);

} // namespace pagepeek
