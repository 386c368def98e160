// The item run from the program's side: MainProc with a document window, the
// word dialog, the stress dialog and the report, driven through their buttons.
#define TARNAVEL_PLUGIN_BUILD
#include "plugin_api.h"
#include "qtestmain.h"

#include "chartwidget.h"
#include "domprofile.h"
#include "getworddialog.h"
#include "layoutcheck.h"
#include "libraries.h"
#include "normfreqlink.h"
#include "reporttable.h"
#include "reportwindow.h"
#include "stressdialog.h"
#include "stressview.h"
#include "uitesthelpers.h"
#include "wordentry.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace sonprobe;

// A const object at namespace scope has internal linkage by default, so the extern is needed to
// reach the icon, and the C linkage has to match its definition or the link fails.
extern "C" const TItemIcon ItemIcn1;

namespace {

// Searches the whole tree below w, not just its direct children. Callers use the result without a
// null check, so each name has to match the objectName of a widget of type T in the dialog that is
// open at that step.
template <typename T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Steps that close the report and then the word dialog.
ModalDriver::Step closeWith(const char *className, const char *button)
{
    // The lambda keeps only the pointer to the button's name, so the text must outlive the script;
    // string literals do.
    return {className, [button](QWidget *w) { clickLater(child<QAbstractButton>(w, button)); }};
}

// These are the class names with their namespace, used both to say which window a step is for and
// to compare with script.seen. Renaming or moving a dialog class means changing them here, since
// the compiler can't notice the mismatch.
const char *const WordDialog = "sonprobe::TfmGetWord";
const char *const StressDialog = "sonprobe::TfmSetUdarenie";
const char *const Report = "sonprobe::TfmReport";

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without it. Because the Q_OBJECT class sits in a
// .cpp file, the .moc file must be included at the end.
class WordFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void exportsDescribeOneItem();
    void selectedWordGoesStraightToItsReport();
    void stressMovesRightAndBack();
    void markSitsOverTheStressedLetter_data();
    void markSitsOverTheStressedLetter();
    void stressStaysInView_data();
    void stressStaysInView();
    void scrollArrowMovesALetter();
    void longWordScrolls();
    void dialogsFitTheirText();
    void twoWordsAreRefused();
    void wordsAsWritersGiveThem_data();
    void wordsAsWritersGiveThem();
    void missingLibraryShowsOnlyItsMessage_data();
    void missingLibraryShowsOnlyItsMessage();
};

void WordFlowTest::exportsDescribeOneItem()
{
    QCOMPARE(GetPlugInInfo(), 1);
    // Item numbers 2 and 0 must give the same description as 1, so an out-of-range number still
    // gets a filled structure.
    for (int item : {1, 2, 0}) {
        // Zeroed afresh on each pass, so a caption or shortcut left from the pass before can't
        // satisfy the checks.
        TItemsInfo info{};
        GetItemsInfo(item, &info);
        QCOMPARE(QString::fromUtf8(info.Caption), QStringLiteral("Фоносемантика слова"));
        QCOMPARE(info.ShortCut, 115);
        QCOMPARE(info.InFullReport, 0);
    }
    // The length comes from Size, so the icon's data need not end in a zero byte.
    const QByteArray svg(reinterpret_cast<const char *>(ItemIcn1.Data), int(ItemIcn1.Size));
    QVERIFY(svg.startsWith("<svg"));
    QImage picture;
    // Qt reads SVG images through its image format plugin, so this also fails where that plugin is
    // not installed.
    QVERIFY(picture.loadFromData(svg, "SVG"));
}

