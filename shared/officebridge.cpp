#include "officebridge.h"

#include "documentio.h"
#include "filenames.h"
#include "officeservice.h"
#include "officesuite.h"
#include "prompts.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

static_assert(int(office::Status::Unavailable) == TARNAVEL_OFFICE_UNAVAILABLE &&
              int(office::Status::TimedOut) == TARNAVEL_OFFICE_TIMED_OUT);
static_assert(int(office::Format::Rtf) == TARNAVEL_OFFICE_RTF &&
              int(office::Format::Odt) == TARNAVEL_OFFICE_ODT);

namespace office {
namespace {

// The names are LibreOffice's own export filters and travel to the helper unchanged. Null, for
// Unknown and Text, makes convertOnce() fail before it starts a process.
const char *filterName(Format format)
{
    switch (format) {
    case Format::Rtf:
        return "Rich Text Format";
    case Format::Word:
        return "MS Word 97";
    case Format::Docx:
        return "MS Word 2007 XML";
    case Format::Odt:
        return "writer8";
    default:
        return nullptr;
    }
}

// What outlives an office process: the waiter and the time limits.
Waiter theWaiter;
int theStartMs = 60000;
int theCallMs = 120000;
Status theLastStatus = Status::Ok;
Suite *theSuite = nullptr;

Suite &suite()
{
    if (!theSuite) {
        theSuite = new Suite;
        // The office ends with the program: at the application's end when
        // there is one, else when the module is unloaded.
        if (QCoreApplication::instance())
            qAddPostRoutine(shutdown);
        static struct AtExit
        {
            ~AtExit() { shutdown(); }
        } atExit;
    }
    return *theSuite;
}

// One call into the suite at a time. A call made while another runs on the
// same thread (from an event the waiter let through) cannot wait for it and
// is refused; other threads take turns.
std::mutex theCallLock;
std::atomic<std::thread::id> theCaller{};

class Call
{
public:
    explicit Call(bool wait = true) : m_nested(theCaller.load() == std::this_thread::get_id())
    {
        if (m_nested)
            return;
        m_entered = wait ? (theCallLock.lock(), true) : theCallLock.try_lock();
        if (m_entered)
            theCaller = std::this_thread::get_id();
    }
    ~Call()
    {
        if (m_entered) {
            theCaller = std::thread::id();
            theCallLock.unlock();
        }
    }
    bool entered() const { return m_entered; }

private:
    bool m_nested;
    bool m_entered = false;
};

const QString Busy = QStringLiteral("LibreOffice занят другим документом; повторите, когда он "
                                    "освободится.");

// The absolute path of `path` when it names an executable file, else empty.
QString executableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// The office as findOffice() finds it; *fromSetting tells whether the setting
// "OfficePath" named it, and *named is then the setting's value.
QString lookUpOffice(bool *fromSetting, QString *named)
{
    *fromSetting = SettingsStore::CheckValueExists(settingskeys::OfficePath);
    if (!*fromSetting)
        return QStandardPaths::findExecutable(QStringLiteral("soffice"));
    *named = SettingsStore::GetStringValue(settingskeys::OfficePath);
    return executableFile(*named);
}

// The office and the helper's Python, or why they cannot be used.
bool locate(Programs *programs, QString *cause)
{
    QString named;
    programs->office = lookUpOffice(&programs->officeFromSetting, &named);
    if (programs->office.isEmpty()) {
        *cause = programs->officeFromSetting
                     ? QStringLiteral("Настройка OfficePath указывает на «%1», но это не "
                                      "исполняемая программа: укажите в ней программу soffice "
                                      "или удалите эту настройку.")
                           .arg(QDir::toNativeSeparators(named))
                     : QStringLiteral("LibreOffice (soffice) не найден: установите пакеты "
                                      "libreoffice-writer-nogui и python3-uno.");
        return false;
    }
    programs->python = findPython();
    if (programs->python.isEmpty()) {
        *cause = QStringLiteral("Python для связи с LibreOffice не найден: установите пакеты "
                                "python3 и python3-uno.");
        return false;
    }
    return true;
}

// Makes the office ready; the caller holds the call.
Status readyLocked(const Waiter &waiter, QString *cause)
{
    Suite &s = suite();
    if (s.phase() == Suite::Phase::Stopped) {
        Programs programs;
        if (!locate(&programs, cause))
            return Status::Unavailable;
        const Status launched = s.launch(programs, 0, theStartMs, cause);
        if (launched != Status::Ok)
            return launched;
    }
    return s.awaitReady(waiter, cause);
}

Status connectLocal(const Waiter &waiter, QString *cause)
{
    const Call call;
    if (!call.entered()) {
        *cause = Busy;
        return Status::Failed;
    }
    return readyLocked(waiter, cause);
}

Status convertLocal(const QString &source, const QString &target, Format format,
                    const Waiter &waiter, QString *error)
{
    const char *filter = filterName(format);
    if (!filter) {
        *error = QStringLiteral("LibreOffice не пишет этот формат.");
        return Status::Failed;
    }
    const Call call;
    if (!call.entered()) {
        *error = Busy;
        return Status::Failed;
    }
    QString cause;
    const Status ready = readyLocked(waiter, &cause);
    if (ready == Status::Cancelled) {
        *error = cause;
        return ready;
    }
    if (ready != Status::Ok) {
        *error = QString::fromUtf8(UnusableMessage) + QLatin1Char('\n') + cause;
        return ready;
    }
    QString reply;
    const QByteArray line = "convert\t" + source.toUtf8() + '\t' + target.toUtf8() + '\t' + filter;
    const Status status = suite().request(line, &reply, waiter, theCallMs, error);
    if (status != Status::Ok)
        return status;
    if (reply != QLatin1String("ok")) {
        qWarning("Office bridge: %s", qUtf8Printable(reply));
        if (suite().phase() == Suite::Phase::Stopped) {
            *error = QStringLiteral("Процесс LibreOffice неожиданно завершился.");
            return Status::Failed;
        }
        *error = QStringLiteral("LibreOffice не смог преобразовать документ: %1")
                     .arg(reply.section(QLatin1Char('\t'), 1));
        return Status::Failed;
    }
    return Status::Ok;
}

void warmUpLocal()
{
    const Call call(false);
    if (!call.entered() || suite().phase() != Suite::Phase::Stopped)
        return; // never a second one
    Programs programs;
    QString cause;
    if (!locate(&programs, &cause))
        return; // no office installed: nothing to warm
    if (suite().launch(programs, WarmUpNiceness, theStartMs, &cause) != Status::Ok)
        qWarning("Office bridge: warming up failed: %s", qUtf8Printable(cause));
}

int32_t stateLocal()
{
    const Call call(false);
    if (!call.entered())
        return TARNAVEL_OFFICE_STARTING; // busy: a call is under way
    if (!theSuite)
        return TARNAVEL_OFFICE_NONE;
    switch (theSuite->phase()) {
    case Suite::Phase::Ready:
        return TARNAVEL_OFFICE_READY;
    case Suite::Phase::Starting:
        return TARNAVEL_OFFICE_STARTING;
    default:
        return TARNAVEL_OFFICE_NONE;
    }
}

qint64 pidLocal()
{
    return theSuite ? theSuite->pid() : 0;
}

// --- The program's bridge as a service for the plug-ins -------------------

char *copyOut(const QString &text)
{
    return ::strdup(text.toUtf8().constData());
}

Waiter waiterOf(TOfficeWait wait, void *context)
{
    if (!wait)
        return {};
    return [wait, context](qint64 elapsed) { return wait(context, elapsed) != 0; };
}

int32_t serviceConnect(TOfficeWait wait, void *context, char **cause)
{
    QString text;
    const Status status = connectLocal(waiterOf(wait, context), &text);
    if (cause)
        *cause = status == Status::Ok ? nullptr : copyOut(text);
    return int32_t(status);
}

int32_t serviceConvert(const char *source, const char *target, int32_t format, TOfficeWait wait,
                       void *context, char **error)
{
    QString text;
    const Status status = convertLocal(QString::fromUtf8(source), QString::fromUtf8(target),
                                       Format(format), waiterOf(wait, context), &text);
    if (error)
        *error = status == Status::Ok ? nullptr : copyOut(text);
    return int32_t(status);
}

int64_t serviceProcessId()
{
    return pidLocal();
}

const TOfficeService theService = {sizeof(TOfficeService), TARNAVEL_OFFICE_SERVICE_VERSION,
                                   serviceConnect,         serviceConvert,
                                   warmUpLocal,            stateLocal,
                                   serviceProcessId};

// The program's bridge when this module is not the program and the program
// published one.
const TOfficeService *programService()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    const QVariant value = app->property(TARNAVEL_OFFICE_SERVICE_PROPERTY);
    const auto *service = reinterpret_cast<const TOfficeService *>(value.value<quintptr>());
    if (!service || service == &theService || service->Size < sizeof(TOfficeService) ||
        service->Version != TARNAVEL_OFFICE_SERVICE_VERSION)
        return nullptr;
    return service;
}

int32_t waitThrough(void *context, int64_t elapsed)
{
    const Waiter &waiter = *static_cast<const Waiter *>(context);
    return !waiter || waiter(elapsed) ? 1 : 0;
}

QString takeText(char *text)
{
    const QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

} // namespace

void showError(QWidget *parent, const QString &error)
{
    const QString unusable = QString::fromUtf8(UnusableMessage);
    if (error.startsWith(unusable + QLatin1Char('\n')))
        prompts::error(parent, unusable, QStringLiteral("Ошибка"), error.mid(unusable.size() + 1));
    else
        prompts::error(parent, error);
}

QString findOffice()
{
    bool fromSetting = false;
    QString named;
    return lookUpOffice(&fromSetting, &named);
}

QString findPython()
{
    if (qEnvironmentVariableIsSet("TARNAVEL_OFFICE_PYTHON"))
        return executableFile(qEnvironmentVariable("TARNAVEL_OFFICE_PYTHON"));
    const QString system = executableFile(QStringLiteral("/usr/bin/python3"));
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

Waiter setWaiter(Waiter waiter)
{
    Waiter previous = std::move(theWaiter);
    theWaiter = std::move(waiter);
    // Handing back the old waiter lets a caller install its own for one operation and restore the
    // other afterwards.
    return previous;
}

void setTimeLimits(int startMs, int callMs)
{
    // The start limit takes effect at the next start of the office, the call limit at the next
    // conversion.
    theStartMs = startMs;
    theCallMs = callMs;
}

void warmUp()
{
    if (const TOfficeService *service = programService())
        service->WarmUp();
    else
        warmUpLocal();
}

namespace {
// Whether the file is likely an office document, from its first bytes: a
// Word 97-2003 file, or a package (Word 2007 and OpenDocument files are ZIP
// packages; telling which would mean reading the package's contents, which
// the open does anyway). A file that cannot be read goes by its name.
bool likelyOfficeFile(const QString &path)
{
    QFile file;
    if (filenames::kindOf(path) != filenames::Kind::File || !filenames::openForReading(file, path))
        return docio::needsOffice(docio::formatOfName(path));
    const QByteArray head = file.read(8);
    return head.startsWith("PK\x03\x04") || docio::needsOffice(docio::formatOfContent(head));
}
} // namespace

void warmUpFor(const QStringList &paths)
{
    if (std::any_of(paths.begin(), paths.end(), likelyOfficeFile))
        warmUp();
}

Status connect(QString *cause)
{
    QString ignored;
    if (!cause)
        cause = &ignored;
    if (const TOfficeService *service = programService()) {
        char *text = nullptr;
        theLastStatus = Status(service->Connect(waitThrough, &theWaiter, &text));
        *cause = takeText(text);
    } else {
        theLastStatus = connectLocal(theWaiter, cause);
    }
    return theLastStatus;
}

Status convert(const QString &source, const QString &target, Format format, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (const TOfficeService *service = programService()) {
        char *text = nullptr;
        theLastStatus = Status(service->Convert(source.toUtf8().constData(),
                                                target.toUtf8().constData(), int32_t(format),
                                                waitThrough, &theWaiter, &text));
        *error = takeText(text);
    } else {
        theLastStatus = convertLocal(source, target, format, theWaiter, error);
    }
    return theLastStatus;
}

Status lastStatus()
{
    return theLastStatus;
}

bool isReady()
{
    const TOfficeService *service = programService();
    return (service ? service->State() : stateLocal()) == TARNAVEL_OFFICE_READY;
}

QString privateFolder(QString *error)
{
    return suite().folder(error);
}

qint64 officeProcessId()
{
    const TOfficeService *service = programService();
    return service ? service->ProcessId() : pidLocal();
}

void shutdown()
{
    // A plug-in's copy may go before the application: no call into it then.
    qRemovePostRoutine(shutdown);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant published = app->property(TARNAVEL_OFFICE_SERVICE_PROPERTY);
        if (published.value<quintptr>() == quintptr(&theService))
            app->setProperty(TARNAVEL_OFFICE_SERVICE_PROPERTY, QVariant());
    }
    delete theSuite;
    theSuite = nullptr;
}

void serveProgram()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->setProperty(TARNAVEL_OFFICE_SERVICE_PROPERTY, QVariant::fromValue(quintptr(&theService)));
        suite(); // so that the office ends with the application
    }
    // What killed runs left goes at the program's start.
    static const int removed = removeStaleFolders();
    Q_UNUSED(removed);
}

int removeStaleFolders()
{
    return office::removeStaleFolders(QDir::tempPath());
}

} // namespace office

// The office process is the bridge's own; the reference only says that a
// usable office was found.
struct WordApplication
{
};
namespace {
WordApplication theApplication;
}
WordApplication *WordApp = nullptr;
bool WordWasRunning = false;

bool ConnectWord()
{
    const bool wasReady = office::isReady();
    QString cause;
    const office::Status status = office::connect(&cause);
    if (status == office::Status::Ok) {
        WordWasRunning = wasReady;
        WordApp = &theApplication;
        return true;
    }
    if (status == office::Status::Failed) // busy with another document
        prompts::error(nullptr, cause);
    else if (status != office::Status::Cancelled)
        prompts::error(nullptr, QString::fromUtf8(office::UnusableMessage), QStringLiteral("Ошибка"),
                       cause);
    return false;
}

void ReleaseWord()
{
    // Each operation removes its own temporary files and closes its
    // documents as it ends; the office process stays for the next one.
}
