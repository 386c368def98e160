#include "app/externalfiles.h"

#include "filenames.h"
#include "officebridge.h"
#include "prompts.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace commandline {

QStringList arguments(int argc, const char *const *argv)
{
    QStringList out;
    for (int i = 1; i < argc; ++i)
        out << filenames::fromNative(QByteArray(argv[i]));
    return out;
}

bool isWord(const QString &argument)
{
    // The whole argument must match, so "test" is a mode word, but "./test" is a file.
    const QString upper = argument.toUpper();
    return upper == QLatin1String("RU") || upper == QLatin1String("UKR") ||
           upper == QLatin1String("ADMIN") || upper == QLatin1String("TEST");
}

QStringList words(const QStringList &arguments)
{
    QStringList out;
    for (const QString &a : arguments)
        if (isWord(a))
            out << a;
    return out;
}

namespace {

// A file:// address as its path, any other argument as it stands. The
// address is parsed from its bytes when the name is not UTF-8.
QString pathOf(const QString &argument)
{
    if (!argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return argument;
    const QUrl url = filenames::hasForeignBytes(argument)
                         ? QUrl::fromEncoded(filenames::toNative(argument))
                         : QUrl(argument);
    const QString path = filenames::fromUrl(url);
    return path.isEmpty() ? argument : path;
}

} // namespace

QStringList files(const QStringList &arguments, const QString &folder)
{
    QStringList out;
    const QDir base(folder);
    for (const QString &a : arguments)
        if (!a.isEmpty() && !isWord(a))
            out << QDir::cleanPath(base.absoluteFilePath(pathOf(a)));
    return out;
}

} // namespace commandline

namespace {

// The local files a drag carries; empty when it carries anything else too.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << filenames::fromUrl(url);
    }
    return paths;
}

} // namespace

TExternalFiles::TExternalFiles(QWidget *window, OpenFunction open)
    : QObject(window), m_window(window), m_open(std::move(open))
{
    // Seen before any child: a file dropped onto a document's text opens the
    // file instead of inserting its address; dropped text goes on as usual.
    qApp->installEventFilter(this);
    window->setAcceptDrops(true);
}

void TExternalFiles::openFiles(const QStringList &paths)
{
    office::warmUpFor(paths); // the office starts while the files before it open
    for (const QString &path : paths) {
        const QString shown = QDir::toNativeSeparators(filenames::display(path));
        switch (filenames::kindOf(path)) {
        case filenames::Kind::File:
            m_open(path);
            break;
        case filenames::Kind::Missing:
            prompts::error(m_window, QStringLiteral("Файл %1 не найден.").arg(shown));
            break;
        case filenames::Kind::Folder:
            prompts::error(m_window, QStringLiteral("%1 - это папка, а не файл.").arg(shown));
            break;
        case filenames::Kind::Other:
            prompts::error(m_window,
                           QStringLiteral("%1 - не обычный файл, его нельзя открыть.").arg(shown));
            break;
        }
    }
}

bool TExternalFiles::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Children of the main window pass this test, but a dialog is its own window, so drops on it
    // go on as usual.
    if (!widget || widget->window() != m_window)
        return false;
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves all three
    // types.
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList paths = droppedFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    // Copy tells the source to keep its files, where a move might let it delete them. Enter and
    // move are accepted too, or the drop would not arrive.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        openFiles(paths);
    return true;
}
