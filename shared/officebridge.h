// The office bridge: Word documents (.doc), and .docx and .odt besides, are
// read and written by LibreOffice. The bridge starts one headless LibreOffice
// at the first office operation of the run, with a private profile in a
// private temporary folder (a LibreOffice of the user's own is never
// touched), keeps it for the rest of the run, restarts it when it has died and
// ends it at exit. A small Python helper attached to it through LibreOffice's
// automation interface (UNO) converts files on request; documents travel as
// RTF through temporary files in the private folder, never through the
// clipboard. Every call is bounded in time and can be cancelled; an ended,
// hung or cancelled call ends the office process, and the next call starts a
// new one.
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
// The bridge's state lives once per module (the program and each plug-in that
// links this library). All calls are made on the thread that owns the GUI.
#pragma once

#include <QString>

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

// The office program: the setting "OfficePath" when it is present, else
// soffice on PATH. Empty when neither names an executable file.
QString findOffice();

// Called about every 50 ms while an office call runs, with the milliseconds
// since it began; returning false cancels the call. Called once more with -1
// when the call has ended. The default waits without feedback.
using Waiter = std::function<bool(qint64 elapsedMs)>;
Waiter setWaiter(Waiter waiter);

// Time limits for starting the office and for one conversion.
void setTimeLimits(int startMs, int callMs);

// Converts the file `source` into `target` in `format` (Rtf, Word, Docx,
// Odt) through the kept office process, starting it when needed. On failure
// *error says why in words for the user.
Status convert(const QString &source, const QString &target, Format format, QString *error);

// How the last convert call ended.
Status lastStatus();

// The private temporary folder of this module's office work (created on first
// use, removed with everything in it at exit).
QString privateFolder();

// The process id of the running office, 0 when none (for tests and
// diagnostics).
qint64 officeProcessId();

// Ends the office process and removes the temporary folder. Later calls
// start afresh.
void shutdown();

} // namespace office

// The Word commands' side, under the names the rest of the program uses.

// The kept office process once ConnectWord has found a usable office, else
// null.
struct WordApplication;
extern WordApplication *WordApp;
// True when the last successful ConnectWord found the office process already
// running; false when the next call will start it.
extern bool WordWasRunning;

// Finds a usable office. On failure shows "Использование Microsoft Word
// невозможно" in an error box and returns false; nothing else happens.
bool ConnectWord();
// Lets go of what one operation did in the office: its temporary files are
// removed and no document stays open; the office process is kept.
void ReleaseWord();

// Converts an RTF file into a Word 97-2003 document at docPath (replaced
// atomically). For plug-ins that build their reports as RTF. No message box:
// the reason of a failure goes to *error.
bool convertRtfToWord(const QString &rtfPath, const QString &docPath, QString *error);
