#include "dialogs/dialogseam.h"

#include "dialogs/filedialogstate.h"
#include "dialogs/fontdialog.h"
#include "officebridge.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace dialogs {
namespace {

// Returns a reference, so setHandlers() changes the very object the calls consult. Being local, it
// is built on first use, whatever the order of static initialisation.
Handlers &current()
{
    static Handlers h;
    return h;
}

FontHandler &fontHandler()
{
    static FontHandler h;
    return h;
}

// Qt's own file dialog reads a typed name that holds a double quote as a list
// of quoted names ("a" "b"), so 'Глава "Сон"' would be taken for Сон in the
// dialog's folder, and a file named so could not be opened at all. These
// dialogs choose one file: a name with a quote is the whole text as typed.
class OneFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The file chosen: the name typed when it holds a quote, else the one
    // Qt's dialog selected.
    QString chosenFile() const
    {
        return m_typed.isEmpty() ? selectedFiles().value(0) : m_typed;
    }

protected:
    void accept() override
    {
        m_typed.clear();
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (!text.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        // "~/..." is the home folder's, as the dialog reads it.
        const bool home = text == QLatin1String("~") || text.startsWith(QLatin1String("~/"));
        QString path = home ? QDir::homePath() + text.mid(1) : directory().absoluteFilePath(text);
        const QFileInfo info(path);
        if (info.isDir()) { // a folder typed is entered, as the dialog does
            setDirectory(path);
            edit->clear();
            return;
        }
        if (fileMode() == QFileDialog::ExistingFile && !info.isFile()) {
            // Nothing to open: said as the dialog says it of other names, and
            // the dialog stays for another name.
            prompts::Message message;
            message.parent = this;
            message.icon = QMessageBox::Warning;
            message.caption = windowTitle();
            message.text = QCoreApplication::translate(
                               "QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.")
                               .arg(info.fileName());
            prompts::show(message);
            return;
        }
        if (acceptMode() == QFileDialog::AcceptSave && info.suffix().isEmpty() &&
            !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        m_typed = path;
        QDialog::accept();
    }

private:
    QString m_typed;
};

bool runFileDialog(QWidget *parent, FileDialogState &state, QFileDialog::AcceptMode mode)
{
    OneFileDialog dialog(parent);
    dialog.setProperty("helpSection", QStringLiteral("files"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The callers ask their own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = state.nameFilters();
    dialog.setNameFilters(filters);
    // A name saved without an extension gets the chosen filter's (the
    // dialog's default extension under a filter without one).
    const QString fallback = state.defaultExt().mid(state.defaultExt().startsWith('.') ? 1 : 0);
    const auto followFilter = [&dialog, fallback, mode](const QString &filter) {
        if (mode != QFileDialog::AcceptSave)
            return;
        const QString extension = dialogfilters::filterExtension(filter);
        dialog.setDefaultSuffix(extension.isEmpty() ? fallback : extension);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    const int index = state.filterIndex() - 1;
    if (index >= 0 && index < filters.size())
        dialog.selectNameFilter(filters[index]);
    followFilter(dialog.selectedNameFilter());
    if (!state.initialDir().isEmpty())
        dialog.setDirectory(state.initialDir());
    // The name given last in this run, as the dialog offered it when it closed.
    if (!state.fileName().isEmpty())
        dialog.selectFile(state.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFile().isEmpty())
        return false;
    state.setFileName(dialog.chosenFile());
    state.setFilterIndex(int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

// QDesktopServices warns when the desktop offers no launcher; a missing
// handler is an ordinary situation here, so look for one first.
bool onPath(const char *tool)
{
    return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty();
}

// The launchers QDesktopServices tries: xdg-open, then the desktop's own.
bool desktopHasLauncher(const QUrl &url)
{
    if (onPath("xdg-open"))
        return true;
    // The variable may list several names, such as "ubuntu:GNOME", hence the search within
    // upper-cased text.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if ((desktop.contains("KDE") || qEnvironmentVariableIsSet("KDE_FULL_SESSION")) &&
        (onPath("kde-open5") || onPath("kfmclient")))
        return true;
    if ((desktop.contains("GNOME") || qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID")) &&
        onPath("gnome-open"))
        return true;
    // File and mail addresses end here, since a browser is a fallback for web addresses only.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return false;
    // Web addresses may also go to a browser named by the environment or found
    // on the path.
    if (qEnvironmentVariableIsSet("DEFAULT_BROWSER") || qEnvironmentVariableIsSet("BROWSER"))
        return true;
    for (const char *browser : {"firefox", "mozilla", "netscape", "opera", "google-chrome"})
        if (onPath(browser))
            return true;
    return false;
}

} // namespace

bool print(QWidget *parent, QPrinter &printer)
{
    if (current().print)
        return current().print(parent, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setProperty("helpSection", QStringLiteral("printing"));
    // The printer (or a PDF file) and the number of copies; no page range,
    // no selection: the whole document is printed.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

bool openFile(QWidget *parent, FileDialogState &state)
{
    // A Word file is likely: the office starts while the user chooses.
    office::warmUp();
    if (current().openFile)
        return current().openFile(parent, state);
    return runFileDialog(parent, state, QFileDialog::AcceptOpen);
}

bool saveFile(QWidget *parent, FileDialogState &state)
{
    office::warmUp();
    if (current().saveFile)
        return current().saveFile(parent, state);
    return runFileDialog(parent, state, QFileDialog::AcceptSave);
}

bool chooseFont(QWidget *parent, FontChoice &choice)
{
    if (fontHandler())
        return fontHandler()(parent, choice);
    TFontDialog dialog(parent);
    dialog.setChoice(choice);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so the caller's choice survives a Cancel.
    choice = dialog.choice();
    return true;
}

bool openUrl(const QUrl &url)
{
    if (current().openUrl)
        return current().openUrl(url);
    if (!desktopHasLauncher(url))
        return false;
    return QDesktopServices::openUrl(url);
}

Handlers setHandlers(Handlers handlers)
{
    // Handing back the old set lets a caller restore it afterwards with a second call.
    Handlers previous = std::move(current());
    current() = std::move(handlers);
    return previous;
}

FontHandler setFontHandler(FontHandler handler)
{
    FontHandler previous = std::move(fontHandler());
    fontHandler() = std::move(handler);
    return previous;
}

} // namespace dialogs
