// What the file tests share: a main window over the fixture store, the open
// and save dialogs answered by the test, and small file helpers.
#pragma once

#include "testhelpers.h"
#include "teststore.h"

#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"

#include <QFile>
#include <QString>

// Answers the open and save dialogs with the queued file names and filter
// indices; counts how often each was shown.
struct FileAnswers
{
    QString openName;
    QString saveName;
    int saveFilter = 1;
    int opened = 0;
    int saved = 0;

    dialogs::Handlers handlers()
    {
        dialogs::Handlers h;
        h.openFile = [this](QWidget *, FileDialogState &state) {
            ++opened;
            state.setFileName(openName);
            return !openName.isEmpty();
        };
        h.saveFile = [this](QWidget *, FileDialogState &state) {
            ++saved;
            state.setFileName(saveName);
            state.setFilterIndex(saveFilter);
            return !saveName.isEmpty();
        };
        return h;
    }
};

// Opens a file by the File Open command, its dialog answered with `name`.
inline TfmTavEditor *openWithDialog(TfmTavMain &main, const QString &name)
{
    FileAnswers answers;
    answers.openName = name;
    DialogHandlers handlers(answers.handlers());
    return main.fileCommands()->FileOpen();
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline QString editorText(TfmTavEditor *window)
{
    return window->Editor()->toPlainText();
}