void WordFlowTest::selectedWordGoesStraightToItsReport()
{
    // The selection runs from 4 up to but not including 7: "Мой " takes positions 0 to 3, and дом
    // takes 4, 5 and 6.
    FakeDocument document(QStringLiteral("Мой дом стоит"), 4, 7);
    MessageRecorder messages;
    QStringList entry, rows, reds, caption;
    // The script has to exist before MainProc is called, because the dialogs open and close inside
    // that call. The steps only collect what they see in the locals above, which are compared
    // after MainProc has returned.
    ModalDriver script({
        {WordDialog,
         [&](QWidget *w) {
             entry << child<QLineEdit>(w, "Edit1")->text();
             clickLater(child<QPushButton>(w, "btNext"));
         }},
        {Report,
         [&](QWidget *w) {
             auto *report = qobject_cast<TfmReport *>(w);
             // A failed QVERIFY returns from this lambda only, not from the test; here it keeps
             // the lines below from using a null report.
             QVERIFY(report);
             caption << report->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabText(0);
             const auto *table = report->findChild<ReportTable *>();
             for (int i = 0; i < table->NameLabels().size(); ++i) {
                 // Names and values are two parallel lists, so index i must mean the same row in
                 // both.
                 rows << table->NameLabels()[i]->text() + QLatin1Char(' ') +
                             table->ValueLabels()[i]->text();
                 // The red is read from the label's palette, so a label coloured by a style sheet
                 // instead would not be counted here.
                 if (table->NameLabels()[i]->palette().color(QPalette::WindowText) ==
                     QColor(Qt::red))
                     reds << table->NameLabels()[i]->text();
             }
             clickLater(child<QPushButton>(w, "btOk"));
         }},
        closeWith(WordDialog, "btCancel"),
    });
    MainProc(&document, "Документ1", 1);

    // The word dialog comes back once the report is closed, ready for another word. That is why
    // the script ends by cancelling it: only then does MainProc return.
    QCOMPARE(script.seen, (QStringList{WordDialog, Report, WordDialog}));
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(entry, QStringList{"ДОМ"});
    // The tab names the word with the stress mark over its stressed vowel.
    QCOMPARE(caption, QStringList{"ДО\u0301М"});
    // The worked profile of ДОМ stressed on О, in rank order; red down to the
    // last value at or above 3.4.
    QStringList expected, expectedRed;
    for (const auto &[pole, value] : kDomProfile) {
        // Formatted with the default locale and two decimals, so the expected decimal sign follows
        // the locale in which the test runs.
        expected << QString::fromStdString(pole) + QLatin1Char(' ') +
                        QLocale().toString(std::stod(value), 'f', 2);
        // The limit is applied to the value before it is rounded for display: 3.396 would be shown
        // as 3.40 and still not be red.
        if (std::stod(value) >= 3.4)
            expectedRed << QString::fromStdString(pole);
    }
    QCOMPARE(rows, expected);
    QCOMPARE(reds, expectedRed);
    // Names the last red row outright, so the check does not rest on the profile table alone.
    QCOMPARE(reds.last(), QStringLiteral("Активный"));
    QVERIFY(messages.messages.isEmpty());
}

void WordFlowTest::stressMovesRightAndBack()
{
    FakeDocument document(QString(), 0, 0);
    QList<int> positions;
    QList<qreal> marks;
    ModalDriver script({
        {WordDialog,
         [&](QWidget *w) {
             child<QLineEdit>(w, "Edit1")->setText(QStringLiteral("мама"));
             clickLater(child<QPushButton>(w, "btNext"));
         }},
        {StressDialog,
         [&](QWidget *w) {
             auto *stress = qobject_cast<TfmSetUdarenie *>(w);
             QVERIFY(stress);
             // Takes the position and the middle of the mark together, so entry i of both lists
             // describes the same moment.
             auto record = [&] {
                 positions << stress->StressPos();
                 marks << stress->paintBox()->geometryNow().mark.center().x();
             };
             record();
             for (const char *button : {"btRight", "btRight", "btLeft"}) {
                 child<QPushButton>(w, button)->click();
                 record();
             }
             clickLater(child<QPushButton>(w, "btNext"));
         }},
        closeWith(Report, "btOk"),
        closeWith(WordDialog, "btCancel"),
    });
    MainProc(&document, "Документ1", 1);

    QCOMPARE(script.seen, (QStringList{WordDialog, StressDialog, Report, WordDialog}));
    QVERIFY(script.unexpected.isEmpty());
    // Letters are counted from 1, so мама has its vowels at 2 and 4. The dialog opens at 2, the
    // first step right goes to 4, the second finds no further vowel and stays, and the step left
    // returns to 2. This check also comes before marks is indexed, as it fails unless all four
    // records were made.
    QCOMPARE(positions, (QList<int>{2, 4, 4, 2}));
    QVERIFY(marks[1] > marks[0] + 20);
    QCOMPARE(marks[2], marks[1]);
    QCOMPARE(marks[3], marks[0]);
}

