// The plug-in's exports: one item, "Фоносемантика слова", run with F4 and not
// part of the full report, with its icon.
#define TARNAVEL_PLUGIN_BUILD
#include "plugin_api.h"

#include "getworddialog.h"
#include "icons.h"

#include <QWidget>

extern "C" {

TARNAVEL_PLUGIN_API extern const TItemIcon ItemIcn1;
const TItemIcon ItemIcn1 = {sonprobe::ItemIconSvgSize,
                            reinterpret_cast<const unsigned char *>(sonprobe::ItemIconSvg)};

TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void)
{
    return 1;
}

TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t, TItemsInfo *Info)
{
    if (!Info)
        return;
    Info->Caption = "Фоносемантика слова";
    Info->ShortCut = 115; // F4
    Info->InFullReport = 0;
}

TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *, int32_t)
{
    sonprobe::TfmGetWord::run(static_cast<QWidget *>(DocumentWindow));
}

} // extern "C"
