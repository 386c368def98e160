/* The plug-in interface of Tarnavel.
 *
 * An analysis plug-in is a shared library (<name>.so) in the program's folder,
 * the folder of the tarnavel executable (never the current folder). This header
 * is all a plug-in needs; plugins/example/ holds a complete one.
 *
 * How the program uses a plug-in
 *
 *   Start: the program loads every *.so of its folder, in file-name order,
 *   with dlopen(RTLD_NOW | RTLD_LOCAL); so any library lying there runs its
 *   load-time code once. It keeps those that export both GetPlugInInfo and
 *   GetItemsInfo, for the whole run, and frees the others at once. A library
 *   that fails to load (say, for a missing dependency) is skipped; the reason
 *   goes to the log (category "tarnavel.plugins").
 *   Items: item n of a plug-in (1 to GetPlugInInfo()) becomes a command in the
 *   menu "Расчет" and a button on the plug-in tool bar, with the item's caption,
 *   shortcut and picture. The items of all plug-ins are numbered on in load
 *   order. A negative count, or more than 1000 items, makes the program show
 *   "Ошибка загрузки модулей" and stop loading further libraries.
 *   Running: the commands are enabled while a document is open. Choosing one
 *   calls MainProc of its plug-in with the active document window. A plug-in
 *   without MainProc gets the message "Ошибка исполнения функции <caption>".
 *   Full report: items with InFullReport == 1 are listed in the full-report
 *   dialog; when the user builds the report, CreateFullReport writes each
 *   ticked item's part of one HTML page, which the print preview then shows.
 *   Exit: the program frees the plug-ins (dlclose) in load order. Everything a
 *   plug-in made (windows, timers, Qt objects) must be gone by then; objects
 *   made during MainProc are best destroyed before it returns.
 *
 * All calls come on the program's user-interface thread; MainProc may show
 * modal windows of its own and returns when the item is done.
 *
 * Text crossing this interface is UTF-8 (captions, document names, failure
 * reasons), except the lines of the full report, which are Windows-1251 as the
 * report file is.
 *
 * A minimal plug-in (C++; the interface itself is plain C):
 *
 *     #define TARNAVEL_PLUGIN_BUILD
 *     #include "plugin_api.h"
 *
 *     static const char icon[] = "<svg xmlns='http://www.w3.org/2000/svg' "
 *                                "viewBox='0 0 16 16'><circle cx='8' cy='8' r='6'/></svg>";
 *     extern "C" TARNAVEL_PLUGIN_API const TItemIcon ItemIcn1 = {
 *         sizeof icon - 1, reinterpret_cast<const unsigned char *>(icon)};
 *
 *     extern "C" {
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
 *     }
 *
 * Building: define TARNAVEL_PLUGIN_BUILD before including this header, compile
 * with -fPIC -fvisibility=hidden, link as a shared library without the "lib"
 * prefix, against the same Qt 6 libraries as the program when the plug-in uses
 * Qt (the document window and its editor are the program's Qt objects):
 *
 *     add_library(myplugin MODULE myplugin.cpp)
 *     set_target_properties(myplugin PROPERTIES PREFIX "")
 *     target_link_libraries(myplugin PRIVATE Qt6::Widgets)
 *
 * and place myplugin.so beside the tarnavel executable.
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
 * the program hands it (zeroed); the program copies what it keeps.
 *
 * Caption      UTF-8 text, owned by the plug-in, valid while it is loaded
 *              (NULL reads as empty). The menu, the button's hint and the
 *              status line show it up to its first "{" (so "Анализ{1}" and
 *              "Анализ{1" show "Анализ"); the full-report dialog shows it
 *              whole. "&" is shown as itself.
 * ShortCut     0 for none; otherwise only the low 16 bits count: a Windows
 *              virtual-key code in the low byte plus the modifier bits below.
 *              Known keys: 0x41-0x5A letters A-Z, 0x30-0x39 digits,
 *              0x70-0x87 F1-F24, 0x25-0x28 Left/Up/Right/Down, 0x21 PgUp,
 *              0x22 PgDn, 0x23 End, 0x24 Home, 0x2D Insert, 0x2E Delete,
 *              0x0D Enter, 0x1B Esc, 0x20 Space, 0x09 Tab, 0x08 Backspace,
 *              0x60-0x69 and 0x6A, 0x6B, 0x6D-0x6F the numeric pad, 0xBA-0xC0 and
 *              0xDB-0xDE the punctuation keys of a US layout. Any other code
 *              gives no shortcut. 115 (0x73) is F4; 0x4046 is Ctrl+F.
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
 * the first item) of this type: Size bytes of PNG or SVG at Data, which the
 * program scales to 16 x 16 keeping the proportions (a 16 x 16 or square
 * picture looks best). Declare it with extern "C" and TARNAVEL_PLUGIN_API, as
 * in the example above: a const object without "extern" would not be exported.
 * An item without a picture, or whose bytes are no picture or larger than
 * 1 MB, gets a neutral grey tile. */
typedef struct TItemIcon
{
    uint32_t Size;
    const unsigned char *Data;
} TItemIcon;

/* The open full report, lent to CreateFullReport for the call only: keep no
 * pointer to it afterwards. Pass Context as the first argument of both calls.
 *
 * WriteLine   appends one line (Windows-1251 bytes ending in a zero byte, no
 *             line end: the program adds CR LF). Call it as often as needed;
 *             the lines land in the page in call order, after the page's
 *             heading. A NULL line writes an empty line.
 * Fail        tells the program that the plug-in could not write its part;
 *             the reason (UTF-8, may be NULL) goes to the program's log. The
 *             program then shows "Ошибка создания отчета", asks no later item
 *             and shows no preview. Lines written after Fail are dropped. */
typedef struct TReportOutput
{
    void *Context;
    void (*WriteLine)(void *Context, const char *Line);
    void (*Fail)(void *Context, const char *Reason);
} TReportOutput;

/* The number of items the plug-in offers (0 to 1000). Must give the same
 * count at every call during a run: the program asks again whenever it maps
 * an item back to its plug-in. Required. A plug-in with 0 items stays loaded
 * and offers nothing. */
TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void);

/* Fills *Info for item n (1 to the count). The program asks several times for
 * the same item while loading: fill the same values every time. Required. */
TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t Item, TItemsInfo *Info);

/* Runs item n against the active document window (a QWidget *, whose child
 * QTextEdit named "Editor" holds the text) and its document name (the file's
 * full path, or "Документ<number>" for a document never saved; owned by the
 * program, valid during the call). Returns when the item is done. */
TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *DocumentName, int32_t Item);

/* Optional, for items offered in the full report: writes item n's part of the
 * report (HTML lines: the page's <html><body> and heading come before them,
 * </body></html> after them) through *Output, for the active document window
 * and its name (as for MainProc). Flag points at a byte of the program's that
 * it neither sets nor reads; a plug-in may ignore it. A plug-in without this
 * export adds nothing to the page, silently. */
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
