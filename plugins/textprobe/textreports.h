// The text analyses as documents: HTML in the reports' style (the section the
// full report takes, and whole pages with the chart picture for saving and
// printing) and CSV for spreadsheets.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace textprobe {

struct SoundsReport;
struct ProfileReport;

// A section's HTML lines: a heading, the picture (when `picturePath` is not
// empty), the table with the rows that stand out in red (the sounds below
// their norm in blue); the profile adds its carrier words.
QStringList soundsSection(const SoundsReport &report, const QString &picturePath = {});
QStringList profileSection(const ProfileReport &report, const QString &picturePath = {});

// A page around a section: Windows-1251 (declared), lines ending in CR LF.
QByteArray htmlPage(const QStringList &section);

// CSV, UTF-8 with a byte-order mark, in the user's locale: numbers with its
// decimal separator, fields separated by commas, or by semicolons where the
// decimal separator is a comma. A header line, then one line per sound
// (code, count, frequency, norm, z).
QByteArray soundsCsv(const SoundsReport &report);
// The 25 poles with their values and significance (none without leading
// sounds), an empty line, the leading sounds (sound, excess in percentage
// points), then after another empty line the carrier words (pole, word,
// value, occurrences).
QByteArray profileCsv(const ProfileReport &report);

// The line that names the leading sounds, strongest excess first, with their
// excess in percentage points ("Ведущие звуки: л +2,1; м +1,4"), or says that
// no sound occurs more often than its norm. Empty for a text without sounds.
QString leadingText(const ProfileReport &report);

// A number with `decimals` places in the user's locale.
QString localNumber(double value, int decimals);

} // namespace textprobe