// The stroke's middle lies over the stressed letter as the font draws it, in
// words whose letters differ much in width.
void WordFlowTest::markSitsOverTheStressedLetter_data()
{
    QTest::addColumn<QString>("word");
    // Counted from 1, as StressPos counts: the И of ШЩИТ is 3.
    QTest::addColumn<int>("position");
    QTest::newRow("narrow i after wide Ш, Щ") << QStringLiteral("ШЩИТ") << 3;
    QTest::newRow("last of many narrow letters") << QStringLiteral("ИЛЛИЛИЯ") << 7;
    QTest::newRow("after a wide Ж") << QStringLiteral("ЖЖЖЖИ") << 5;
    QTest::newRow("first letter") << QStringLiteral("ОТЛИЧНЫЙ") << 1;
}

void WordFlowTest::markSitsOverTheStressedLetter()
{
    QFETCH(QString, word);
    QFETCH(int, position);
    // The geometry is worked out by a free function, so this test needs no dialog on the screen.
    const StressGeometry g = stressGeometry(stressFont(), word, position, 249, 0);
    QVERIFY(!g.scrolls);
    const QFontMetricsF fm(stressFont());
    // The text before the letter gives its left edge and the text up to and including it gives the
    // right one: for ШЩИТ and 3 these are the widths of ШЩ and ШЩИ. Measuring whole prefixes keeps
    // any kerning between letters, which a sum of single letter widths would lose.
    const qreal letterLeft = g.textTopLeft.x() + fm.horizontalAdvance(word.left(position - 1));
    const qreal letterRight = g.textTopLeft.x() + fm.horizontalAdvance(word.left(position));
    const qreal middle = g.mark.center().x();
    QVERIFY2(qAbs(middle - (letterLeft + letterRight) / 2) < 1.0,
             qPrintable(QStringLiteral("mark at %1, letter %2..%3")
                            .arg(middle)
                            .arg(letterLeft)
                            .arg(letterRight)));
    // A rising stroke at the top of the text line.
    QCOMPARE(g.mark.p1().y(), g.textTopLeft.y());
    // The y axis points down, so an end 5 higher and 7 further right makes the stroke rise to the
    // right.
    QCOMPARE(g.mark.p2().y(), g.textTopLeft.y() - 5);
    QCOMPARE(g.mark.dx(), 7.0);
}

