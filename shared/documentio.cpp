#include "documentio.h"

#include "cp1251.h"
#include "filenames.h"
#include "privatefiles.h"
#include "rtfcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cerrno>

namespace docio {
namespace {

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

// One office operation's own folder inside the bridge's private folder; it
// goes, with whatever the operation left in it, when the operation ends.
struct Workspace
{
    Workspace() : dir(office::privateFolder() + QStringLiteral("/op-XXXXXX")) {}
    bool valid(QString *error) const
    {
        if (!dir.isValid())
            *error =
                QStringLiteral("Не удалось создать временную папку: %1").arg(dir.errorString());
        return dir.isValid();
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Runs one conversion on copies inside a workspace: the office never sees
// the user's path, and what it writes reaches the user's file only whole.
bool convertBytes(const QByteArray &input, Format inputFormat, Format outputFormat,
                  QByteArray *output, QString *error)
{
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

Format formatOfContent(const QByteArray &bytes)
{
    static const char compoundFile[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (rtf::isRtf(bytes))
        return Format::Rtf;
    if (bytes.startsWith(QByteArray(compoundFile, 8)))
        return Format::Word;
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
    QFile file;
    if (filenames::kindOf(path) != filenames::Kind::File || !filenames::openForReading(file, path))
        return Format::Unknown;
    // The head tells all but a package's kind, which may need its whole
    // table of contents.
    QByteArray head = file.read(4096);
    if (head.startsWith("PK\x03\x04") && file.size() <= MaxDocumentBytes)
        head += file.readAll();
    return formatOfContent(head);
}

Format formatOfName(const QString &path)
{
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

QByteArray plainTextBytes(const QString &text)
{
    QString windows = text;
    windows.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const std::string utf8 = windows.toStdString();
    bool lossless = true;
    const std::string encoded = cp1251::encode(utf8, &lossless);
    if (lossless)
        return QByteArray::fromStdString(encoded);
    return QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(utf8);
}

QString plainText(const QByteArray &bytes)
{
    QString text = QString::fromStdString(
        cp1251::plainTextToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool load(const QString &path, QTextDocument *document, QString *error, Format *format)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray bytes;
    return readFile(path, &bytes, error) && loadBytes(bytes, document, error, format);
}

bool loadBytes(QByteArray bytes, QTextDocument *document, QString *error, Format *format)
{
    QString ignored;
    if (!error)
        error = &ignored;
    Format found = formatOfContent(bytes);
    if (format)
        *format = found;
    if (needsOffice(found)) {
        QByteArray rich;
        if (!convertBytes(bytes, found, Format::Rtf, &rich, error))
            return false;
        bytes = rich;
        found = Format::Rtf;
    }
    if (found == Format::Rtf)
        return rtf::read(bytes, document, error);
    document->setPlainText(plainText(bytes));
    return true;
}

bool save(const QTextDocument &document, const QString &path, Format format, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (format == Format::Text)
        return writeFile(path, plainTextBytes(document.toPlainText()), error);
    const QByteArray rich = rtf::write(document);
    if (!needsOffice(format))
        return writeFile(path, rich, error);
    QByteArray converted;
    return convertBytes(rich, Format::Rtf, format, &converted, error) &&
           writeFile(path, converted, error);
}

bool convertFile(const QString &source, const QString &target, Format format, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QByteArray bytes, converted;
    return readFile(source, &bytes, error) &&
           convertBytes(bytes, formatOfContent(bytes), format, &converted, error) &&
           writeFile(target, converted, error);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString reason;
    // Qt's files cannot name a file whose name is not UTF-8: such a name is
    // written by its own bytes, never under the '?'s Qt would put in.
    if (filenames::hasForeignBytes(path)) {
        int failure = 0;
        if (filenames::replaceFile(path, bytes, &failure))
            return true;
        reason = privatefiles::errorText(failure);
    } else {
        QSaveFile file(path);
        errno = 0;
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
            privatefiles::commitWhole(file))
            return true;
        // The system's reason where there is one: a full disk is named as such.
        const int failure = errno;
        reason = failure == ENOSPC || failure == EDQUOT       ? privatefiles::errorText(failure)
                 : file.error() == QFileDevice::ResourceError ? privatefiles::errorText(ENOSPC)
                                                              : file.errorString();
    }
    if (error)
        *error = QStringLiteral("Не удалось записать файл %1: %2")
                     .arg(QDir::toNativeSeparators(filenames::display(path)), reason);
    qWarning("Writing %s failed: %s", qUtf8Printable(path), qUtf8Printable(reason));
    return false;
}

} // namespace docio
