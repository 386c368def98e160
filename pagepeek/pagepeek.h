/* pagepeek: the print preview of Tarnavel's reports.
 *
 * Shows an HTML page (the word report, the full report) in a modal print
 * preview with zoom, page navigation, page set-up and printing to a printer or
 * a PDF file, and returns when the user closes it. The page is read as
 * Windows-1251 text, as the reports are written; pictures are found by
 * absolute path or beside the page (by name as written or percent-encoded),
 * and SVG pictures are drawn as drawings at the printer's resolution. Its
 * print button asks for the printer and the number of copies, not for a page
 * range. The page margins
 * are those of the program's settings ("LeftMargin", ... in centimetres),
 * never closer to the paper's edge than the printer can print.
 */
#ifndef PAGEPEEK_H
#define PAGEPEEK_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PAGEPEEK_BUILD)
#define PAGEPEEK_API __attribute__((visibility("default")))
#else
#define PAGEPEEK_API
#endif

/* Shows the page at Path (UTF-8 file name) and returns when the preview is
 * closed. Returns 1 when the page was shown, 0 when it could not be read. Needs
 * a running QApplication in the calling process. */
PAGEPEEK_API int CreatePreview(const char *Path);

typedef int (*TCreatePreview)(const char *);

#ifdef __cplusplus
}
#endif

#endif /* PAGEPEEK_H */
