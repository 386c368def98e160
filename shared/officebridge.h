// The office bridge: Word documents (.doc), and .docx and .odt besides, are
// read and written by LibreOffice. The bridge keeps one headless LibreOffice
// for the run, with a private profile in a private temporary folder (a
// LibreOffice of the user's own is never touched), restarts it when it has
// died and ends it at exit. It starts at the first office operation, or
// earlier, in the background and at low priority, as soon as an office
// document is likely (warmUp: the program's file dialogs, office files on its
// command line), so that the first open does not wait for it. A small Python
// helper attached to it through LibreOffice's automation interface (UNO)
// converts files on request; documents travel as RTF through temporary files
// in the private folder, never through the clipboard.
//
// Every wait is bounded in time, watches both processes and can be
// cancelled: an office or a helper that ends before it is ready, or a Python
// without the UNO bindings, is reported at once with the reason and what to
// install; a hung or cancelled call ends the office process, and the next
// call starts a new one. The office ends with the program even when the
// program is killed (officeprocess.h), and what a killed run left in the
// temporary folder goes at the next start (officefolder.h).
//
// One office per program: the program publishes its bridge to the plug-ins
// it loads (serveProgram, officeservice.h), and a plug-in's copy of the
// bridge forwards every call to it; without a published bridge (the
// command-line tool, tests) a module uses an office of its own.
//
// Why a helper process and not the C++ SDK: the helper needs nothing but
// python3-uno (481 kB installed, against 1.1 MB for libreoffice-dev plus
// 15.7 MB of its common files and UNO headers generated at build time); it
// keeps the office's own libraries and threads out of the program and the
// plug-ins (an office crash cannot take the editor with it, and a hung call
// is ended by killing two processes); and its cost is small next to the
// office's own work. Measured on a loaded two-core machine: the helper's
// start (Python with the UNO bridge) 0.45 s, once per run, beside 5-30 s for
// the office itself; with the office kept, opening a 30-paragraph .doc takes
// 0.23 s and saving it 0.33 s, nearly all of it the office converting.
//
// Calls come from one thread at a time (the GUI thread in the program;
// the command-line tool's readers take turns).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;

namespace office {

enum class Format
{
    Unknown,
    Text,
    Rtf,
    Word, // Word 97-2003 (.doc)
    Docx,
    Odt
};

enum class Status
{
    Ok,
    Unavailable, // no office suite can be used
    Failed,      // the office could not convert, or its process ended
    Cancelled,
    TimedOut
};

// The first line of every report that the office cannot be used.
inline const char UnusableMessage[] = "Использование Microsoft Word невозможно";

// Shows an office operation's error in an error box. The report that the
// office cannot be used keeps its one designed line as the box's text, and
// the reason below it (what to install or set) becomes the box's further
// line; any other error is shown as it is.
void showError(QWidget *parent, const QString &error);

// The niceness of an office started ahead of need.
constexpr int WarmUpNiceness = 10;

// The office program: the setting "OfficePath" when it is present, else
// soffice on PATH. Empty when neither names an executable file.
QString findOffice();
// The Python that runs the helper: $TARNAVEL_OFFICE_PYTHON when set, else the
// system's /usr/bin/python3 (the one Debian's python3-uno is built for), else
// python3 on PATH. Empty when none is an executable file.
QString findPython();

// Called about every 50 ms while an office call runs, with the milliseconds
// since it began; returning false cancels the call. Called once more with -1
// when the call has ended. The default waits without feedback.
using Waiter = std::function<bool(qint64 elapsedMs)>;
Waiter setWaiter(Waiter waiter);

// The clock the bridge's waits and time limits count in, in milliseconds;
// the default is the system's monotonic clock. Returns the previous one.
using Clock = std::function<qint64()>;
Clock setClock(Clock clock);

// Time limits for starting the office and for one conversion.
void setTimeLimits(int startMs, int callMs);

// Starts the office in the background, at low priority, when an office is
// installed and none runs (or is starting); returns at once. Nothing is said
// when it fails: the next call that needs the office reports it.
void warmUp();
// warmUp when one of the files is likely a Word or OpenDocument file (by its
// first bytes, or by its name when it cannot be read).
void warmUpFor(const QStringList &paths);

// Makes the office ready, starting it when none runs, and waits for it (with
// the waiter). Unavailable (no office, or it or its helper ended before it
// was ready), TimedOut or Cancelled: *cause says why in words for the user,
// one line naming the reason and what to install or set.
Status connect(QString *cause);

// Converts the file `source` into `target` in `format` (Rtf, Word, Docx,
// Odt) through the kept office process, starting it when needed. On failure
// *error says why in words for the user.
Status convert(const QString &source, const QString &target, Format format, QString *error);

// How the last connect or convert call ended.
Status lastStatus();

// Whether the office is ready now (looked at without waiting).
bool isReady();

// The private temporary folder of this module's office work (created on first
// use, removed with everything in it at exit). Empty, with the reason in
// *error, when it cannot be made.
QString privateFolder(QString *error = nullptr);

// The process id of the running office, 0 when none (for tests and
// diagnostics).
qint64 officeProcessId();

// Ends the office process and removes the temporary folder. Later calls
// start afresh.
void shutdown();

// Makes this module's bridge the program's: published to the plug-ins
// (officeservice.h) until shutdown. Called once by the program.
void serveProgram();

// Removes the private folders that ended runs left in the temporary folder
// (officefolder.h); the first office use of a run does it too. Returns how
// many went.
int removeStaleFolders();

} // namespace office

// The Word commands' side, under the names the rest of the program uses.

// The kept office process once ConnectWord has found a usable office, else
// null.
struct WordApplication;
extern WordApplication *WordApp;
// True when the last successful ConnectWord found the office process already
// running and ready; false when it had to start it or wait for it.
extern bool WordWasRunning;

// Makes the office ready (office::connect). When it cannot be used, shows
// "Использование Microsoft Word невозможно" in an error box, with the
// reason and what to install or set below it, and returns false;
// nothing else happens. A wait the user cancelled returns false silently.
bool ConnectWord();
// Lets go of what one operation did in the office: its temporary files are
// removed and no document stays open; the office process is kept.
void ReleaseWord();
