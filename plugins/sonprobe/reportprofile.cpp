/*
 * Converts an analysed word's Windows-1251 texts and flags the values that reach
 * SignificanceThreshold; table, chart and copied text are then formatted from the resulting
 * profile. The ranking is taken over as it stands, not sorted here, and the chart's legend depends
 * on it.
 */
#include "reportprofile.h"

#include "fonosemword.h"
#include "wordentry.h"

#include <QLocale>

namespace sonprobe {

ReportProfile ReportProfile::from(const TFonoSemWord &word)
{
    ReportProfile profile;
    profile.word = pluginkit::fromCp1251(word.Word);
    profile.stress = word.Stress;
    for (int i = 0; i < ScaleCount; ++i)
        profile.entries.append({pluginkit::fromCp1251(word.Poles[i]), word.Values[i],
                                word.Values[i] >= SignificanceThreshold});
    return profile;
}

QString ReportProfile::markedWord() const
{
    QString marked = word;
    // The combining mark must follow its letter: position 2, counted from 1, is also the index
    // just after the second letter. Position 0 or one past the end leaves the word unmarked.
    if (stress > 0 && stress <= marked.size())
        marked.insert(stress, QChar(0x0301));
    return marked;
}

int ReportProfile::significantCount() const
{
    int count = 0;
    for (const ReportEntry &e : entries)
        count += e.significant ? 1 : 0;
    return count;
}

QString formatValue(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

QString shortValue(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString legendText(const ReportProfile &profile, int row)
{
    const ReportEntry &e = profile.entries.at(row);
    return shortValue(e.value) + QLatin1Char(' ') + e.pole;
}

chart::Data chartData(const ReportProfile &profile)
{
    chart::Data data;
    data.title = profile.markedWord();
    data.origin = SignificanceThreshold;
    // Points run from weakest to strongest, legend rows the other way. With three significant
    // entries, point 0 is entry 2 and row 0 is entry 0.
    for (qsizetype i = profile.entries.size() - 1; i >= 0; --i) {
        const ReportEntry &e = profile.entries[i];
        if (e.significant)
            data.points.append({e.pole, e.value});
    }
    // Legend row k names entry k: the strongest first.
    for (int k = 0; k < data.points.size(); ++k)
        data.legend.append(legendText(profile, k));
    return data;
}

QString tableText(const ReportProfile &profile)
{
    QString text;
    for (const ReportEntry &e : profile.entries)
        text += e.pole + QLatin1Char('\t') + formatValue(e.value) + QStringLiteral("\n");
    return text;
}

} // namespace sonprobe
