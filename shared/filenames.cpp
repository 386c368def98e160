#include "filenames.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filenames {
namespace {

constexpr char16_t EscapeBase = 0xDC00; // + the byte, 0x80..0xFF

bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when
// the bytes there are not one: overlong forms, encoded surrogates and values
// past U+10FFFF count as malformed, as the standard has it.
int sequenceLength(const uchar *bytes, qsizetype at, qsizetype size)
{
    const uchar lead = bytes[at];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (size - at < length || bytes[at + 1] < low || bytes[at + 1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(bytes[at + i]))
            return 0;
    return length;
}

bool isEscape(char16_t c)
{
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}

} // namespace

QString fromNative(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    qsizetype at = 0;
    while (at < size) {
        const int length = sequenceLength(data, at, size);
        if (length == 0) {
            out += QChar(char16_t(EscapeBase + data[at]));
            ++at;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return out;
}

QByteArray toNative(const QString &name)
{
    // The text between escapes in UTF-8, each escape as its byte.
    QByteArray out;
    out.reserve(name.size());
    const QStringView text(name);
    const qsizetype size = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
        } else if (isEscape(c)) {
            out += text.mid(run, i - run).toUtf8();
            out += char(c - EscapeBase);
            run = i + 1;
        }
    }
    out += text.mid(run).toUtf8();
    return out;
}

bool hasForeignBytes(const QString &name)
{
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(name.at(i + 1).unicode()))
            ++i;
        else if (isEscape(c))
            return true;
    }
    return false;
}

QString display(const QString &name)
{
    // Qt's decoding: U+FFFD per foreign byte.
    QString shown = hasForeignBytes(name) ? QString::fromUtf8(toNative(name)) : name;
    // A line end or a tab inside a name would break a caption or a message
    // in two: each control character shows as its picture (␊, ␉).
    for (QChar &c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return shown;
}

QString fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    if (!hasForeignBytes(url.toLocalFile()) &&
        !url.toLocalFile().contains(QChar::ReplacementCharacter))
        return url.toLocalFile();
    // The address keeps a byte that is not UTF-8 percent-encoded; decode the
    // bytes, not the text.
    return fromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl toUrl(const QString &name)
{
    if (!hasForeignBytes(name))
        return QUrl::fromLocalFile(name);
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(toNative(name).toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

QString currentFolder()
{
    QByteArray buffer(PATH_MAX, '\0');
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        if (errno != ERANGE || buffer.size() > (1 << 20))
            return QString();
        buffer.resize(buffer.size() * 2);
    }
    return fromNative(QByteArray(buffer.constData()));
}

Kind kindOf(const QString &name)
{
    struct stat info = {};
    if (name.isEmpty() || ::stat(toNative(name).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

bool openForReading(QFile &file, const QString &name)
{
    if (!hasForeignBytes(name)) {
        file.setFileName(name);
        return file.open(QIODevice::ReadOnly);
    }
    const int fd = ::open(toNative(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace filenames
