// Files that reach the program from outside its Open dialog: the command line,
// a later start of the program (TInstanceLink), and files dropped onto the
// main window. Each goes through one open function, the same path as the Open
// command; a file that does not exist, a folder and anything else that is not
// a file are each reported by name. Names keep their bytes all the way
// (filenames.h), so a file whose name is not UTF-8 opens too.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace commandline {

// The program's arguments (without the program's own name), each with its
// bytes kept; QCoreApplication::arguments() would spoil a name that is not
// UTF-8.
QStringList arguments(int argc, const char *const *argv);

// The language and mode words: RU, UKR, ADMIN, TEST, in any letter case.
bool isWord(const QString &argument);
QStringList words(const QStringList &arguments);
// The other arguments: files, as absolute paths (relative ones from `folder`,
// file:// addresses as their paths).
QStringList files(const QStringList &arguments, const QString &folder);

} // namespace commandline

class TExternalFiles : public QObject
{
    Q_OBJECT

public:
    using OpenFunction = std::function<void(const QString &path)>;

    // `window` is the main window: drops anywhere on it open files, and the
    // messages belong to it. `open` opens one existing file.
    TExternalFiles(QWidget *window, OpenFunction open);

    // Opens each file in order; a missing one gets "Файл %s не найден.", a
    // folder and a FIFO or device each a message of their own.
    void openFiles(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    OpenFunction m_open;
};
