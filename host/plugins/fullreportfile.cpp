/*
 * Assembles an HTML page in Windows-1251 and remembers the first failure. The calls go open, then
 * output for each plug-in, then finish; all bytes pass through write, which does nothing once
 * m_failed is set. Plug-ins reach the object through two static callbacks whose context is the
 * object's own address, so it must stay in place while they write.
 */
#include "plugins/fullreportfile.h"

#include "cp1251.h"
#include "filenames.h"

#include <QDir>

namespace {

const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// HTML text in Windows-1251: markup characters escaped, characters the code
// page lacks as numeric character references.
QByteArray htmlText1251(const QString &text)
{
    QByteArray bytes;
    // UTF-32 makes a character outside the basic plane one unit: U+1F600 becomes the single
    // reference &#128512; instead of two for its surrogates.
    const QList<uint> characters = text.toUcs4();
    for (uint ch : characters) {
        switch (ch) {
        case '&':
            bytes += "&amp;";
            continue;
        case '<':
            bytes += "&lt;";
            continue;
        case '>':
            bytes += "&gt;";
            continue;
        case '"':
            bytes += "&quot;";
            continue;
        default:
            break;
        }
        const int byte = cp1251::fromUnicode(char32_t(ch));
        if (byte >= 0)
            bytes += char(byte);
        else
            bytes += "&#" + QByteArray::number(ch) + ';';
    }
    return bytes;
}

QByteArray from1251(const char *text)
{
    return QByteArray::fromStdString(cp1251::encode(text));
}

} // namespace

QByteArray FullReportFile::heading(const QString &documentName)
{
    return "<html><body>" + lineEnd +
           from1251("<p align=\"center\"><font size=\"5\">Полный отчет</font>") + lineEnd +
           "<br><font size=\"3\">(" + htmlText1251(documentName) + ")</font></p>" + lineEnd;
}

FullReportFile::FullReportFile(const QString &path) : m_file(path)
{
    m_output.Context = this;
    m_output.WriteLine = &FullReportFile::writeLine;
    m_output.Fail = &FullReportFile::fail;
}

FullReportFile::~FullReportFile() = default;

bool FullReportFile::open(const QString &documentName)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fileFailed();
        return false;
    }
    return write(heading(documentName));
}

TReportOutput *FullReportFile::output(const QString &author)
{
    // Set before the plug-in runs, so that fail() can name it.
    m_author = author;
    return &m_output;
}

bool FullReportFile::finish()
{
    // After an earlier failure write returns false and the flush is skipped, which preserves the
    // first reason; the file is closed either way.
    if (write("</body></html>" + lineEnd) && !m_file.flush())
        fileFailed(); // what was still buffered did not fit: a full disk
    m_file.close();
    return !m_failed;
}

bool FullReportFile::write(const QByteArray &bytes)
{
    if (m_failed)
        return false;
    // A short write counts as a failure too.
    if (m_file.write(bytes) != bytes.size()) {
        fileFailed();
        return false;
    }
    return true;
}

void FullReportFile::fileFailed()
{
    m_failed = true;
    // Both values go into one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    m_reason = QStringLiteral("Не удалось записать файл %1: %2")
                   .arg(QDir::toNativeSeparators(filenames::display(m_file.fileName())),
                        m_file.errorString());
}

void FullReportFile::writeLine(void *context, const char *line)
{
    auto *self = static_cast<FullReportFile *>(context);
    // The plug-in's bytes are neither recoded nor escaped; a null line becomes an empty one.
    self->write(QByteArray(line ? line : "") + lineEnd);
}

void FullReportFile::fail(void *context, const char *reason)
{
    auto *self = static_cast<FullReportFile *>(context);
    // If the file failed first, its reason stays and the plug-in is not blamed.
    if (self->m_failed)
        return;
    self->m_failed = true;
    self->m_reason = QStringLiteral("Модуль «%1» не смог составить свою часть отчета.")
                         .arg(filenames::display(self->m_author));
    // Never left empty here, since writeItems tells a plug-in's failure from a file error by it.
    self->m_plugInReason =
        reason && *reason ? QString::fromUtf8(reason) : QStringLiteral("no reason given");
}
