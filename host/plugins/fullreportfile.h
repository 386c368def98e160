// FullReportFile: the file of the full report while it is written. The
// heading, the plug-ins' lines (through the output record the plug-in
// interface lends them) and the end go into one Windows-1251 file with CR LF
// line ends. Knows nothing of windows.
#pragma once

#include "plugin_api.h"

#include <QByteArray>
#include <QFile>
#include <QString>

class FullReportFile
{
public:
    // The heading's lines for a document, its name HTML-escaped; characters
    // Windows-1251 lacks are written as character references.
    static QByteArray heading(const QString &documentName);

    explicit FullReportFile(const QString &path);
    ~FullReportFile(); // closes the file; removing it is the caller's

    FullReportFile(const FullReportFile &) = delete;
    FullReportFile &operator=(const FullReportFile &) = delete;

    // Creates or overwrites the file and writes the heading.
    bool open(const QString &documentName);
    // Lent to one plug-in (`author`, the library's file name) for one
    // CreateFullReport call: its lines land in the file in call order; its
    // Fail marks the report failed.
    TReportOutput *output(const QString &author);
    // Writes the end and closes the file.
    bool finish();

    bool failed() const { return m_failed; }
    // Why the report failed, for the user: the file that could not be
    // written and the system's reason, or the plug-in that failed.
    QString reason() const { return m_reason; }
    // What a failing plug-in gave as its reason (its own words), for the log;
    // empty when the file failed.
    QString plugInReason() const { return m_plugInReason; }

private:
    bool write(const QByteArray &bytes);
    void fileFailed();
    static void writeLine(void *context, const char *line);
    static void fail(void *context, const char *reason);

    QFile m_file;
    TReportOutput m_output;
    bool m_failed = false;
    QString m_reason;
    QString m_author; // the plug-in writing now
    QString m_plugInReason;
};
