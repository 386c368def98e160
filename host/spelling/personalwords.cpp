#include "spelling/personalwords.h"

#include "privatefiles.h"
#include "spelling/spellword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcPersonalWords, "tarnavel.spelling")

namespace {

// A word list is small; a bigger file is no list of ours and stays untouched.
constexpr qint64 kMostBytes = 16 * 1024 * 1024;
constexpr int kLongestWord = 100;

// The lines of the file that decode as UTF-8, without line ends and spaces;
// `undecoded` counts the others.
QStringList decodedLines(const QByteArray &bytes, int *undecoded = nullptr)
{
    QStringList lines;
    // Each line is decoded by itself, so one damaged line does not spoil its neighbours.
    for (QByteArray line : bytes.split('\n')) {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // Stateless, so a character cut off at the end of the line counts as an error instead of
        // waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Storing the result in a `QString` runs the conversion; `hasError` means nothing before
        // that.
        const QString text = decoder.decode(line);
        if (!decoder.hasError())
            lines << text.trimmed();
        else if (undecoded)
            ++*undecoded;
    }
    return lines;
}

// The list as it is on disk: none when there is no file. Only a regular file
// of the user's, never through a link nor waiting on a FIFO, and of a size a
// word list can have.
bool readAll(const QString &path, QByteArray &bytes, QString *error)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT) {
        bytes.clear();
        return true;
    }
    return privatefiles::read(path, {kMostBytes, true, false}, &bytes, error);
}

} // namespace

PersonalWords::PersonalWords(const QString &path) : m_path(path) {}

QString PersonalWords::defaultPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QLatin1String("/tarnavel/personal-dictionary.txt");
}

// The first word must cover the line completely: a line of 9 characters whose first word spans 3
// is refused.
bool PersonalWords::isWord(const QString &line)
{
    if (line.isEmpty() || line.size() > kLongestWord)
        return false;
    const spelling::Span word = spelling::nextWord(line, 0);
    return word.start == 0 && word.length == line.size();
}

QStringList PersonalWords::read() const
{
    QByteArray bytes;
    QString error;
    // An empty path leaves `error` empty, so a missing data folder gives no words and no warning.
    if (m_path.isEmpty() || !readAll(m_path, bytes, &error)) {
        if (!error.isEmpty())
            qCWarning(lcPersonalWords, "Word list %s not read: %s",
                      qUtf8Printable(QDir::toNativeSeparators(m_path)), qUtf8Printable(error));
        return {};
    }
    QStringList words;
    // Counts undecodable lines and lines that are no word; blank lines are not counted.
    int skipped = 0;
    for (const QString &line : decodedLines(bytes, &skipped)) {
        if (isWord(line))
            words << line;
        else if (!line.isEmpty())
            ++skipped;
    }
    if (skipped > 0)
        qCWarning(lcPersonalWords, "Word list %s: %d lines are no words and are passed over",
                  qUtf8Printable(QDir::toNativeSeparators(m_path)), skipped);
    return words;
}

bool PersonalWords::add(const QString &word, QString *error) const
{
    QString reason;
    const auto fail = [&](const QString &why) {
        qCWarning(lcPersonalWords, "Word \"%s\" not added to %s: %s", qUtf8Printable(word),
                  qUtf8Printable(QDir::toNativeSeparators(m_path)), qUtf8Printable(why));
        if (error)
            *error = why;
        return false;
    };
    if (!isWord(word))
        return fail(QStringLiteral("not a word"));
    if (m_path.isEmpty())
        return fail(QStringLiteral("no folder for user data"));
    QByteArray bytes;
    if (!readAll(m_path, bytes, &reason))
        return fail(reason);
    if (decodedLines(bytes).contains(word))
        return true;

    // The words are the user's alone: a private folder, a file of mode 0600.
    if (!privatefiles::ensureFolder(QFileInfo(m_path).path(), &reason))
        return fail(reason);
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.toUtf8() + '\n';
    if (!privatefiles::write(m_path, bytes, &reason))
        return fail(reason);
    return true;
}
