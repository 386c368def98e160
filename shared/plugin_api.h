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

/* ==== Overlays: marks over a document's text ===========================
 *
 * A plug-in may mark words of a document the way the spell check underlines
 * them: an overlay that is never part of the document, so it is never saved,
 * never copied to the clipboard and never printed. Marks of several overlays
 * and the spell underlines show together.
 *
 * The program hands the plug-in its overlay service once, right after loading
 * it and before any other call, through the optional export
 * SetOverlayService; the pointer stays valid while the plug-in is loaded. A
 * plug-in without that export gets no service.
 *
 * An overlay is a layer of one document window. The plug-in says how to mark
 * one paragraph (MarkParagraph); the program asks it for every paragraph of the
 * document in idle time, in slices of a few milliseconds, the paragraphs in
 * view first, keeps the marks, moves them with the text while the user types,
 * and asks again for each paragraph an edit touched. So a layer follows the
 * text by itself; MarkParagraph must be quick (say, a cached value per word).
 * Closing the document window removes its layers without calling them again.
 * A plug-in removes its own layers before it is freed (a static object's
 * destructor will do): at exit the program frees the plug-ins while document
 * windows may still be open, and a layer calls into the plug-in's code.
 *
 *     static int32_t markLongWords(void *, const uint16_t *text, int32_t length,
 *                                  TOverlaySpan *spans, int32_t capacity);
 *     static const TOverlayStyle styles[] = {{0x40ffd700, 0}};
 *     TOverlayLayer layer = {context, 1, styles, markLongWords, NULL};
 *     int32_t id = service->AddLayer(window, &layer);
 *     ...
 *     service->RemoveLayer(window, id);
 *
 * All calls, both ways, come on the program's user-interface thread.
 */

/* One mark in a paragraph: Start and Length in UTF-16 code units of the
 * paragraph's text, Style an index into the layer's styles. */
typedef struct TOverlaySpan
{
    int32_t Start;
    int32_t Length;
    int32_t Style;
} TOverlaySpan;

/* How a mark looks. Colours are 0xAARRGGBB; an alpha of 0 leaves that part
 * out. Background fills behind the text; Underline draws a wavy line. */
typedef struct TOverlayStyle
{
    uint32_t Background;
    uint32_t Underline;
} TOverlayStyle;

/* A layer as the plug-in describes it. The program copies the record and the
 * styles; Context is passed back to both callbacks.
 *
 * MarkParagraph  writes the marks of one paragraph (Text, Length UTF-16 code
 *                units, no line end) into Spans, at most Capacity of them, and
 *                returns how many it has. When that is more than Capacity the
 *                program calls again with room enough. Marks outside the text
 *                or with an unknown style are dropped.
 * Changed        may be NULL; told after the program marked paragraphs, so a
 *                plug-in can update what it shows from the marks
 *                (ForEachMark). */
typedef struct TOverlayLayer
{
    void *Context;
    int32_t StyleCount;
    const TOverlayStyle *Styles;
    int32_t (*MarkParagraph)(void *Context, const uint16_t *Text, int32_t Length, TOverlaySpan *Spans,
                             int32_t Capacity);
    void (*Changed)(void *Context);
} TOverlayLayer;

/* A mark as ForEachMark gives it: its place in the document (UTF-16 code units
 * from the start of the text, paragraph ends counting one) and its text. */
typedef void (*TOverlayVisit)(void *Context, int32_t Position, const uint16_t *Text, int32_t Length,
                              int32_t Style);

/* The program's overlay service. Size is sizeof(TOverlayService) of the
 * program; a later program may add fields at the end.
 *
 * AddLayer     adds a layer to a document window (as MainProc gets it);
 *              returns its id (> 0), or 0 when the window has no editor.
 * RemoveLayer  removes the layer and its marks at once.
 * Remark       forgets the layer's marks and marks the document again (what
 *              the layer marks has changed).
 * IsComplete   1 when every paragraph carries the layer's present marks.
 * ForEachMark  calls Visit for every mark of the layer, in document order. */
typedef struct TOverlayService
{
    uint32_t Size;
    int32_t (*AddLayer)(void *DocumentWindow, const TOverlayLayer *Layer);
    void (*RemoveLayer)(void *DocumentWindow, int32_t Layer);
    void (*Remark)(void *DocumentWindow, int32_t Layer);
    int32_t (*IsComplete)(void *DocumentWindow, int32_t Layer);
    void (*ForEachMark)(void *DocumentWindow, int32_t Layer, TOverlayVisit Visit, void *Context);
} TOverlayService;

/* Optional: receives the overlay service (see above). */
TARNAVEL_PLUGIN_API void SetOverlayService(const TOverlayService *Service);
typedef void (*TSetOverlayService)(const TOverlayService *);

/* ==== end of overlays ================================================== */

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(TItemsInfo) == 16, "TItemsInfo: caption pointer, shortcut, full-report flag");
static_assert(offsetof(TItemsInfo, ShortCut) == 8 && offsetof(TItemsInfo, InFullReport) == 12,
              "TItemsInfo keeps its field order");
static_assert(sizeof(TItemIcon) == 16, "TItemIcon: size, then the data pointer");
#endif

#endif /* TARNAVEL_PLUGIN_API_H */