void WordFlowTest::longWordScrolls()
{
    TfmSetUdarenie dialog;
    // setWord takes the word as cp1251 bytes, not as a QString. The hex escapes keep those bytes
    // independent of the encoding of the source file.
    dialog.setWord("\xf7\xe5\xeb\xee\xe2\xe5\xea\xee\xed\xe5\xed\xe0\xe2\xe8\xf1\xf2\xed\xe8\xf7"
                   "\xe5\xf1\xf2\xe2\xee",
                   2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    StressView *view = dialog.paintBox();
    // Visibility settles only as events are handled, so this waits for the bar instead of testing
    // it once; the geometry below is read after that.
    QTRY_VERIFY(view->scrollBar()->isVisible());
    const StressGeometry start = view->geometryNow();
    QVERIFY(start.scrolls);
    QCOMPARE(start.textTopLeft.x(), 0.0);
    view->scrollBar()->setValue(100);
    const StressGeometry end = view->geometryNow();
    // At 100 the word's end meets the box's right edge; the mark moves with it.
    QVERIFY(qAbs(end.textTopLeft.x() + end.textWidth - view->width()) <= 0.5);
    QCOMPARE(end.mark.x1() - start.mark.x1(), end.textTopLeft.x() - start.textTopLeft.x());
    // The scroll bar stays below the text.
    QFontMetricsF fm(stressFont());
    // The text's top plus the ascent is the baseline, and the bar may not begin above it.
    QVERIFY(view->scrollBar()->geometry().top() >= end.textTopLeft.y() + fm.ascent());
}

// The stressed letter stays in view as the stress moves along a long word,
// by the buttons or the arrow keys, whichever control has the focus.
void WordFlowTest::stressStaysInView_data()
{
    // The object name of the control that gets the focus; it must keep it while the stress moves,
    // whether by keys or by direct calls.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("keys");
    QTest::newRow("buttons") << "btNext" << false;
    QTest::newRow("keys, focus on Далее") << "btNext" << true;
    QTest::newRow("keys, focus on the scroll bar") << "ScrollBar1" << true;
}

void WordFlowTest::stressStaysInView()
{
    QFETCH(QString, focus);
    QFETCH(bool, keys);
    TfmSetUdarenie dialog;
    const std::string word = pluginkit::toCp1251(QStringLiteral("человеконенавистничество"));
    dialog.setWord(word, 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    StressView *view = dialog.paintBox();
    QTRY_VERIFY(view->scrollBar()->isVisible());
    auto *focused = dialog.findChild<QWidget *>(focus);
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    // Both ends of the stroke have to lie within the box, not just its middle.
    const auto inView = [view](const StressGeometry &g) {
        return g.mark.x1() >= 0 && g.mark.x2() <= view->width();
    };
    QList<int> positions{dialog.StressPos()};
    // The word has ten vowels and the stress starts on the first, so nine steps reach the last
    // one. The other three check that it stops there.
    for (int step = 0; step < 12; ++step) {
        if (keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        else
            dialog.btRightClick();
        positions << dialog.StressPos();
        QVERIFY2(inView(view->geometryNow()), qPrintable(QString::number(dialog.StressPos())));
    }
    // Every vowel in turn, up to the last.
    QCOMPARE(positions.mid(0, 10), (QList<int>{2, 4, 6, 8, 10, 12, 14, 18, 20, 24}));
    QCOMPARE(positions.last(), 24);
    // The last vowel, 24, is also the last letter, so showing it takes the view to the end of the
    // bar's range.
    QCOMPARE(view->scrollBar()->value(), 100);
    // Twelve steps again where nine are enough, so the stop at the first vowel is tried as well.
    for (int step = 0; step < 12; ++step) {
        if (keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        else
            dialog.btLeftClick();
        QVERIFY(inView(view->geometryNow()));
    }
    QCOMPARE(dialog.StressPos(), 2);
    // Back at the word's start, within a letter.
    QVERIFY(view->scrollBar()->value() < view->scrollBar()->singleStep());
    // Push buttons in Qt can pass the focus to a neighbour on an arrow key; here the focus has to
    // stay where it was put.
    QVERIFY(focused->hasFocus());
    // Tab still moves the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!focused->hasFocus());
}

// One click on the scroll bar's arrow moves the word by about one letter.
void WordFlowTest::scrollArrowMovesALetter()
{
    TfmSetUdarenie dialog;
    const QString word = QStringLiteral("человеконенавистничество");
    dialog.setWord(pluginkit::toCp1251(word), 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    StressView *view = dialog.paintBox();
    QTRY_VERIFY(view->scrollBar()->isVisible());
    const qreal before = view->geometryNow().textTopLeft.x();
    // Triggers the same action as a click on the arrow, without having to know where the style
    // draws it.
    view->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The text's x falls as the view scrolls right, so the old value minus the new one is
    // positive.
    const qreal moved = before - view->geometryNow().textTopLeft.x();
    // The average width of a letter, measured in capitals. Single letters differ in width and the
    // bar moves in whole numbers, hence the wide margin of 0.6 to 1.4 letters.
    const qreal letter = QFontMetricsF(stressFont()).horizontalAdvance(word.toUpper()) / word.size();
    QVERIFY2(moved > letter * 0.6 && moved < letter * 1.4,
             qPrintable(QStringLiteral("%1 for a letter of %2").arg(moved).arg(letter)));
}

void WordFlowTest::dialogsFitTheirText()
{
    NormFreqLink link;
    TfmGetWord words;
    words.setWord(QStringLiteral("дом"));
    words.show();
    QVERIFY(QTest::qWaitForWindowExposed(&words));
    // These are lower limits, so a dialog may be larger than this but not smaller.
    QVERIFY(words.width() >= 226 && words.height() >= 128);
    checkLayout(&words);

    TfmSetUdarenie stress;
    stress.setWord("\xec\xe0\xec\xe0", 2);
    stress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stress));
    QVERIFY(stress.width() >= 351 && stress.height() >= 116);
    checkLayout(&stress);
}

void WordFlowTest::twoWordsAreRefused()
{
    FakeDocument document(QStringLiteral("дом кот"), 0, 7);
    MessageRecorder messages;
    QString selected;
    ModalDriver script({
        {WordDialog,
         [&](QWidget *w) {
             auto *dialog = qobject_cast<TfmGetWord *>(w);
             // Called directly and not through clickLater, so that the refusal is already over
             // when the next line reads the selection.
             dialog->btNextClick();
             selected = dialog->edit()->selectedText();
             clickLater(child<QPushButton>(w, "btCancel"));
         }},
    });
    MainProc(&document, "Документ1", 1);

    // The word dialog is the only one seen: a refused word leads to neither the stress dialog nor
    // the report.
    QCOMPARE(script.seen, QStringList{WordDialog});
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(
        messages.messages[0].text,
        QStringLiteral("Слово не принадлежит русскому языку, или содержит недопустимые символы"));
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.messages[0].icon, QMessageBox::Critical);
    // The refused text stays in the box, selected as a whole, so typing replaces it.
    QCOMPARE(selected, QStringLiteral("ДОМ КОТ"));
}

void WordFlowTest::wordsAsWritersGiveThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>(
        "stressShown");                 // where the stress dialog opens; 0: no dialog, -1: refused
    QTest::addColumn<QString>("title"); // the report's tab and chart
    // The stress falls on letter 2, and the report writes the letter as Е with a mark, not as Ё.
    QTest::newRow("ё is the stress")
        << QStringLiteral("тёплая") << 2 << QStringLiteral("ТЕ\u0301ПЛАЯ");
    // With a single vowel there is nothing to choose, so the stress dialog is skipped and the
    // report follows at once.
    QTest::newRow("ё in a word of one vowel")
        << QStringLiteral("ЁЖ") << 0 << QStringLiteral("Е\u0301Ж");
    // The combining mark follows its vowel and is not counted as a letter: п, о, к, о puts the
    // stress at 4.
    QTest::newRow("a stress mark")
        << QStringLiteral("поко\u0301й") << 4 << QStringLiteral("ПОКО\u0301Й");
    // The mark gives 2, where ё alone would have given 4.
    QTest::newRow("a mark outweighs ё")
        << QStringLiteral("ве\u0301дёт") << 2 << QStringLiteral("ВЕ\u0301ДЕТ");
    QTest::newRow("blank and comma after it")
        << QStringLiteral("дом, ") << 0 << QStringLiteral("ДО\u0301М");
    // мама brings no stress of its own, so the dialog opens on its first vowel, 2.
    QTest::newRow("quotes and a full stop")
        << QStringLiteral(" «мама».") << 2 << QStringLiteral("МА\u0301МА");
    // Word processors keep optional breaks inside words; they are no letters.
    QTest::newRow("a soft hyphen inside")
        << QStringLiteral("при\u00ADвет") << 3 << QStringLiteral("ПРИ\u0301ВЕТ");
    QTest::newRow("a zero-width space inside")
        << QStringLiteral("до\u200Bм") << 0 << QStringLiteral("ДО\u0301М");
    // ё does not rescue the word; the title is left empty because no report is reached in the
    // refused rows.
    QTest::newRow("ъ is refused") << QStringLiteral("объём") << -1 << QString();
    QTest::newRow("a hyphen inside is refused") << QStringLiteral("кто-то") << -1 << QString();
    QTest::newRow("a mark on a consonant is refused")
        << QStringLiteral("дом\u0301") << -1 << QString();
    QTest::newRow("punctuation alone is refused") << QStringLiteral("…") << -1 << QString();
}

// The word dialog takes words as they are selected or typed: blanks and
// punctuation around them dropped, ё and a stress mark as the stress, which
// the stress dialog opens with and the report shows.
void WordFlowTest::wordsAsWritersGiveThem()
{
    QFETCH(QString, typed);
    QFETCH(int, stressShown);
    QFETCH(QString, title);
    FakeDocument document(QString(), 0, 0);
    MessageRecorder messages;
    QList<int> shown;
    QStringList titles;
    // The list of steps depends on the row. The lambdas hold references to the locals of this
    // function, which stay alive until MainProc is done.
    QList<ModalDriver::Step> steps{{WordDialog, [&](QWidget *w) {
                                        child<QLineEdit>(w, "Edit1")->setText(typed);
                                        // A refused word leaves the dialog open, so this step
                                        // makes the attempt directly and then cancels the dialog
                                        // itself.
                                        if (stressShown < 0) {
                                            qobject_cast<TfmGetWord *>(w)->btNextClick();
                                            clickLater(child<QPushButton>(w, "btCancel"));
                                        } else {
                                            clickLater(child<QPushButton>(w, "btNext"));
                                        }
                                    }}};
    // Only a positive value expects the stress dialog; with 0 the report comes right after the
    // word dialog.
    if (stressShown > 0)
        steps.append({StressDialog, [&](QWidget *w) {
                          shown << qobject_cast<TfmSetUdarenie *>(w)->StressPos();
                          clickLater(child<QPushButton>(w, "btNext"));
                      }});
    if (stressShown >= 0) {
        steps.append({Report, [&](QWidget *w) {
                          auto *report = qobject_cast<TfmReport *>(w);
                          titles << report->findChild<QTabWidget *>(QStringLiteral("PageControl1"))
                                        ->tabText(0)
                                 << report->chart()->data().title;
                          clickLater(child<QPushButton>(w, "btOk"));
                      }});
        steps.append(closeWith(WordDialog, "btCancel"));
    }
    ModalDriver script(steps);
    MainProc(&document, "Документ1", 1);

    QVERIFY(script.unexpected.isEmpty());
    if (stressShown < 0) {
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text,
                 QStringLiteral(
                     "Слово не принадлежит русскому языку, или содержит недопустимые символы"));
        return;
    }
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(shown, stressShown ? QList<int>{stressShown} : QList<int>{});
    // The title is expected twice, once from the tab and once from the chart, so the two can't
    // drift apart.
    QCOMPARE(titles, (QStringList{title, title}));
}

