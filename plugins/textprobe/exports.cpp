// The plug-in's exports: "Звуковой состав текста" (F5) and "Фоносемантика
// текста" (F6), both offered in the full report, with their icons.
#define TARNAVEL_PLUGIN_BUILD
#include "plugin_api.h"

#include "fullreport.h"

#include <QWidget>

namespace {

// Bars either side of a middle line.
const char SoundsIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M8 1v14" stroke="#555"/>
<path d="M8 2h5v2.5H8zM8 9h3v2.5H8z" fill="#d01010"/>
<path d="M3 5.5h5V8H3zM5 12.5h3V15H5z" fill="#1040c0"/>
</svg>)";

// A page of text with a red profile bar.
const char ProfileIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M2.5 .5h8l3 3v12h-11z" fill="#fff" stroke="#555"/>
<path d="M4.5 4h6M4.5 6h6M4.5 8h4" stroke="#3a6fc4"/>
<path d="M4 10.5h8v3H4z" fill="#d22"/>
</svg>)";

} // namespace

extern "C" {

TARNAVEL_PLUGIN_API extern const TItemIcon ItemIcn1;
TARNAVEL_PLUGIN_API extern const TItemIcon ItemIcn2;
const TItemIcon ItemIcn1 = {sizeof SoundsIcon - 1, reinterpret_cast<const unsigned char *>(SoundsIcon)};
const TItemIcon ItemIcn2 = {sizeof ProfileIcon - 1, reinterpret_cast<const unsigned char *>(ProfileIcon)};

TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void)
{
    return 2;
}

TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t Item, TItemsInfo *Info)
{
    if (!Info)
        return;
    const bool profile = Item == textprobe::ProfileItem;
    Info->Caption = profile ? "Фоносемантика текста" : "Звуковой состав текста";
    Info->ShortCut = profile ? 0x75 : 0x74; // F6, F5
    Info->InFullReport = 1;
}

TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *DocumentName, int32_t Item)
{
    textprobe::runItem(static_cast<QWidget *>(DocumentWindow), DocumentName, Item);
}

TARNAVEL_PLUGIN_API void CreateFullReport(void *DocumentWindow, const char *DocumentName, int32_t Item,
                                          TReportOutput *Output, unsigned char *)
{
    textprobe::writeSection(static_cast<QWidget *>(DocumentWindow), DocumentName, Item, Output);
}

} // extern "C"
