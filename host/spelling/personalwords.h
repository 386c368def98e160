// The user's own word list for spell checking: a UTF-8 text file, one word a
// line, in $XDG_DATA_HOME/tarnavel/ (~/.local/share/tarnavel/ by default).
// Lines that are no word (a damaged or hand-edited file) are passed over when
// reading and kept as they are when a word is added; adding writes the whole
// file anew, atomically. The words are the user's alone: the folder is 0700,
// the file 0600, and only a regular file of the user's is read, never through
// a link (privatefiles.h).
#pragma once

#include <QString>
#include <QStringList>

class PersonalWords
{
public:
    explicit PersonalWords(const QString &path = defaultPath());

    static QString defaultPath();
    QString path() const { return m_path; }

    // The words of the file; none when there is no file or it cannot be read
    // (the reason goes to the log).
    QStringList read() const;

    // Appends the word to the file unless the file has it already. False with
    // the reason in `error` when the file could not be written; the file is
    // then as it was.
    bool add(const QString &word, QString *error = nullptr) const;

    // Whether a line of the file is a word the list can hold.
    static bool isWord(const QString &line);

private:
    QString m_path;
};