void WordFlowTest::missingLibraryShowsOnlyItsMessage_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("logged"); // the reason, for whoever reads the log
    // The pattern is anchored at both ends but leaves the middle open, since that part of the text
    // comes from the system's loader.
    QTest::newRow("no such file") << QStringLiteral("no-such-phonostat")
                                  << "^cannot load no-such-phonostat.so: .*No such file or directory$";
    // This library can be loaded, so the failure comes only when the function is looked up in it.
    QTest::newRow("a library without GetNormFreq") << QStringLiteral("cfgvault")
                                                   << "^cfgvault.so lacks GetNormFreq$";
}

void WordFlowTest::missingLibraryShowsOnlyItsMessage()
{
    QFETCH(QString, library);
    QFETCH(QString, logged);
    // Makes the bare name phonostat stand for the library of this row; it has to be set before
    // MainProc tries to load it.
    pluginkit::setBareName(QStringLiteral("phonostat"), library);
    FakeDocument document(QStringLiteral("дом"), 0, 3);
    MessageRecorder messages;
    // A script with no steps, so that a dialog opening in spite of the missing library is noticed
    // in the last check.
    ModalDriver script;
    // Must be set before the warning is given. It also acts as a check: Qt Test fails the test if
    // no matching warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    MainProc(&document, "Документ1", 1);
    // Cleared before the first check, because a failed QCOMPARE returns at once and the substitute
    // name would then stay in force for whatever runs next.
    pluginkit::setBareName(QStringLiteral("phonostat"), QString());

    QCOMPARE(messages.messages.size(), 1);
    // The user is told the usual library name, not the name of the substitute, which appears only
    // in the log.
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Ошибка загрузки библиотеки \"phonostat.so\""));
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
    // Lets events still waiting be handled first, so that a dialog due to open late would show up
    // in the script.
    QCoreApplication::processEvents();
    QVERIFY(script.seen.isEmpty() && script.unexpected.isEmpty());
}

TARNAVEL_TEST_MAIN(WordFlowTest)
#include "tst_wordflow.moc"
