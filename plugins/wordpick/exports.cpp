// The plug-in's exports: "Подбор слова по звучанию" (Ctrl+F5: Ctrl+F4 closes
// the document window) and "Подсветка по признаку" (Ctrl+Shift+F5), neither
// in the full report, with their icons.
#define TARNAVEL_PLUGIN_BUILD
#include "plugin_api.h"

#include "wordpickitems.h"

#include <QWidget>

namespace {

// Two words with a sound wave between them.
const char SynonymsIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x=".5" y="1.5" width="6" height="4" rx="1" fill="#fff" stroke="#3a6fc4"/>
<rect x="9.5" y="10.5" width="6" height="4" rx="1" fill="#fff" stroke="#3a6fc4"/>
<path d="M3.5 6.5v2q0 2 2 2h4" stroke="#d22" fill="none"/>
<path d="M8 8.5l2 2-2 2" stroke="#d22" fill="none"/>
</svg>)";

// Lines of text with two words marked.
const char MarksIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="1" y="2" width="6" height="3" fill="#90e090"/>
<rect x="8" y="9" width="6" height="3" fill="#f4a8a8"/>
<path d="M1 3.5h14M1 7h14M1 10.5h14M1 14h9" stroke="#555"/>
</svg>)";

// Whatever the items keep goes before the plug-in is freed. Asking for the
// service first makes the items' state older than this object, so it is
// still there when this one goes.
struct ReleaseAtUnload
{
    ReleaseAtUnload() { wordpick::overlayService(); }
    ~ReleaseAtUnload() { wordpick::releaseAll(); }
} releaseAtUnload;

} // namespace

extern "C" {

TARNAVEL_PLUGIN_API extern const TItemIcon ItemIcn1;
TARNAVEL_PLUGIN_API extern const TItemIcon ItemIcn2;
const TItemIcon ItemIcn1 = {sizeof SynonymsIcon - 1, reinterpret_cast<const unsigned char *>(SynonymsIcon)};
const TItemIcon ItemIcn2 = {sizeof MarksIcon - 1, reinterpret_cast<const unsigned char *>(MarksIcon)};

TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void)
{
    return 2;
}

TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t Item, TItemsInfo *Info)
{
    if (!Info)
        return;
    const bool synonyms = Item == wordpick::SynonymsItem;
    Info->Caption = synonyms ? "Подбор слова по звучанию" : "Подсветка по признаку";
    Info->ShortCut = synonyms ? (0x74 | TARNAVEL_SHORTCUT_CTRL)                            // Ctrl+F5
                              : (0x74 | TARNAVEL_SHORTCUT_CTRL | TARNAVEL_SHORTCUT_SHIFT); // Ctrl+Shift+F5
    Info->InFullReport = 0;
}

TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *, int32_t Item)
{
    auto *window = static_cast<QWidget *>(DocumentWindow);
    if (Item == wordpick::SynonymsItem)
        wordpick::runSynonyms(window);
    else if (Item == wordpick::PoleMarksItem)
        wordpick::runPoleMarks(window);
}

TARNAVEL_PLUGIN_API void SetOverlayService(const TOverlayService *Service)
{
    wordpick::setOverlayService(Service);
}

} // extern "C"
