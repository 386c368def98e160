#include "spelling/personalwords.h"

#include "privatefiles.h"
#include "spelling/spellword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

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
    for (QByteArray line : bytes.split('\n')) {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        if (!decoder.hasError())
            lines << text.trimmed();
        else if (undecoded)
            ++*undecoded;
    }
    return lines;
}

bool readAll(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        bytes.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > kMostBytes) {
        *error = QStringLiteral("the file is larger than %1 bytes").arg(kMostBytes);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

PersonalWords::PersonalWords(const QString &path) : m_path(path) {}

QString PersonalWords::defaultPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QLatin1String("/tarnavel/personal-dictionary.txt");
}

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
    if (m_path.isEmpty() || !readAll(m_path, bytes, &error)) {
        if (!error.isEmpty())
            qCWarning(lcPersonalWords, "Word list %s not read: %s",
                      qUtf8Printable(QDir::toNativeSeparators(m_path)), qUtf8Printable(error));
        return {};
    }
    QStringList words;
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

    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return fail(QStringLiteral("cannot create the folder %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(m_path).path())));
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.toUtf8() + '\n';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !privatefiles::commitWhole(file))
        return fail(file.errorString());
    return true;
}
