// tarnavel-cli convert IN OUT: a document from one format into another, by
// the same reading and writing as the program's Open and Save As.
#include "command.h"

#include "documentio.h"

#include <QFileInfo>
#include <QTextDocument>

#include <cstdio>

namespace {

int runConvert(const std::vector<std::string> &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: tarnavel-cli convert IN OUT\n");
        return cli::Usage;
    }
    const QString in = QString::fromStdString(args[0]);
    const QString out = QString::fromStdString(args[1]);
    if (!QFileInfo(in).isFile()) {
        std::fprintf(stderr, "tarnavel-cli: %s: no such file\n", args[0].c_str());
        return cli::Failure;
    }
    const docio::Format format = docio::formatOfName(out);
    if (format == docio::Format::Unknown) {
        std::fprintf(stderr,
                     "tarnavel-cli: %s: unknown output format (use .rtf, .txt, .doc, .docx or "
                     ".odt)\n",
                     args[1].c_str());
        return cli::Usage;
    }
    const bool office = docio::needsOffice(format) || docio::needsOffice(docio::formatOfFile(in));
    if (office && office::findOffice().isEmpty()) {
        std::fprintf(stderr, "tarnavel-cli: no office suite: LibreOffice (soffice) is needed for "
                             ".doc, .docx and .odt files\n");
        return cli::Refused;
    }
    QTextDocument document;
    QString error;
    if (!docio::load(in, &document, &error) || !docio::save(document, out, format, &error)) {
        std::fprintf(stderr, "tarnavel-cli: %s\n", error.toLocal8Bit().constData());
        return cli::Failure;
    }
    return cli::Ok;
}

} // namespace

TARNAVEL_CLI_COMMAND("convert", "convert IN OUT", "converts a document between formats",
                     "Converts the document IN into OUT, exactly as the program opens and saves "
                     "it.\nIN's format is told by its content (RTF, plain text in Windows-1251 "
                     "or UTF-8,\nWord 97-2003, Word 2007, OpenDocument); OUT's by its extension: "
                     ".rtf, .txt,\n.doc, .docx or .odt. A .txt OUT is Windows-1251 with CR LF "
                     "line ends, or\nUTF-8 with a byte-order mark when a character does not fit. "
                     "Word and\nOpenDocument files need LibreOffice (soffice on PATH, or the "
                     "setting\nOfficePath). Exit status: 0 done, 1 failed (missing or unreadable "
                     "file,\nconversion error), 2 usage or unknown output format, 3 no office "
                     "suite.",
                     runConvert);
