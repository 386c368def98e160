// The word profile as the report shows and writes it: the word, the 25 poles
// with their values in rank order, and the texts made of them (values in the
// user's locale, the chart's points and legend, the table as text).
#pragma once

#include "chartdata.h"

#include <QList>
#include <QString>

namespace sonprobe {

class TFonoSemWord;

struct ReportEntry
{
    QString pole;
    double value = 0.0;
    bool significant = false; // at or above SignificanceThreshold
};

struct ReportProfile
{
    QString word;
    int stress = 0;             // the stressed position in word (from 1), 0 for none
    QList<ReportEntry> entries; // strongest first

    static ReportProfile from(const TFonoSemWord &word);
    // The word with a stress mark (U+0301) over its stressed vowel, as the
    // report's tab and chart name it.
    QString markedWord() const;
    // The number of significant entries; they are the first ones.
    int significantCount() const;
};

// A value with two decimals and the user's decimal separator ("4,50").
QString formatValue(double value);
// A value in its shortest form, up to 15 digits ("4,5", "4").
QString shortValue(double value);

// The text of legend row `row` (0-based): entry `row`'s value in its shortest
// form, a blank and its pole, so the rows run strongest first.
QString legendText(const ReportProfile &profile, int row);

// The chart of the report: the significant entries from the weakest (point 0,
// the lowest bar) to the strongest, the legend from the strongest down, the
// value axis from the significance threshold, the word with its stress mark as
// the title.
chart::Data chartData(const ReportProfile &profile);

// The 25 rows as tab-separated text, "pole<TAB>value" per line, for
// spreadsheets.
QString tableText(const ReportProfile &profile);

} // namespace sonprobe
