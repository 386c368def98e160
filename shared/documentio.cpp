/*
 * Loads and saves documents as RTF, plain text or one of three office formats, going by a file's
 * content before its name. RTF and text are read and written directly, while the office formats
 * pass through RTF, converted by the office bridge on copies in a temporary folder. load reads the
 * file, refuses foreign content and hands the bytes to loadBytes, which reports the form it found;
 * save takes such a form to write the same kind of file again. Format checks run on whole contents
 * as well as on the shortened head from readHead, so whatever identifies a format has to be
 * present in both.
 */
#include "documentio.h"

#include "filenames.h"
#include "privatefiles.h"
#include "rtfcodec.h"
#include "safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

namespace docio {
namespace {

// error must not be null here; the public functions that call it put a local string in place of a
// null one first.
bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    // The size is checked before anything is read: a huge file is refused
    // with a message instead of filling the memory.
    QString reason;
    if (!privatefiles::read(path, {MaxDocumentBytes, false, true}, bytes, &reason)) {
        *error = QStringLiteral("Не удалось прочитать файл %1: %2")
                     .arg(QDir::toNativeSeparators(filenames::display(path)), reason);
        return false;
    }
    return true;
}

// Also how far isForeignContent looks for NUL bytes, so that this test covers the same stretch of
// a head and of a whole file.
constexpr qsizetype HeadBytes = 4096;
// The end of a package: its end record, after a comment of up to 64 KB.
constexpr qsizetype PackageEndBytes = 22 + 65535;
// The largest table of contents read to tell a package's kind.
constexpr qint64 MaxDirectoryBytes = 16 << 20;

// A package's table of contents (the names of its parts), found through the
// end record at its end; the end itself when that cannot be found.
QByteArray packageDirectory(QFile &file)
{
    const qint64 endStart = std::max<qint64>(0, file.size() - PackageEndBytes);
    if (!file.seek(endStart))
        return QByteArray();
    const QByteArray end = file.read(PackageEndBytes);
    // The search runs from the back because the same four bytes may also occur earlier, in the
    // packed data.
    const qsizetype record = end.lastIndexOf("PK\x05\x06");
    // The record's fixed part is 22 bytes long; this check keeps the reads at offsets 12 to 19
    // inside the buffer.
    if (record < 0 || record + 22 > end.size())
        return end;
    // Reads a little-endian 32-bit number: the bytes 00 10 00 00 give 4096. Widening each byte
    // first keeps values above 2^31 positive.
    const auto field = [&end, record](int offset) {
        const auto *b = reinterpret_cast<const uchar *>(end.constData() + record + offset);
        return qint64(b[0]) | qint64(b[1]) << 8 | qint64(b[2]) << 16 | qint64(b[3]) << 24;
    };
    const qint64 size = field(12), start = field(16);
    // Both numbers come from the file, so they are checked against its real size and the limit
    // before anything is read by them.
    if (size > MaxDirectoryBytes || start + size > file.size() || !file.seek(start))
        return end;
    return file.read(size);
}

// The first kilobytes of a file, and for a package its table of contents as
// well: enough to tell every format, without reading the file whole.
bool readHead(const QString &path, QByteArray *head)
{
    QFile file;
    // Anything other than a regular file is turned down before it is opened, and *head is then
    // left as it was.
    if (filenames::kindOf(path) != filenames::Kind::File || !filenames::openForReading(file, path))
        return false;
    *head = file.read(HeadBytes);
    // A package of at most HeadBytes is already in the head whole. In a longer one the part names
    // that formatOfContent looks for may lie far behind the head.
    if (head->startsWith("PK\x03\x04") && file.size() > HeadBytes)
        *head += packageDirectory(file);
    return true;
}

// One office operation's own folder inside the bridge's private folder; it
// goes, with whatever the operation left in it, when the operation ends.
struct Workspace
{
    // A constructor cannot return a failure, so the message is kept in m_error until valid() is
    // asked for it.
    Workspace()
    {
        const QString base = office::privateFolder(&m_error);
        if (!base.isEmpty())
            m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/op-XXXXXX"));
    }
    bool valid(QString *error) const
    {
        if (m_dir && m_dir->isValid())
            return true;
        *error = m_dir ? QStringLiteral("Не удалось создать временную папку: %1")
                             .arg(m_dir->errorString())
                       : m_error;
        return false;
    }
    // Call it only after valid() has returned true: without a base folder m_dir is null.
    QString file(const QString &name) const { return m_dir->filePath(name); }

private:
    QString m_error;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs one conversion on copies inside a workspace: the office never sees
// the user's path, and what it writes reaches the user's file only whole.
bool convertBytes(const QByteArray &input, Format inputFormat, Format outputFormat,
                  QByteArray *output, QString *error)
{
    // Has to live until the result has been read back, since its destructor deletes the folder
    // with both files.
    Workspace work;
    if (!work.valid(error))
        return false;
    const QString source = work.file(QStringLiteral("in.") + extensionOf(inputFormat));
    const QString target = work.file(QStringLiteral("out.") + extensionOf(outputFormat));
    if (!writeFile(source, input, error))
        return false;
    if (office::convert(source, target, outputFormat, error) != office::Status::Ok)
        return false;
    return readFile(target, output, error);
}

} // namespace

// Lower case and without a dot. formatOfName, formName and formFromName compare with or return
// these strings, so a change here also changes the stored form names. Unknown falls under the
// default and gives "txt".
QString extensionOf(Format format)
{
    switch (format) {
    case Format::Rtf:
        return QStringLiteral("rtf");
    case Format::Word:
        return QStringLiteral("doc");
    case Format::Docx:
        return QStringLiteral("docx");
    case Format::Odt:
        return QStringLiteral("odt");
    default:
        return QStringLiteral("txt");
    }
}

Format formatOfContent(const QByteArray &bytes)
{
    // The signature of the compound file container. The length is passed explicitly, and any file
    // in this container counts as Word.
    static const char compoundFile[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (rtf::isRtf(bytes))
        return Format::Rtf;
    if (bytes.startsWith(QByteArray(compoundFile, 8)))
        return Format::Word;
    // A package with neither mark falls through to Text, and isForeignContent then refuses it by
    // its PK signature.
    if (bytes.startsWith("PK\x03\x04")) {
        if (bytes.contains("application/vnd.oasis.opendocument.text"))
            return Format::Odt;
        if (bytes.contains("word/document.xml"))
            return Format::Docx;
    }
    return Format::Text;
}

Format formatOfFile(const QString &path)
{
    // Unknown means here that the file could not be read; content that is not recognised comes
    // back as Text.
    QByteArray head;
    return readHead(path, &head) ? formatOfContent(head) : Format::Unknown;
}

Format formatOfName(const QString &path)
{
    // Letter case does not matter: "Report.DOCX" gives Docx.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (Format f : {Format::Rtf, Format::Text, Format::Word, Format::Docx, Format::Odt})
        if (suffix == extensionOf(f))
            return f;
    return Format::Unknown;
}

bool needsOffice(Format format)
{
    return format == Format::Word || format == Format::Docx || format == Format::Odt;
}

// The reverse of formFromName. Only plain text has details to keep, so they follow "txt:", while
// the other formats are their bare extension; Unknown becomes an empty string.
QString formName(const FileForm &form)
{
    if (form.format == Format::Unknown)
        return QString();
    if (form.format == Format::Text)
        return QStringLiteral("txt:") + textfile::toName(form.text);
    return extensionOf(form.format);
}

FileForm formFromName(const QString &name)
{
    FileForm form;
    if (name.startsWith(QLatin1String("txt:"))) {
        // The format becomes Text only if the rest of the name is understood.
        if (textfile::fromName(name.mid(4), &form.text))
            form.format = Format::Text;
        return form;
    }
    for (Format f : {Format::Rtf, Format::Word, Format::Docx, Format::Odt})
        if (name == extensionOf(f))
            form.format = f;
    return form;
}

FileForm formOfFile(const QString &path)
{
    FileForm form;
    QByteArray head;
    // Content decides when there is any. An empty or unreadable file, such as one not yet created,
    // goes by its name, and a name that says nothing means RTF.
    if (readHead(path, &head) && !head.isEmpty()) {
        form.format = formatOfContent(head);
        // The second argument tells whether the file goes on after the head, in which case the
        // head may end in the middle of a character.
        if (form.format == Format::Text)
            form.text = textfile::formOf(head, QFileInfo(path).size() > head.size());
        return form;
    }
    form.format = formatOfName(path);
    if (form.format == Format::Unknown)
        form.format = Format::Rtf;
    return form;
}

bool isForeignContent(const QByteArray &head)
{
    // Some literals are split because a hex escape takes in every hex digit after it: "\xFD7" and
    // "\x7FE" would each be read as a single escape.
    static const QByteArrayView signatures[] = {
        "%PDF-",
        "\x89PNG\r\n\x1a\n",
        "\xFF\xD8\xFF",
        "GIF87a",
        "GIF89a",
        "PK\x03\x04",
        "PK\x05\x06",
        "\x1F\x8B",
        "BZh",
        "\xFD"
        "7zXZ",
        "7z\xBC\xAF\x27\x1C",
        "Rar!\x1A\x07",
        "\x7F"
        "ELF",
    };
    // Has to come before the signatures: Docx and Odt files start with PK too and would otherwise
    // be refused.
    if (rtf::isRtf(head) || formatOfContent(head) != Format::Text)
        return false;
    // UTF-16 text holds NUL bytes, UTF-32 (FF FE 00 00) even in its mark.
    if (textfile::isUtf16(head) && !head.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return false;
    for (const QByteArrayView &signature : signatures)
        if (QByteArrayView(head).startsWith(signature))
            return true;
    return QByteArrayView(head).first(std::min(head.size(), HeadBytes)).contains('\0');
}

bool isForeignFile(const QString &path)
{
    QByteArray head;
    // A file that cannot be read does not count as foreign, so load gets to report the reading
    // error instead.
    return readHead(path, &head) && isForeignContent(head);
}

QString foreignFileText(const QString &path)
{
    return QStringLiteral("Файл %1 не является документом, который программа умеет открыть.")
        .arg(QDir::toNativeSeparators(filenames::display(path)));
}

bool load(const QString &path, QTextDocument *document, QString *error, FileForm *form)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray bytes;
    if (!readFile(path, &bytes, error))
        return false;
    // loadBytes makes the same check, but only here is the path known, so the message can name the
    // file.
    if (isForeignContent(bytes)) {
        *error = foreignFileText(path);
        return false;
    }
    FileForm found;
    if (!loadBytes(bytes, document, error, &found))
        return false;
    // An empty file says nothing of its format: its name does.
    if (bytes.isEmpty() && formatOfName(path) != Format::Unknown)
        found.format = formatOfName(path);
    // Set only on success; after a failure the caller's form is unchanged.
    if (form)
        *form = found;
    return true;
}

bool loadBytes(QByteArray bytes, QTextDocument *document, QString *error, FileForm *form)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (isForeignContent(bytes)) {
        *error = QStringLiteral("Данные не являются документом, который программа умеет открыть.");
        return false;
    }
    FileForm found;
    found.format = formatOfContent(bytes);
    // The bytes are read as RTF after the conversion, but the form reported keeps the office
    // format, so a later save converts back to it.
    if (needsOffice(found.format)) {
        QByteArray rich;
        if (!convertBytes(bytes, found.format, Format::Rtf, &rich, error))
            return false;
        if (form)
            *form = found;
        return rtf::read(rich, document, error);
    }
    if (found.format == Format::Rtf) {
        if (!rtf::read(bytes, document, error))
            return false;
    } else {
        // decode also fills in found.text, the details save needs to encode the text the same way.
        document->setPlainText(textfile::decode(bytes, &found.text));
    }
    if (form)
        *form = found;
    return true;
}

bool save(const QTextDocument &document, const QString &path, const FileForm &form, QString *error,
          FileForm *written)
{
    QString ignored;
    if (!error)
        error = &ignored;
    // What is really written can differ from what was asked for: encode may report another text
    // form, and a format that is neither text nor an office one is saved as RTF.
    FileForm used = form;
    bool saved = false;
    if (form.format == Format::Text) {
        saved =
            writeFile(path, textfile::encode(plainTextOf(document), form.text, &used.text), error);
    } else {
        const QByteArray rich = rtf::write(document);
        if (!needsOffice(form.format)) {
            used.format = Format::Rtf;
            saved = writeFile(path, rich, error);
        } else {
            // The user's file is not touched until the conversion has succeeded.
            QByteArray converted;
            saved = convertBytes(rich, Format::Rtf, form.format, &converted, error) &&
                    writeFile(path, converted, error);
        }
    }
    if (saved && written)
        *written = used;
    return saved;
}

bool save(const QTextDocument &document, const QString &path, Format format, QString *error)
{
    FileForm form;
    form.format = format;
    return save(document, path, form, error);
}

bool convertFile(const QString &source, const QString &target, Format format, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray bytes, converted;
    // Each step runs only if the one before succeeded. The source's format is told from its bytes,
    // not its name, and the source is in memory before the target is written.
    return readFile(source, &bytes, error) &&
           convertBytes(bytes, formatOfContent(bytes), format, &converted, error) &&
           writeFile(target, converted, error);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // Workspace copies and the user's own files are both written through this one call.
    return safesave::write(path, bytes, error);
}

} // namespace docio
