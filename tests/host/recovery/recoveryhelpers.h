// Small helpers of the recovery tests: safety copies made by hand, and the
// text of a copy or a window.
#pragma once

#include "recovery/autosave.h"
#include "recovery/autosavejournal.h"
#include "rtfcodec.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <memory>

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

// A program that wrote copies and then died: its journal in `folder` lists
// each (document name, text) as the copy of window 1, 2, ..., with the
// document's file as it is now. Returns the copies' paths.
inline QStringList deadProgram(const QString &folder,
                               const QList<std::pair<QString, QString>> &documents,
                               bool modified = true)
{
    QStringList paths;
    AutoSaveJournal dead(folder, AutoSaveJournal::newInstanceName());
    if (!dead.prepare())
        return paths;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int number = 0;
    for (const auto &[name, text] : documents) {
        const QString path = dead.copyPath(++number);
        if (!writeRtf(path, text))
            return {};
        dead.record(reinterpret_cast<const void *>(quintptr(number)),
                    SafetyCopy{path, name, !name.contains('/'), modified,
                               now.addSecs(number - int(documents.size())), {},
                               autosave::fileStamp(name)});
        paths << path;
    }
    return paths;
}
