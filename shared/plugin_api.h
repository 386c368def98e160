/* The plug-in interface of Tarnavel.
 *
 * An analysis plug-in is a shared library (<name>.so) in the program's folder,
 * the folder of the tarnavel executable. At start the program loads every *.so
 * there and keeps those that export both GetPlugInInfo and GetItemsInfo, for
 * the whole run. Every item a plug-in offers becomes a command in the menu
 * "Расчет" and a button on the plug-in tool bar; running the command calls the
 * plug-in's MainProc with the active document window.
 *
 * All calls come on the program's user-interface thread; MainProc may show
 * modal windows of its own and returns when the item is done.
 *
 * Text crossing this interface is UTF-8 (captions, document names), except the
 * lines of the full report, which are Windows-1251 as the report file is.
 *
 * A minimal plug-in (see plugins/example/ for a complete one):
 *
 *     #define TARNAVEL_PLUGIN_BUILD
 *     #include "plugin_api.h"
 *
 *     TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void) { return 1; }
 *     TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t n, TItemsInfo *info)
 *     {
 *         info->Caption = "Мой анализ";
 *         info->ShortCut = 0x70 | TARNAVEL_SHORTCUT_CTRL;    // Ctrl+F1
 *         info->InFullReport = 0;
 *     }
 *     TARNAVEL_PLUGIN_API void MainProc(void *window, const char *name, int32_t n)
 *     {
 *         // window is the document window, a QWidget *; its editor is
 *         // static_cast<QWidget *>(window)->findChild<QTextEdit *>("Editor").
 *     }
 *
 * Build it with -fvisibility=hidden against the same Qt 6 libraries as the
 * program (when it uses Qt at all), and place the .so beside the program.
 */
#ifndef TARNAVEL_PLUGIN_API_H
#define TARNAVEL_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TARNAVEL_PLUGIN_BUILD)
#define TARNAVEL_PLUGIN_API __attribute__((visibility("default")))
#else
#define TARNAVEL_PLUGIN_API
#endif

/* What a plug-in tells about one of its items. The plug-in fills the record
 * the program hands it; the program copies what it keeps.
 *
 * Caption      UTF-8 text, owned by the plug-in, valid while it is loaded.
 *              The menu shows it up to its first "{" (so "Анализ{1}" shows
 *              "Анализ"); the full-report dialog shows it whole.
 * ShortCut     0 for none; otherwise a Windows virtual-key code in the low
 *              byte (0x41-0x5A letters, 0x30-0x39 digits, 0x70-0x87 F1-F24,
 *              ...) plus the modifier bits below. 115 (0x73) is F4.
 * InFullReport 1 to offer the item in the full report (then the plug-in
 *              exports CreateFullReport); any other value does not offer it.
 *
 * The program asks for the same item several times while loading: fill the
 * same values every time. */
typedef struct TItemsInfo
{
    const char *Caption;
    int32_t ShortCut;
    int32_t InFullReport;
} TItemsInfo;

#define TARNAVEL_SHORTCUT_SHIFT 0x2000
#define TARNAVEL_SHORTCUT_CTRL 0x4000
#define TARNAVEL_SHORTCUT_ALT 0x8000

/* The picture of item n is an exported data symbol "ItemIcn<n>" (ItemIcn1 for
 * the first item) of this type: PNG or SVG bytes, which the program scales to
 * 16 x 16. An item without one gets a neutral picture. */
typedef struct TItemIcon
{
    uint32_t Size;
    const unsigned char *Data;
} TItemIcon;

/* The open full report, lent to CreateFullReport for the call.
 *
 * WriteLine   appends one line (Windows-1251 bytes, no line end: the program
 *             adds CR LF). Call it as often as needed.
 * Fail        tells the program that the plug-in could not write its part;
 *             the reason (UTF-8, may be NULL) goes to the program's log. The
 *             program then stops the report with its error message and asks
 *             no later item. */
typedef struct TReportOutput
{
    void *Context;
    void (*WriteLine)(void *Context, const char *Line);
    void (*Fail)(void *Context, const char *Reason);
} TReportOutput;

/* The number of items the plug-in offers (0 or more). Must give the same
 * count at every call during a run. Required. */
TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void);

/* Fills *Info for item n (1 to the count). Required. */
TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t Item, TItemsInfo *Info);

/* Runs item n against the active document window (a QWidget *, whose child
 * QTextEdit named "Editor" holds the text) and its document name (the file's
 * full path, or "Документ<number>" for a document never saved; owned by the
 * program, valid during the call). Returns when the item is done. */
TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *DocumentName, int32_t Item);

/* Optional, for items offered in the full report: writes item n's part of the
 * report (HTML lines between the report's heading and its end) through
 * *Output. Flag points at a byte of the program's that it neither sets nor
 * reads; a plug-in may ignore it. */
TARNAVEL_PLUGIN_API void CreateFullReport(void *DocumentWindow, const char *DocumentName, int32_t Item,
                                          TReportOutput *Output, unsigned char *Flag);

/* Types of the exports, for the program's dlsym() look-ups. */
typedef int32_t (*TGetPlugInInfo)(void);
typedef void (*TGetItemsInfo)(int32_t, TItemsInfo *);
typedef void (*TMainProc)(void *, const char *, int32_t);
typedef void (*TCreateFullReport)(void *, const char *, int32_t, TReportOutput *, unsigned char *);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(TItemsInfo) == 16, "TItemsInfo: caption pointer, shortcut, full-report flag");
static_assert(offsetof(TItemsInfo, ShortCut) == 8 && offsetof(TItemsInfo, InFullReport) == 12,
              "TItemsInfo keeps its field order");
static_assert(sizeof(TItemIcon) == 16, "TItemIcon: size, then the data pointer");
#endif

#endif /* TARNAVEL_PLUGIN_API_H */
