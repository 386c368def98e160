/*
 * Bridges the document window and the text engine: it fetches the text to work on and fills report
 * structures that can be shown without further calls to the library. documentText supplies the
 * text, and analyseSounds or analyseProfile consumes it. Both check the library first and return
 * false with *error set before writing to *report. The profile run then goes from sounds to
 * leading sounds to poles, and only with values present does it tally words to find the carriers
 * of the significant poles.
 */
#include "textanalysis.h"

#include "fonosemword.h"
#include "libraries.h"
#include "normfreqlink.h"
#include "phonotables.h"
#include "textprofile.h"
#include "wordentry.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace textprobe {
namespace {

QString withStress(const std::string &word, int stress)
{
    QString text = pluginkit::fromCp1251(word);
    // The position counts from 1, so as an index it falls just after the vowel: "мама" with stress
    // 2 gets the mark behind its first "а". Stress 0 or a position past the end leaves the word
    // unmarked.
    if (stress > 0 && stress <= text.size())
        text.insert(stress, QChar(StressMark));
    return text;
}

sonprobe::ReportProfile reportProfile(const TextProfile &profile, const QString &title)
{
    sonprobe::ReportProfile report;
    report.word = title;
    for (int i = 0; i < ScaleCount; ++i)
        report.entries.append({pluginkit::fromCp1251(sonprobe::PoleNames[profile.Poles[i]]),
                               profile.Values[i],
                               profile.Values[i] >= sonprobe::SignificanceThreshold});
    return report;
}

} // namespace

DocumentText documentText(QWidget *documentWindow)
{
    DocumentText text;
    const auto *editor =
        documentWindow ? documentWindow->findChild<QTextEdit *>(QStringLiteral("Editor")) : nullptr;
    if (!editor)
        return text;
    const QTextCursor cursor = editor->textCursor();
    text.selection = cursor.hasSelection();
    // Qt separates paragraphs with U+2029 in selectedText but with a newline in toPlainText, so
    // code that splits the text meets both.
    text.text = text.selection ? cursor.selectedText() : editor->toPlainText();
    return text;
}

QString TextSource::caption() const
{
    return selection ? document + QStringLiteral(" (выделенный фрагмент)") : document;
}

TextSource sourceOf(const QString &documentName, bool selection)
{
    const QString name = QFileInfo(documentName).fileName();
    // A name ending in a slash has an empty fileName, and the full name is then kept so that the
    // caption is not blank.
    return {name.isEmpty() ? documentName : name, selection};
}

QString codeText(const std::string &code)
{
    return pluginkit::fromCp1251(code);
}

bool analyseSounds(const DocumentText &text, const QString &documentName, SoundsReport *report,
                   QString *error)
{
    const cli::Phonostat library;
    const std::string problem = library.problem();
    if (!problem.empty()) {
        *error = QString::fromStdString(problem);
        return false;
    }
    // One conversion of the whole text; the exports read its lines as views.
    const auto lines = linetext::LineText::fromUtf16(
        reinterpret_cast<const char16_t *>(text.text.utf16()), size_t(text.text.size()));
    report->source = sourceOf(documentName, text.selection);
    report->makeup = soundMakeup(library, *lines);
    return true;
}

bool analyseProfile(const DocumentText &text, const QString &documentName, ProfileReport *report,
                    QString *error)
{
    const cli::Phonostat library;
    const sonprobe::NormFreqLink link(
        pluginkit::bareName(QStringLiteral("phonostat")).toStdString());
    std::string problem = library.problem();
    if (problem.empty() && !link.ok())
        problem = link.error();
    if (!problem.empty()) {
        *error = QString::fromStdString(problem);
        return false;
    }
    const std::u16string_view chars(reinterpret_cast<const char16_t *>(text.text.utf16()),
                                    size_t(text.text.size()));
    // The profile gets lines without stress marks, while the tally below reads the original
    // characters, because it needs the marks to place the stress.
    const TextProfile profile = profileOf(library, *unmarkedLines(chars), 2);
    report->source = sourceOf(documentName, text.selection);
    report->letters = profile.Sounds;
    // A report may be reused, so the old lists and profile are cleared before the early return for
    // a text without values.
    report->leading.clear();
    report->carriers.clear();
    report->profile = sonprobe::ReportProfile{report->source.caption(), 0, {}};
    for (const LeadingSound &sound : profile.Leading)
        report->leading.append({codeText(sound.Code), sound.Weight * 100});
    if (!profile.hasValues())
        return true;
    report->profile = reportProfile(profile, report->source.caption());
    WordTally words;
    words.addUtf16(chars);
    // The index keeps pointers to the keys inside words, so words must stay alive as long as it is
    // queried.
    const CarrierIndex index(words);
    // Values run from the strongest down, so the first one below the threshold ends the loop.
    // Entry i of the report was built from the same rank i, which lets its pole name be reused.
    for (int i = 0; i < ScaleCount && profile.Values[i] >= sonprobe::SignificanceThreshold; ++i) {
        CarrierGroup group{report->profile.entries[i].pole, profile.Values[i], {}};
        for (const Carrier &c : index.carriersOf(profile.Poles[i], CarrierLimit))
            group.words.append({withStress(c.Word, c.Stress), c.Value, c.Occurrences});
        report->carriers.append(group);
    }
    return true;
}

} // namespace textprobe
