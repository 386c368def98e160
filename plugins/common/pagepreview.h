// The print preview of a page the program writes for it. The page, and the
// pictures it names beside it, go into a private folder made for this one
// preview (mode 0700, a name nobody can guess, in the system's temporary
// folder); the preview library ("pagepeek", see libraries.h) shows the page
// and returns when the user closes it; then the folder goes with everything in
// it. No shared folder is written into, so no file or link lying there is
// touched. What the user hears when a preview fails is the caller's choice.
#pragma once

#include <QString>

#include <functional>

namespace pluginkit {

enum class Preview
{
    Shown,         // the preview showed the page and has been closed
    PageFailed,    // the private folder or the page could not be written
    LibraryMissing // pagepeek.so or its CreatePreview is missing
};

// Writes the page at `path` (pictures may go into the same folder); false with
// the reason in *error.
using PageWriter = std::function<bool(const QString &path, QString *error)>;

// Writes the page as `pageName` ("tmprpt.htm") into a fresh private folder,
// hands its full path to CreatePreview and removes the folder afterwards. The
// page is written before the library is looked for. Unless the page is shown,
// *problem says why: for PageFailed a line for the user, in Russian (the
// folder that could not be made, or the writer's own error), for
// LibraryMissing the loader's words, for the log.
Preview previewPage(const QString &pageName, const PageWriter &write, QString *problem = nullptr);

} // namespace pluginkit
