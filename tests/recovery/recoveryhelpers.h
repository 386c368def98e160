// Small helpers of the recovery tests: safety copies made by hand, and the
// text of a copy or a window.
#pragma once

#include "recovery/autosavejournal.h"
#include "rtfcodec.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

// Writes `text` as an RTF document to `path`.
inline bool writeRtf(const QString &path, const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray bytes = rtf::write(document);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The plain text of an RTF file; a null string when it cannot be read.
inline QString readRtf(const QString &path)
{
    QFile file(path);
    QTextDocument document;
    if (!file.open(QIODevice::ReadOnly) || !rtf::read(file.readAll(), &document))
        return QString();
    return document.toPlainText();
}

// The state folder's journal files.
inline QStringList journalFiles(const QString &folder)
{
    return QDir(folder).entryList({"autosave-*.json"}, QDir::Files, QDir::Name);
}

// A process that is not running: this process's id with another start time,
// as when the system has handed a dead program's id on.
inline ProcessId deadProcess(quint64 started = 1)
{
    ProcessId id = ProcessId::current();
    id.started = started;
    return id;
}
