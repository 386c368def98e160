// Settings the store cannot write (a read-only folder, a full disk) do not
// stop the program: it goes on with what it could read, the safety copies are
// still offered, and the user hears of it once per run, not once per setting.
#pragma once

#include <QString>

class QWidget;

class TSettingsWarning
{
public:
    enum class Moment
    {
        Start, // reading the settings at start, which writes the missing ones
        Exit,  // storing the placement and the recent files
    };

    // Starts a step of writes: only writes refused from now on are its own.
    void begin();
    // Says so when a write of the step was refused and nothing was said yet
    // in this run; true when it did.
    bool check(QWidget *parent, Moment moment);

    // The message: the designed text, and below it, when the store gives a
    // reason, that reason and what it means for the run, with the settings
    // file's path when known.
    static QString text(Moment moment);
    static QString details(Moment moment, int errorNumber, const QString &file);

private:
    int m_before = 0;
    bool m_warned = false;
};
