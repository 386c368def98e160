// The user's guide phonostat.html in the program's folder, opened at the
// section of the window the user is working in.
//
// A window, dialog or any widget names its section with the dynamic property
// "helpSection" (one of the guide's heading ids, e.g. "settings"); the section
// of a widget is that of the nearest widget up its parents that names one,
// else "main-window". Any library's window takes part by setting the property;
// no code of this module is needed there.
//
// F1 anywhere (modal dialogs and the plug-ins' own top-level windows
// included) is caught by THelpKey, an application-wide event filter.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

namespace helpguide {

inline constexpr char SectionProperty[] = "helpSection";
inline constexpr char DefaultSection[] = "main-window";

// The section of `widget`: its own or its nearest ancestor's "helpSection",
// else "main-window". A value that is not a heading id (letters, digits and
// '-') counts as none.
QString sectionOf(const QWidget *widget);

// The guide's path: the program's folder followed by "phonostat.html".
QString pagePath();

// The guide's address at the section: file:///.../phonostat.html#section.
QUrl pageUrl(const QString &section);

// The address handed to the desktop: a small page that leads on to
// pageUrl(section), written into the user's runtime folder (else the cache
// folder), since the desktop's opener passes a local file on without its
// #section. The guide itself when that page cannot be written.
QUrl launchUrl(const QString &section);

// Opens the guide at the section through the desktop (dialogs::openUrl). When
// the guide is missing or nothing can show it, tells the user where it lies,
// in a message box over `parent`: at once, or when the desktop's opener
// reports later that no program took the page. True when the desktop took it
// (or may yet).
bool open(QWidget *parent, const QString &section);

// Opens the guide at the section of the widget that has the keyboard focus
// (else of `fallback`).
bool openForFocus(QWidget *fallback);

} // namespace helpguide

// Catches F1 before any window sees it and opens the guide at the section of
// the widget it was meant for. Installs itself on the application; goes with
// its parent.
class THelpKey : public QObject
{
    Q_OBJECT

public:
    explicit THelpKey(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
