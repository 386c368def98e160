#include "app/helpguide.h"

#include "dialogs/dialogseam.h"
#include "libload.h"
#include "privatefiles.h"
#include "prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

namespace helpguide {
namespace {

bool isSectionId(const QString &text)
{
    static const QRegularExpression id(QStringLiteral("^[a-z0-9][a-z0-9-]{0,63}$"));
    return id.match(text).hasMatch();
}

// A folder only the user can read, for the pages that lead on to the guide:
// the runtime folder (gone at logout), else the cache folder. A link or
// another user's folder in its place is not written through.
QString leadFolder()
{
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString base = QStandardPaths::writableLocation(location);
        if (base.isEmpty())
            continue;
        const QString folder =
            base + (location == QStandardPaths::RuntimeLocation ? QStringLiteral("/tarnavel/help")
                                                                : QStringLiteral("/help"));
        QString refused;
        if (privatefiles::ensureFolder(folder, &refused))
            return folder;
        qWarning("No folder for the help pages: %s", qUtf8Printable(refused));
    }
    return {};
}

// The page that sends the browser on to `target` at once, with a link for a
// browser that does not follow. The address is fully percent-encoded, so it
// holds no quote or angle bracket.
QByteArray leadPage(const QUrl &target)
{
    const QByteArray address = target.toEncoded();
    return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
           address +
           "\">\n"
           "<title>" +
           QStringLiteral("Справка").toUtf8() +
           "</title>\n</head>\n<body>\n"
           "<p><a href=\"" +
           address + "\">" + QStringLiteral("Открыть справку").toUtf8() +
           "</a></p>\n</body>\n</html>\n";
}

void tellWhereItLies(QWidget *parent, const QString &page)
{
    qWarning("The help page %s could not be opened", qUtf8Printable(page));
    prompts::Message message;
    message.parent = parent;
    message.caption = QStringLiteral("Помощь");
    message.icon = QMessageBox::Information;
    message.text = (QFileInfo::exists(page)
                        ? QStringLiteral("Не удалось открыть справку. Откройте в браузере файл\n%1")
                        : QStringLiteral("Файл справки не найден:\n%1"))
                       .arg(QDir::toNativeSeparators(page));
    prompts::show(message);
}

} // namespace

QString sectionOf(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(SectionProperty);
        if (value.isValid() && isSectionId(value.toString()))
            return value.toString();
    }
    return QLatin1String(DefaultSection);
}

QString pagePath()
{
    return QFile::decodeName(libload::programFolder().c_str()) + QStringLiteral("phonostat.html");
}

QUrl pageUrl(const QString &section)
{
    QUrl url = QUrl::fromLocalFile(pagePath());
    url.setFragment(isSectionId(section) ? section : QLatin1String(DefaultSection));
    return url;
}

QUrl launchUrl(const QString &section)
{
    const QUrl target = pageUrl(section);
    const QString folder = leadFolder();
    if (folder.isEmpty())
        return QUrl::fromLocalFile(pagePath());
    // One page per section: a browser still reading the page of an earlier
    // F1 is not handed another section's.
    QSaveFile file(folder + QStringLiteral("/") + target.fragment() + QStringLiteral(".html"));
    if (!file.open(QIODevice::WriteOnly) || file.write(leadPage(target)) < 0 ||
        !privatefiles::commitWhole(file)) {
        qWarning("Cannot write %s: %s", qUtf8Printable(file.fileName()),
                 qUtf8Printable(file.errorString()));
        return QUrl::fromLocalFile(pagePath());
    }
    return QUrl::fromLocalFile(file.fileName());
}

bool open(QWidget *parent, const QString &section)
{
    const QString page = pagePath();
    // The desktop's opener may find no program for HTML only after a while
    // (xdg-open without a browser): the user hears of it then.
    const QPointer<QWidget> over(parent);
    const auto noViewer = [over, page] { tellWhereItLies(over, page); };
    if (QFileInfo::exists(page) && dialogs::openUrl(launchUrl(section), noViewer))
        return true;
    // No viewer for HTML (or no page): the user can still open it by hand.
    tellWhereItLies(parent, page);
    return false;
}

bool openForFocus(QWidget *fallback)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *from = focus ? focus : fallback;
    return open(from ? from->window() : nullptr, sectionOf(from));
}

} // namespace helpguide

THelpKey::THelpKey(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

// A key goes to the window system's window first and then to the widget with
// the focus (or the window itself); the guide opens once, for the widget.
bool THelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    key->accept();
    if (!key->isAutoRepeat()) {
        auto *widget = static_cast<QWidget *>(watched);
        helpguide::open(widget->window(), helpguide::sectionOf(widget));
    }
    return true;
}
