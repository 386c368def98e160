#include "document/documentprint.h"

#include "pageprint.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>

#include <memory>

namespace documentprint {

using pageprint::layOut;

namespace {

// A document never saved, or one whose Word file was not read.
const char UnnamedTitle[] = "Документ";

QString usableFolder(const QString &defaultFolder)
{
    if (!defaultFolder.isEmpty())
        return defaultFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QString title(const QString &documentName)
{
    const QString name = QFileInfo(documentName).fileName();
    return name.isEmpty() ? QString::fromUtf8(UnnamedTitle) : name;
}

QString pdfFileName(const QString &documentName, const QString &defaultFolder)
{
    const QFileInfo document(documentName);
    QString stem = document.completeBaseName();
    if (stem.isEmpty())
        stem = document.fileName().isEmpty() ? QString::fromUtf8(UnnamedTitle) : document.fileName();
    // Only a name with a folder is a saved document's.
    const bool saved = documentName.contains(QLatin1Char('/'));
    const QString folder = saved && QFileInfo(document.path()).isWritable()
                               ? document.path()
                               : usableFolder(defaultFolder);
    return QDir(folder).filePath(stem + QStringLiteral(".pdf"));
}

void prepare(QPrinter &printer, const QString &documentName, const QString &defaultFolder)
{
    // The dialog proposes the printer's file when it has one; naming it makes
    // the printer a PDF one, so the system's printer is chosen again, where
    // there is one, and the file stays the proposal for printing to a file.
    printer.setDocName(title(documentName));
    printer.setOutputFileName(pdfFileName(documentName, defaultFolder));
    printer.setOutputFormat(QPrinter::NativeFormat);
}

void nameJob(QPrinter &printer, const QString &documentName)
{
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat &&
                        !printer.outputFileName().isEmpty();
    printer.setDocName(toFile ? title(documentName) : documentName);
}

int pageCount(const QTextDocument &document, QPrinter &printer)
{
    return layOut(document, printer)->pageCount();
}

int print(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    return pageprint::printPages(*laidOut, printer, 0, qMax(1, laidOut->pageCount()) - 1);
}

} // namespace documentprint
