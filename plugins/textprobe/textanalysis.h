// The two analyses of a document's text, as the windows, the saved reports and
// the full report show them: the text comes from the document window's editor
// (its selection when there is one, else the whole text), phonostat.so is
// loaded by name for the run and freed after it.
#pragma once

#include "reportprofile.h"
#include "soundmakeup.h"

#include <QList>
#include <QString>

class QWidget;

namespace textprobe {

// The text an item works on.
struct DocumentText
{
    QString text;           // as the editor holds it (U+2029 between paragraphs)
    bool selection = false; // the selection rather than the whole text
};
DocumentText documentText(QWidget *documentWindow);

// What the reports name the text by: the document's file name (or its
// "Документ<n>"), and whether a selection of it was analysed.
struct TextSource
{
    QString document;
    bool selection = false;
    // "Документ1" or "Документ1 (выделенный фрагмент)".
    QString caption() const;
};
TextSource sourceOf(const QString &documentName, bool selection);

struct SoundsReport
{
    TextSource source;
    SoundMakeup makeup;
};

struct CarrierWord
{
    QString word; // lower case, with U+0301 after the stressed vowel
    double value = 0.0;
    quint32 occurrences = 0;
};
struct CarrierGroup
{
    QString pole;
    double value = 0.0; // the text's value on the pole
    QList<CarrierWord> words;
};

// A leading sound: one the text uses more often than ordinary speech.
struct LeadingEntry
{
    QString sound;       // "л'"
    double excess = 0.0; // its frequency minus its norm, in percentage points
};

struct ProfileReport
{
    TextSource source;
    quint64 letters = 0;         // the text's sounds; 0: the text has none
    QList<LeadingEntry> leading; // strongest excess first; empty: no sound above its norm
    sonprobe::ReportProfile
        profile; // profile.word: the document's caption; no entries without leading sounds
    QList<CarrierGroup> carriers; // one per significant pole, strongest first

    bool hasValues() const { return !leading.isEmpty(); }
};

// Up to this many carrier words per pole.
constexpr int CarrierLimit = 10;

// The analyses. False with the reason in *error when phonostat.so cannot be
// loaded or lacks an export (the caller shows the message).
bool analyseSounds(const DocumentText &text, const QString &documentName, SoundsReport *report,
                   QString *error);
bool analyseProfile(const DocumentText &text, const QString &documentName, ProfileReport *report,
                    QString *error);

// A sound code for display ("т'").
QString codeText(const std::string &code);

} // namespace textprobe
