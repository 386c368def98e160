/* The program's office, offered to the plug-ins it loads.
 *
 * The program keeps one LibreOffice for the whole run (Word documents, and
 * .docx and .odt besides, go through it). A plug-in that needs the office
 * too (the word plug-in's Word report) uses that same process instead of
 * starting a second one: the program publishes the table below as the
 * application object's dynamic property TARNAVEL_OFFICE_SERVICE_PROPERTY,
 * holding the table's address as a quintptr:
 *
 *     const QVariant v = qApp->property(TARNAVEL_OFFICE_SERVICE_PROPERTY);
 *     const auto *office = reinterpret_cast<const TOfficeService *>(v.value<quintptr>());
 *
 * A plug-in checks Size and Version before it calls anything. Where the
 * property is missing (the command-line tool, tests, another host), the
 * plug-in works with an office of its own. The office bridge
 * (shared/officebridge.h) does all of this itself: a plug-in linking it only
 * calls the bridge.
 *
 * All calls come on the program's user-interface thread, as the plug-in's
 * MainProc does. A call that waits for the office calls Wait about every
 * 50 ms with the milliseconds since it began (and once more with -1 when it
 * ends); Wait returning 0 cancels the call. Text is UTF-8; a message the
 * service returns is malloc()ed and the caller free()s it. The table stays
 * valid until the program ends.
 */
#ifndef TARNAVEL_OFFICE_SERVICE_H
#define TARNAVEL_OFFICE_SERVICE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TARNAVEL_OFFICE_SERVICE_PROPERTY "tarnavel.officeService"
#define TARNAVEL_OFFICE_SERVICE_VERSION 1

/* What a call came to (office::Status). */
enum
{
    TARNAVEL_OFFICE_OK = 0,
    TARNAVEL_OFFICE_UNAVAILABLE = 1, /* no office can be used */
    TARNAVEL_OFFICE_FAILED = 2,      /* the office could not convert, or it ended */
    TARNAVEL_OFFICE_CANCELLED = 3,
    TARNAVEL_OFFICE_TIMED_OUT = 4
};

/* The formats of Convert (office::Format). */
enum
{
    TARNAVEL_OFFICE_RTF = 2,
    TARNAVEL_OFFICE_WORD = 3, /* Word 97-2003, .doc */
    TARNAVEL_OFFICE_DOCX = 4,
    TARNAVEL_OFFICE_ODT = 5
};

/* The office's state (State). */
enum
{
    TARNAVEL_OFFICE_NONE = 0,
    TARNAVEL_OFFICE_STARTING = 1,
    TARNAVEL_OFFICE_READY = 2
};

typedef int32_t (*TOfficeWait)(void *context, int64_t elapsedMs);

typedef struct TOfficeService
{
    uint32_t Size;    /* sizeof(TOfficeService) of the program */
    uint32_t Version; /* TARNAVEL_OFFICE_SERVICE_VERSION */

    /* Makes the office ready, starting it when none runs. Not OK: *Cause (may
     * be NULL) gets the reason in words for the user. */
    int32_t (*Connect)(TOfficeWait wait, void *context, char **cause);

    /* Converts the file Source into Target in Format. Not OK: *Error gets the
     * reason in words for the user. */
    int32_t (*Convert)(const char *source, const char *target, int32_t format, TOfficeWait wait,
                       void *context, char **error);

    /* Starts the office in the background at low priority when an office is
     * installed and none runs; returns at once. */
    void (*WarmUp)(void);

    /* TARNAVEL_OFFICE_NONE, _STARTING or _READY, looked at without waiting. */
    int32_t (*State)(void);

    /* The office's process id while it runs, else 0. */
    int64_t (*ProcessId)(void);
} TOfficeService;

#ifdef __cplusplus
}
#endif

#endif
