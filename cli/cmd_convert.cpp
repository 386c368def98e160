// tarnavel-cli convert: documents from one format into another, by the same
// reading and writing as the program's Open and Save As.
//   convert IN OUT                                 one file, OUT's extension
//   convert --to FMT FILE... [--out DIR]           many files, one office
// Many files are converted by one office process, started once; a file that
// fails is reported and the others go on.
#include "command.h"

#include "documentio.h"
#include "filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextDocument>

#include <cstdio>

namespace {

// Converts documents between formats, either one named pair or a list of files into a single
// format. runConvert parses the arguments and picks runPair or runBatch; both work out the target
// format and hand each file to convertOne, which loads it into a QTextDocument and saves that in
// the new format. A Batch goes by reference through these calls, so what the first file learned
// about the office serves the later ones. At the end it also settles which failure status is
// returned.
const char kSynopsis[] = "convert IN OUT | convert --to docx|doc|odt|rtf|txt FILE... [--out DIR]";

void complain(const QString &file, const QString &problem)
{
    // The name is converted with encodeName, as file names are, and the message to the locale's
    // encoding. Both byte arrays are temporaries that live until fprintf returns, so the
    // constData() pointers stay valid for the call.
    std::fprintf(stderr, "tarnavel-cli: %s: %s\n", QFile::encodeName(file).constData(),
                 problem.toLocal8Bit().constData());
}

// How one batch stands: whether the office can be used, once found out.
struct Batch
{
    // Set before the connection is tried, so that a failed attempt is not repeated for every
    // further file.
    bool officeChecked = false;
    bool officeUsable = false;
    QString officeProblem;
    // Kept by runBatch only; runPair goes by the result of convertOne.
    bool failed = false;
    bool officeMissed = false; // a file needed an office that cannot be used
};

// Connects at the first call that needs the office and answers from the batch afterwards: with
// three .docx files and no office, connect() runs once and the same officeProblem is reported
// three times.
bool officeUsable(Batch &batch)
{
    if (!batch.officeChecked) {
        batch.officeChecked = true;
        QString cause;
        batch.officeUsable = office::connect(&cause) == office::Status::Ok;
        if (!batch.officeUsable)
            batch.officeProblem =
                (office::findOffice().isEmpty()
                     ? QStringLiteral("no office suite: LibreOffice (soffice) is needed for .doc, "
                                      ".docx and .odt files")
                     : QString::fromUtf8(office::UnusableMessage)) +
                QLatin1Char('\n') + cause;
    }
    return batch.officeUsable;
}

// Converts one file; false when it failed (reported).
bool convertOne(const QString &in, const QString &out, docio::Format format, Batch &batch)
{
    // Checked ahead of the office, so a missing .docx neither starts one nor sets officeMissed:
    // the run then ends with Failure, not Refused.
    switch (filenames::kindOf(in)) {
    case filenames::Kind::File:
        break;
    case filenames::Kind::Missing:
        complain(in, QStringLiteral("no such file"));
        return false;
    case filenames::Kind::Folder:
        complain(in, QStringLiteral("a folder, not a file"));
        return false;
    case filenames::Kind::Other:
        complain(in, QStringLiteral("not a regular file (a FIFO, a device or a socket)"));
        return false;
    }
    // Either end can call for the office: a .docx saved as .txt needs it for reading, a .txt saved
    // as .docx for writing.
    const bool needsOffice = docio::needsOffice(format) || docio::needsOffice(docio::formatOfFile(in));
    if (needsOffice && !officeUsable(batch)) {
        complain(in, batch.officeProblem);
        batch.officeMissed = true;
        return false;
    }
    QTextDocument document;
    QString error;
    // save() runs only when load() succeeded, so error holds the message of the one step that
    // failed.
    if (!docio::load(in, &document, &error) || !docio::save(document, out, format, &error)) {
        complain(in, error);
        return false;
    }
    return true;
}

// Needs exactly two operands, which runConvert has checked. The target format comes from OUT's
// name alone and is settled before IN is touched.
int runPair(const std::vector<std::string> &operands)
{
    const QString in = QString::fromStdString(operands[0]);
    const QString out = QString::fromStdString(operands[1]);
    const docio::Format format = docio::formatOfName(out);
    if (format == docio::Format::Unknown) {
        std::fprintf(stderr,
                     "tarnavel-cli: %s: unknown output format (use .rtf, .txt, .doc, .docx or "
                     ".odt)\n",
                     operands[1].c_str());
        return cli::Usage;
    }
    Batch batch;
    if (convertOne(in, out, format, batch))
        return cli::Ok;
    return batch.officeMissed ? cli::Refused : cli::Failure;
}

int runBatch(const cli::Arguments &args)
{
    const QString extension = QString::fromStdString(args.value("--to"));
    // formatOfName() takes a file name, so the bare extension gets a dummy stem: "odt" is looked
    // up as "x.odt".
    const docio::Format format = docio::formatOfName(QStringLiteral("x.") + extension);
    QString folder;
    if (args.has("--out")) {
        folder = QString::fromStdString(args.value("--out"));
        // The folder must exist already; it is not created. The test comes before the loop, so a
        // wrong --out converts nothing.
        if (!QFileInfo(folder).isDir()) {
            std::fprintf(stderr, "tarnavel-cli: %s: no such folder\n", args.value("--out").c_str());
            return cli::Failure;
        }
    }
    Batch batch;
    QSet<QString> written;
    for (const std::string &operand : args.operands()) {
        const QString in = QString::fromStdString(operand);
        const QFileInfo info(in);
        const QString dir = folder.isEmpty() ? info.path() : folder;
        // completeBaseName() drops only the last suffix: "notes/a.b.doc" with --to odt becomes
        // "notes/a.b.odt", or "DIR/a.b.odt" with --out DIR.
        const QString out = QDir(dir).filePath(info.completeBaseName() + QLatin1Char('.') + extension);
        // Absolute paths are compared, so that a relative and an absolute spelling of one file
        // count as the same.
        const QString key = QFileInfo(out).absoluteFilePath();
        if (key == info.absoluteFilePath()) {
            complain(in, QStringLiteral("the output would replace the input"));
            batch.failed = true;
            continue;
        }
        // Two inputs can lead to one output: x/a.doc and y/a.rtf with --to txt --out DIR both give
        // DIR/a.txt. The first one converted keeps the name, the second is reported and skipped.
        if (written.contains(key)) {
            complain(in, QStringLiteral("%1 was written for an earlier file; not replaced")
                             .arg(QDir::toNativeSeparators(out)));
            batch.failed = true;
            continue;
        }
        // Only a successful output claims its name; after a failure a later file may still be
        // written there.
        if (convertOne(in, out, format, batch))
            written.insert(key);
        else
            batch.failed = true;
    }
    if (!batch.failed)
        return cli::Ok;
    // A missed office outranks other failures: one absent file and one .docx without a usable
    // office give Refused.
    return batch.officeMissed ? cli::Refused : cli::Failure;
}

int runConvert(const std::vector<std::string> &raw)
{
    cli::Arguments args;
    std::string problem;
    if (!args.parse(raw, {{"--to", "docx|doc|odt|rtf|txt"}, {"--out", "DIR"}}, &problem))
        return cli::usageError(kSynopsis, problem);
    if (!args.has("--to")) {
        // Without --to the second operand already names the output in full, so a folder would have
        // no meaning.
        if (args.has("--out"))
            return cli::usageError(kSynopsis, "--out goes with --to");
        if (args.operands().size() != 2)
            return cli::usageError(kSynopsis, "give IN and OUT, or --to FORMAT and the files");
        return runPair(args.operands());
    }
    if (args.operands().empty())
        return cli::usageError(kSynopsis, "no files to convert");
    return runBatch(args);
}

} // namespace

TARNAVEL_CLI_COMMAND(
    "convert", kSynopsis, "converts documents between formats",
    "Converts the document IN into OUT, exactly as the program opens and saves it.\n"
    "IN's format is told by its content (RTF, plain text in Windows-1251 or UTF-8,\n"
    "Word 97-2003, Word 2007, OpenDocument); OUT's by its extension: .rtf, .txt,\n"
    ".doc, .docx or .odt. A .txt OUT is Windows-1251 with CR LF line ends, or UTF-8\n"
    "with a byte-order mark when a character does not fit.\n"
    "With --to FORMAT, converts every FILE into that format, each beside its file\n"
    "(or into the folder DIR of --out) under its own name with the new extension.\n"
    "One office serves them all; a file that fails is reported and the others go\n"
    "on. Word and OpenDocument files need LibreOffice (soffice on PATH, or the\n"
    "setting OfficePath) and python3-uno. Exit status: 0 done, 1 a file failed\n"
    "(missing or unreadable, conversion error), 2 usage or unknown output format,\n"
    "3 a file needed an office that cannot be used.",
    runConvert);
