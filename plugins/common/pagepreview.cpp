/*
 * Runs a preview in strict order: find the temporary folder, make a private one in it, let the
 * caller write the page, then load the library and show it. Each step that fails sets the problem
 * text and returns at once. The private folder is a local object, so every return after its
 * creation removes it.
 */
#include "pagepreview.h"

#include "libload.h"
#include "libraries.h"
#include "pagepeek.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pluginkit {
namespace {

const QString FolderFailed = QStringLiteral("Не удалось создать временную папку для просмотра");

} // namespace

Preview previewPage(const QString &pageName, const PageWriter &write, QString *problem)
{
    QString ignored;
    // From here on the pointer is never null, so the steps below and the writer can set it
    // unchecked.
    if (!problem)
        problem = &ignored;
    // The system's temporary folder; empty when TMPDIR names none, and then
    // the folder is not made elsewhere (such as in "/").
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) {
        const QString named = qEnvironmentVariable("TMPDIR");
        *problem = named.isEmpty()
                       ? QStringLiteral("%1: временная папка системы не найдена").arg(FolderFailed)
                       : QStringLiteral("%1: временная папка %2 (TMPDIR) не найдена")
                             .arg(FolderFailed, QDir::toNativeSeparators(named));
        return Preview::PageFailed;
    }
    // QTemporaryDir makes the folder with mkdtemp: mode 0700, a fresh name.
    QTemporaryDir folder(temporary + QStringLiteral("/tarnavel-preview-XXXXXX"));
    if (!folder.isValid()) {
        *problem =
            QStringLiteral("%1 в %2: %3")
                .arg(FolderFailed, QDir::toNativeSeparators(temporary), folder.errorString());
        return Preview::PageFailed;
    }
    const QString page = folder.filePath(pageName);
    if (!write(page, problem))
        return Preview::PageFailed;

    const QString library = QStringLiteral("pagepeek");
    libload::Library preview(bareName(library).toStdString());
    const auto createPreview = preview.resolve<TCreatePreview>("CreatePreview");
    // A library that loaded but lacks the function has no loader error to report, so the two cases
    // get different texts.
    if (!createPreview) {
        *problem = preview.loaded() ? fileName(library) + QStringLiteral(" lacks CreatePreview")
                                    : QString::fromStdString(preview.error());
        return Preview::LibraryMissing;
    }
    // The encoded path is a temporary that lives until this call returns, and the folder outlives
    // the call as well.
    createPreview(QFile::encodeName(page).constData());
    return Preview::Shown;
}

} // namespace pluginkit
