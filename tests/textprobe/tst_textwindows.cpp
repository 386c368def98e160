// The text plug-in's analyses and windows: the sound make-up equals what
// `tarnavel-cli text` reports for the same file, a selection is analysed
// instead of the whole text, the windows colour and sort their tables and say
// so when a text has no sounds, the exports write their files, the full-report
// sections, and the print preview.
#include "fullreport.h"
#include "libraries.h"
#include "profilewindow.h"
#include "prompts.h"
#include "qtestmain.h"
#include "soundswindow.h"
#include "textreports.h"

#include "normfreqlink.h"
#include "normtext.h"

#include "chartwidget.h"
#include "cp1251.h"
#include "roundtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <dlfcn.h>

using namespace textprobe;

namespace {

// Soft, light prose: л', м', и stand out, and the profile has significant
// poles ("Хороший" first).
const QString Paragraphs = QStringLiteral(
    "Милая, нежная, ласковая ночь. Лиловые лилии, лилейные ивы, милые мили полей, и лунный свет "
    "льётся на ели.\n"
    "Вы слышите мой голос, он льётся, как мёд, и наполняет вас любовью, лёгкостью и миром. Вам "
    "мило, легко и ясно.\n"
    "Лелейте эти минуты: Лиля и Эля идут меж лилий, и лес ласково шелестит им вслед.");

// Everyday prose whose leading sounds balance out: no scale reaches 3.4.
const QString Neutral =
    QStringLiteral("Тихий вечер опускается на город. Ты слышишь мой голос и погружаешься глубже, "
                   "глубже, в приятный покой.\n"
                   "Ты сидишь у окна и смотришь на сад. Милая, нежная, ласковая ночь.");

// A document window as the program hands it to a plug-in: an editor named
// "Editor" inside it.
struct Document
{
    // The editor is a child of the window, so the window's destructor deletes it and the raw
    // pointer needs no delete. The text goes in as plain text, which makes each '\n' a paragraph
    // break in the editor.
    explicit Document(const QString &text)
    {
        editor = new QTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        editor->setPlainText(text);
    }
    // textCursor() hands out a copy, so the change only shows once setTextCursor puts it back. The
    // first setPosition moves anchor and position together, the second drags the position alone.
    // Equal arguments, such as 0 and 0, therefore leave no selection. A paragraph break takes one
    // position: in "Мы брат\nья", 3 to 10 covers "брат", the break and "ья".
    void select(int from, int to)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    QWidget window;
    QTextEdit *editor;
};

// Runs the analysis on a bare string, without a window. A failed analysis ends the whole test
// program through qFatal, because the QtTest check macros return from a void function and cannot
// be used in one that returns a report. Callers may thus take the report as complete.
SoundsReport soundsOf(const QString &text, bool selection = false)
{
    SoundsReport report;
    QString error;
    if (!analyseSounds({text, selection}, QStringLiteral("/home/u/текст.rtf"), &report, &error))
        qFatal("%s", qPrintable(error));
    return report;
}

// Counterpart of soundsOf for the profile, with the same qFatal on failure. The text always goes
// in as a whole document, never as a selection.
ProfileReport profileOf(const QString &text)
{
    ProfileReport report;
    QString error;
    if (!analyseProfile({text, false}, QStringLiteral("Документ1"), &report, &error))
        qFatal("%s", qPrintable(error));
    return report;
}

// What the full report receives.
struct Collected
{
    QStringList lines;
    QString failure;
    // The first member is the pointer that both callbacks get back as `self`. It holds the address
    // of this very object, so a copy of a Collected would still write into the original: make one
    // where it is used and pass only `&output`.
    TReportOutput output{this, &Collected::write, &Collected::fail};
    // Static, so that it fits a plain function pointer; the object comes back through `self`. The
    // lines arrive as windows-1251 bytes and are decoded here, so the tests can compare them with
    // ordinary QString literals.
    static void write(void *self, const char *line)
    {
        static_cast<Collected *>(self)->lines << QString::fromStdString(cp1251::decode(line));
    }
    // The reason is read as UTF-8, unlike the lines. A null reason is stored as "?", so that
    // `failure` is non-empty after any call and the tests can rely on isEmpty() to tell whether
    // one happened.
    static void fail(void *self, const char *reason)
    {
        static_cast<Collected *>(self)->failure = QString::fromUtf8(reason ? reason : "?");
    }
};

// Counts opening red font tags, not table rows: a row with two red cells adds 2. The match is on
// the exact lower-case text, so another spelling of the same colour would count as 0.
int redRows(const QString &html)
{
    return int(html.count(QStringLiteral("color=\"#ff0000\">")));
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot with the suffix _data fills
// the table for the slot of the same name, which then runs once for each row; the two names have
// to be kept in step.
class TextWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void soundsEqualTheCommandLine_data();
    void soundsEqualTheCommandLine();
    void selectionIsAnalysed_data();
    void selectionIsAnalysed();
    void soundsWindowColoursAndSorts();
    void textWithoutSounds();
    void textWithoutLeadingSounds();
    void leadingSoundsLine_data();
    void leadingSoundsLine();
    void profileWindowShowsCarriers();
    void windowReportAndCommandLineAgree();
    void exportsWriteTheirFiles();
    void fullReportSections();
    void printGoesToThePreview();
    void belowTheNormIsBlueEverywhere();
    void csvFollowsTheLocale_data();
    void csvFollowsTheLocale();
    void exportsFollowTheExtension_data();
    void exportsFollowTheExtension();
    void pictureBesideThePageIsAskedFor_data();
    void pictureBesideThePageIsAskedFor();
};

void TextWindowsTest::soundsEqualTheCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Мать") << QStringLiteral("Мать");
    QTest::newRow("paragraphs") << Paragraphs;
    // The break stands between т and ь. If it were dropped before the analysis, т would be
    // followed directly by ь and count as soft, so the plug-in and the tool have to treat the
    // break alike.
    QTest::newRow("softness stops at a line's end") << QStringLiteral("брат\nья");
    QTest::newRow("letters of another inventory") << QStringLiteral("їжак і Эхо");
}

// Totals, counts, frequencies, z values and the sounds that stand out, as the
// command-line tool prints them for the same text in a file.
void TextWindowsTest::soundsEqualTheCommandLine()
{
    QFETCH(QString, text);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("text.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the buffered bytes; the other process could otherwise read an empty or cut
    // file.
    file.close();
    QProcess cli;
    cli.start(QStringLiteral(TARNAVEL_CLI), {QStringLiteral("text"), file.fileName()});
    // False both when the tool cannot be started and when it runs longer than 30 seconds. The exit
    // code only means something after this has passed.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    const SoundsReport report = soundsOf(text);
    // The expected output is rebuilt line by line in the tool's order: the two totals, then one
    // tab-separated line per sound with code, count, frequency and z. The numbers are compared as
    // text, so rounding has to agree as well as value.
    QStringList ours{QStringLiteral("sounds\t%1").arg(report.makeup.Sounds),
                     QStringLiteral("vowels\t%1").arg(report.makeup.Vowels)};
    QStringList standing;
    for (const SoundLine &s : report.makeup.Rows) {
        ours << QStringLiteral("%1\t%2\t%3\t%4")
                    .arg(codeText(s.Code))
                    .arg(qint64(s.Count))
                    .arg(QString::fromStdString(roundtext::format(s.Frequency, 5)),
                         QString::fromStdString(roundtext::format(s.Z, 4)));
        // Only the sign of Stands is used: positive gives "л'+" style entries, negative gives "-",
        // and zero leaves the sound out of the list.
        if (s.Stands)
            standing << codeText(s.Code) +
                            (s.Stands > 0 ? QStringLiteral("+") : QStringLiteral("-"));
    }
    // The tool prints more after these lines, so only the head of its output is compared. If it
    // printed fewer lines, mid() would return a shorter list and the comparison would fail.
    QCOMPARE(lines.mid(0, ours.size()), ours);
    QStringList theirs;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("meanz\t"))) {
            // Field 1 is the sound and field 2 a signed number, of which just the sign is taken.
            // The result has the same form as `standing`, and since lists are compared in order,
            // the tool must also name the sounds in the order of the report's rows.
            const QStringList f = line.split('\t');
            theirs << f[1] + (f[2].startsWith('-') ? QStringLiteral("-") : QStringLiteral("+"));
        }
    QCOMPARE(standing, theirs);
}

void TextWindowsTest::selectionIsAnalysed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("analysed");
    // Here from equals to, so nothing is selected and the text is expected in full with the
    // selection flag off.
    QTest::newRow("no selection: the whole text")
        << QStringLiteral("Наш дом") << 0 << 0 << false << QStringLiteral("Наш дом");
    QTest::newRow("a word") << QStringLiteral("Наш дом") << 4 << 7 << true << QStringLiteral("дом");
    // The paragraph break of a selection keeps т hard, as a line's end does.
    QTest::newRow("across paragraphs")
        << QStringLiteral("Мы брат\nья") << 3 << 10 << true << QStringLiteral("брат\nья");
}

void TextWindowsTest::selectionIsAnalysed()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, selection);
    QFETCH(QString, analysed);
    Document document(text);
    // Selecting comes before documentText, which reads the state of the editor at the moment of
    // the call.
    document.select(from, to);
    const DocumentText taken = documentText(&document.window);
    QCOMPARE(taken.selection, selection);
    SoundsReport report;
    QString error;
    QVERIFY(analyseSounds(taken, QStringLiteral("Документ1"), &report, &error));
    // The expected counts come from the bare string, passed as if it were a whole text. That is
    // enough because only totals and counts are compared; the flag and the caption are checked on
    // `report` itself.
    const SoundsReport expected = soundsOf(analysed);
    QCOMPARE(report.makeup.Sounds, expected.makeup.Sounds);
    // Rows are matched by index, which relies on both reports listing the same sounds in the same
    // order.
    for (size_t i = 0; i < expected.makeup.Rows.size(); ++i)
        QCOMPARE(report.makeup.Rows[i].Count, expected.makeup.Rows[i].Count);
    // The title passed to the analysis is kept, and a selection adds a note in brackets behind it,
    // so the user can tell a fragment's figures from those of the whole text.
    QCOMPARE(report.source.caption(), selection ? QStringLiteral("Документ1 (выделенный фрагмент)")
                                                : QStringLiteral("Документ1"));
}

void TextWindowsTest::soundsWindowColoursAndSorts()
{
    const SoundsReport report = soundsOf(Paragraphs);
    TextSoundsWindow window(report);
    QCOMPARE(window.property("helpSection").toString(), QStringLiteral("text-sounds"));
    QTableWidget *table = window.table();
    QCOMPARE(table->rowCount(), int(report.makeup.Rows.size()));
    // This loop has to run before any sorting: only in the freshly filled table does row r belong
    // to Rows[r].
    for (int r = 0; r < table->rowCount(); ++r) {
        const SoundLine &s = report.makeup.Rows[size_t(r)];
        const QColor expected = s.Stands > 0 ? AboveNorm : s.Stands < 0 ? BelowNorm : QColor();
        // An item without a colour of its own returns a brush of style NoBrush, whose color() is
        // still a valid black. It is turned into an invalid QColor here, so that it equals the
        // expected value for a sound that does not stand out.
        const QBrush brush = table->item(r, 4)->foreground();
        QCOMPARE(brush.style() == Qt::NoBrush ? QColor() : brush.color(), expected);
    }
    // The order is checked on the number in Qt::UserRole and not on the cell's text, since as text
    // "10" would sort before "9". Equal neighbours are allowed, and 1e9 is just a start value
    // above any z expected here.
    table->sortByColumn(4, Qt::DescendingOrder);
    double last = 1e9;
    for (int r = 0; r < table->rowCount(); ++r) {
        const double z = table->item(r, 4)->data(Qt::UserRole).toDouble();
        QVERIFY(z <= last);
        last = z;
    }
    // Sorting by the first column has to bring the report's first sound back to the top after the
    // sort by z.
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 0)->text(), codeText(report.makeup.Rows.front().Code));
    // The chart: one bar per sound, the first sound on top, in its colour.
    const chart::Data &data = window.chart()->data();
    QCOMPARE(data.points.size(), qsizetype(report.makeup.Rows.size()));
    // The points are stored from the bottom bar to the top one, so the last point belongs to the
    // first row of the report.
    QCOMPARE(data.points.last().label, codeText(report.makeup.Rows.front().Code));
    QCOMPARE(data.origin, 0.0);
}

void TextWindowsTest::textWithoutSounds()
{
    // A text can hold letters and still have no sounds: ъ, ь and ё standing alone count for
    // nothing here, just as digits and dots do. Such a text is a valid report with a total of 0
    // and not an analysis error, or soundsOf would have ended the program.
    const SoundsReport sounds = soundsOf(QStringLiteral("123 ... ъ ь ё"));
    TextSoundsWindow soundsWindow(sounds);
    QVERIFY(soundsWindow.findChild<QLabel *>(QStringLiteral("NoSoundsLabel")));
    QVERIFY(!soundsWindow.findChild<QPushButton *>(QStringLiteral("btSaveChart"))->isEnabled());
    QVERIFY(soundsSection(sounds).join('\n').contains(QStringLiteral("В тексте нет звуков")));

    const ProfileReport profile = profileOf(QStringLiteral("123 ... ъ ь ё"));
    QCOMPARE(profile.letters, quint64(0));
    TextProfileWindow profileWindow(profile);
    QVERIFY(profileWindow.findChild<QLabel *>(QStringLiteral("NoSoundsLabel")));
    QVERIFY(!profileWindow.hasChart());
    QVERIFY(profileSection(profile).join('\n').contains(QStringLiteral("В тексте нет звуков")));
}

// Sounds, but none above its norm: no values, and the window, the report's
// section and the CSV say so.
void TextWindowsTest::textWithoutLeadingSounds()
{
    const sonprobe::NormFreqLink link;
    // The check comes before GetNormFreqProc is handed on, so a link that failed stops the test
    // here instead of letting the text be built from it.
    QVERIFY(link.ok());
    const ProfileReport report =
        profileOf(QString::fromStdString(normProportionedText(sonprobe::GetNormFreqProc)));
    // The text has 974 sounds, so the empty lists below come from the proportions of the sounds
    // and not from an empty text, which is the case textWithoutSounds covers.
    QCOMPARE(report.letters, quint64(974));
    QVERIFY(report.leading.isEmpty());
    QVERIFY(report.profile.entries.isEmpty());
    const QString message = QStringLiteral("Ни один звук не встречается чаще нормы");
    QCOMPARE(leadingText(report), message);
    TextProfileWindow window(report);
    const auto *note = window.findChild<QLabel *>(QStringLiteral("NoLeadingLabel"));
    QVERIFY(note);
    QCOMPARE(note->text(), message);
    QVERIFY(!window.hasChart());
    QVERIFY(!window.findChild<QLabel *>(QStringLiteral("lbLeading")));
    const QString section = profileSection(report).join('\n');
    QVERIFY(section.contains(message));
    QVERIFY(!section.contains(QStringLiteral("<table")));
    // mid(3) cuts off the three bytes of the UTF-8 byte order mark. Empty parts are kept, because
    // the blank line between the two tables is part of what is compared.
    const QStringList csv =
        QString::fromUtf8(profileCsv(report).mid(3)).split(QStringLiteral("\r\n"));
    // With no values the pole table is its heading alone, then come a blank line and the heading
    // of the leading sounds. The second heading field is quoted because it contains a comma
    // itself. The comma as separator holds for a default locale with a decimal point;
    // csvFollowsTheLocale shows the other case.
    QCOMPARE(csv.mid(0, 3),
             (QStringList{QStringLiteral("Полюс,Значение,Значимый"), QString(),
                          QStringLiteral("Ведущий звук,\"Превышение нормы, п. п.\"")}));
}

void TextWindowsTest::leadingSoundsLine_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("csvLines"); // the CSV follows the locale too
    // Paragraphs: 218 sounds; л' 22 of them, 10.092 % against a norm of 1.7 %,
    // so +8.392 points; then и (12.844 % against 5.6 %), л, м', ы, с, я, й, ю.
    QTest::newRow("decimal comma")
        << QStringLiteral("ru_RU")
        << QStringLiteral("Ведущие звуки: л' +8,4; и +7,2; л +3,0; м' +2,5; ы +1,9; с +1,8; "
                          "я +1,7; й +1,3; ю +0,8")
        << QStringLiteral("\r\nл';8,4\r\nи;7,2\r\n");
    // The order is by excess and not by frequency: и makes up 28 of the 218 sounds and л' only 22,
    // yet и gains 7.244 points and л' 8.392, so л' leads. The shown line parts the sounds with ";"
    // in both locales, while the CSV separator changes from ";" to "," along with the decimal
    // sign.
    QTest::newRow("decimal point")
        << QStringLiteral("en_US")
        << QStringLiteral("Ведущие звуки: л' +8.4; и +7.2; л +3.0; м' +2.5; ы +1.9; с +1.8; "
                          "я +1.7; й +1.3; ю +0.8")
        << QStringLiteral("\r\nл',8.4\r\nи,7.2\r\n");
}

// Above the chart and the table, the leading sounds, strongest excess first,
// in the user's decimal separator; the same line in the report's section and
// the sounds in the CSV.
void TextWindowsTest::leadingSoundsLine()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QFETCH(QString, csvLines);
    // Keeps the default locale so that it can be put back. Everything that formats numbers is done
    // between the two setDefault calls, and the checks wait until after the second: a failing
    // check returns at once and would leave the changed locale to the tests that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const ProfileReport report = profileOf(Paragraphs);
    TextProfileWindow window(report);
    const auto *label = window.findChild<QLabel *>(QStringLiteral("lbLeading"));
    // A missing label gives an empty string instead of a failed check at this point, so the locale
    // is still restored; the comparison with `line` then reports the fault.
    const QString shown = label ? label->text() : QString();
    const QString section = profileSection(report).join('\n');
    const QString csv = QString::fromUtf8(profileCsv(report));
    QLocale::setDefault(previous);
    QCOMPARE(shown, line);
    // The section is HTML, so the expected line is escaped in the same way before the search.
    QVERIFY(section.contains(line.toHtmlEscaped()));
    QVERIFY2(csv.contains(csvLines), qPrintable(csv));
}

void TextWindowsTest::profileWindowShowsCarriers()
{
    const ProfileReport report = profileOf(Paragraphs);
    TextProfileWindow window(report);
    QCOMPARE(window.property("helpSection").toString(), QStringLiteral("text-profile"));
    const int significant = report.profile.significantCount();
    QVERIFY(significant > 0);
    QCOMPARE(report.profile.entries[0].pole, QStringLiteral("Хороший"));
    // The chart shows the significant poles alone, and the carriers tree has one top item for each
    // of them. The loop below reads entries[i] and carriers[i] for the same i, so the entries must
    // list the significant poles first and the carriers must follow their order.
    QCOMPARE(window.chart()->data().points.size(), qsizetype(significant));
    QTreeWidget *tree = window.carriers();
    QCOMPARE(tree->topLevelItemCount(), significant);
    for (int i = 0; i < significant; ++i) {
        QTreeWidgetItem *pole = tree->topLevelItem(i);
        QCOMPARE(pole->text(0), report.profile.entries[i].pole);
        // A significant pole without a carrier word would be wrong as well as one with too many:
        // the limit is the same CarrierLimit that the command-line comparison passes to the tool.
        QVERIFY(pole->childCount() >= 1 && pole->childCount() <= CarrierLimit);
        // The strongest carrier first.
        for (int c = 1; c < report.carriers[i].words.size(); ++c)
            QVERIFY(report.carriers[i].words[c - 1].value >= report.carriers[i].words[c].value);
    }
    // Words are shown with their stress.
    QVERIFY(report.carriers.first().words.first().word.contains(QChar(0x0301)));

    // The third way to have no chart. Here no pole is significant, and the label is NoValuesLabel;
    // a text without a leading sound gets NoLeadingLabel and one without any sound NoSoundsLabel.
    const ProfileReport neutral = profileOf(Neutral);
    TextProfileWindow neutralWindow(neutral);
    QCOMPARE(neutral.profile.significantCount(), 0);
    QVERIFY(neutralWindow.findChild<QLabel *>(QStringLiteral("NoValuesLabel")));
    QCOMPARE(neutralWindow.carriers()->topLevelItemCount(), 0);
    QVERIFY(!neutralWindow.hasChart());
}

// One file: the window's values, leading sounds and carriers, the full
// report's section and `tarnavel-cli textprofile` say the same.
void TextWindowsTest::windowReportAndCommandLineAgree()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("text.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Paragraphs.toUtf8());
    file.close();
    QProcess cli;
    // The tool gets the window's own carrier limit, because otherwise the word lists could differ
    // in length though both are right.
    cli.start(QStringLiteral(TARNAVEL_CLI),
              {QStringLiteral("textprofile"), QStringLiteral("--format"), QStringLiteral("json"),
               QStringLiteral("--carriers"), QString::number(CarrierLimit), file.fileName()});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // Output that is not JSON gives an empty object here, not an error. The test then fails at the
    // next comparison, where a missing "sounds" reads as 0.
    const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();

    Document document(Paragraphs);
    const ProfileReport report = profileOf(Paragraphs);
    TextProfileWindow window(report);
    QCOMPARE(json[QStringLiteral("sounds")].toInteger(), qint64(report.letters));
    const QJsonArray leading = json[QStringLiteral("leading")].toArray();
    QCOMPARE(leading.size(), report.leading.size());
    for (int i = 0; i < leading.size(); ++i) {
        QCOMPARE(leading[i][QStringLiteral("sound")].toString(), report.leading[i].sound);
        // Compared after rounding to one decimal, the precision in which the leading sounds are
        // shown.
        QCOMPARE(QString::number(leading[i][QStringLiteral("excess")].toDouble(), 'f', 1),
                 QString::number(report.leading[i].excess, 'f', 1));
    }
    const QJsonArray profile = json[QStringLiteral("profile")].toArray();
    QCOMPARE(profile.size(), report.profile.entries.size());
    QString table;
    for (int i = 0; i < profile.size(); ++i) {
        const sonprobe::ReportEntry &e = report.profile.entries[i];
        QCOMPARE(profile[i][QStringLiteral("pole")].toString(), e.pole);
        QCOMPARE(profile[i][QStringLiteral("value")].toDouble(), e.value);
        // Rebuilds the window's table text: pole, tab, formatted value, and a line end after every
        // entry including the last.
        table += e.pole + QLatin1Char('\t') + sonprobe::formatValue(e.value) + QLatin1Char('\n');
    }
    QCOMPARE(window.tableText(), table);
    const QJsonArray carriers = json[QStringLiteral("carriers")].toArray();
    QCOMPARE(carriers.size(), report.carriers.size());
    for (int i = 0; i < carriers.size(); ++i) {
        const QJsonArray words = carriers[i][QStringLiteral("words")].toArray();
        QCOMPARE(words.size(), report.carriers[i].words.size());
        for (int w = 0; w < words.size(); ++w) {
            QString word = words[w][QStringLiteral("word")].toString();
            // The tool gives the plain word and a position, the report a word with the accent in
            // it. insert() puts the mark in front of that index, and the mark belongs to the
            // letter before it, so the position is the one just after the stressed vowel: 2 for
            // "ночь", with the accent on о.
            word.insert(words[w][QStringLiteral("stress")].toInt(), QChar(0x0301));
            QCOMPARE(word, report.carriers[i].words[w].word);
        }
    }
    Collected out;
    writeSection(&document.window, "/home/u/text.txt", ProfileItem, &out.output);
    const QString section = out.lines.join('\n');
    QVERIFY(section.contains(leadingText(report).toHtmlEscaped()));
    for (const sonprobe::ReportEntry &e : report.profile.entries)
        QVERIFY(section.contains(e.pole.toHtmlEscaped() + QStringLiteral("</font></td>")));
    // Two red cells a significant row, one red pole a carrier line.
    QCOMPARE(redRows(section), 2 * report.profile.significantCount() + report.carriers.size());
}

void TextWindowsTest::exportsWriteTheirFiles()
{
    const SoundsReport sounds = soundsOf(Paragraphs);
    const ProfileReport profile = profileOf(Paragraphs);
    TextSoundsWindow soundsWindow(sounds);
    TextProfileWindow profileWindow(profile);
    // Counts the sounds that stand out in either direction, since Stands may be negative too.
    int standing = 0;
    for (const SoundLine &s : sounds.makeup.Rows)
        standing += s.Stands ? 1 : 0;
    struct Case
    {
        TextWindow *window;
        int redRows;
        QString firstCsvField;
    };
    const QList<Case> cases{
        {&soundsWindow, standing, QStringLiteral("Звук")},
        {&profileWindow, profile.profile.significantCount(), QStringLiteral("Полюс")}};
    for (const Case &c : cases) {
        // A new folder for each window, so that files left by the first cannot satisfy the checks
        // on the second.
        QTemporaryDir folder;
        QString error;
        const QString html = folder.filePath(QStringLiteral("отчет.htm"));
        // The extension decides what is written: .htm gives a windows-1251 page plus a PNG of the
        // same base name in the same folder, .csv gives a UTF-8 table.
        QVERIFY2(c.window->writeReport(html, &error), qPrintable(error));
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromStdString(cp1251::decode(page.readAll().toStdString()));
        // The picture beside the page, by its name alone (percent-encoded, so
        // that any browser finds it).
        QVERIFY(text.contains(QStringLiteral("<img src=\"%1\">")
                                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("отчет.png"))))));
        QVERIFY(text.contains(QStringLiteral("charset=windows-1251")));
        // A lower bound, because the page may colour more than one cell of a row.
        QVERIFY(redRows(text) >= c.redRows);
        QVERIFY(!QImage(folder.filePath(QStringLiteral("отчет.png"))).isNull());

        const QString csv = folder.filePath(QStringLiteral("t.csv"));
        QVERIFY(c.window->writeReport(csv, &error));
        QFile table(csv);
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QByteArray bytes = table.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The first heading tells which table was written. Splitting at a comma again needs a
        // default locale with a decimal point.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)).section(',', 0, 0), c.firstCsvField);

        QVERIFY(c.window->writeChart(folder.filePath(QStringLiteral("c.png")), &error));
        QCOMPARE(QImage(folder.filePath(QStringLiteral("c.png"))).size().width() >= 640, true);
        QVERIFY(c.window->writeChart(folder.filePath(QStringLiteral("c.svg")), &error));
        QFile svg(folder.filePath(QStringLiteral("c.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly) && svg.readAll().contains("<svg"));

        // The folder "missing" does not exist and is not created on the way: the export has to
        // return false and leave a message for the user.
        QVERIFY(!c.window->writeReport(folder.filePath(QStringLiteral("missing/x.csv")), &error));
        QVERIFY(!error.isEmpty());
    }
}

void TextWindowsTest::fullReportSections()
{
    Document document(Paragraphs);
    const std::string name = "/home/u/текст.rtf";
    struct Case
    {
        int item;
        QString heading;
    };
    for (const Case &c : {Case{SoundsItem, QStringLiteral("Звуковой состав текста<br>текст.rtf")},
                          Case{ProfileItem, QStringLiteral("Фоносемантика текста<br>текст.rtf")}}) {
        Collected out;
        // The name is a full path in UTF-8, and the heading shows only its last part:
        // "/home/u/текст.rtf" becomes "текст.rtf" under the section's title.
        writeSection(&document.window, name.c_str(), c.item, &out.output);
        QVERIFY2(out.failure.isEmpty(), qPrintable(out.failure));
        const QString html = out.lines.join('\n');
        QVERIFY2(html.contains(c.heading), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<table")));
        QVERIFY(redRows(html) > 0);
        // Unlike the exported page, a section of the full report refers to no picture file and
        // carries its tables alone.
        QVERIFY(!html.contains(QStringLiteral("<img")));
    }
    Collected unknown;
    // 3 is neither of the two items used above. The refusal has to come through the fail callback,
    // before any line has been written, so that no half section ends up in the report.
    writeSection(&document.window, name.c_str(), 3, &unknown.output);
    QVERIFY(unknown.lines.isEmpty());
    QVERIFY(!unknown.failure.isEmpty());
}

void TextWindowsTest::printGoesToThePreview()
{
    // The test holds its own handle on the fixture. Loading the same library again only raises its
    // use count, so what the fixture recorded during the preview is still there after the window
    // has let go of it.
    void *fixture = dlopen(PREVIEW_FIXTURE ".so", RTLD_NOW | RTLD_LOCAL);
    QVERIFY(fixture);
    // Points the library name "pagepeek" at the fixture. The name is given without ".so", which is
    // added on loading, as the warning expected further down shows.
    pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral(PREVIEW_FIXTURE));
    const SoundsReport report = soundsOf(Paragraphs);
    TextSoundsWindow window(report);
    QCOMPARE(window.preview(), TextWindow::Preview::Shown);
    pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral("no-such-preview"));
    QString problem;
    // Has to stand before the call that causes the warning. It also works as a check: QtTest fails
    // the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^no-such-preview.so: cannot open shared object file"));
    QCOMPARE(window.preview(&problem), TextWindow::Preview::LibraryMissing);
    QVERIFY(!problem.isEmpty());
    // The print button says so.
    QList<prompts::Message> said;
    const prompts::Handler previous = prompts::setHandler([&said](const prompts::Message &m) {
        said << m;
        return QMessageBox::Ok;
    });
    window.printClicked();
    // Restored before the checks, because the handler keeps a reference to the local list `said`
    // and a failing check would leave it installed after that list is gone.
    prompts::setHandler(previous);
    QCOMPARE(said.size(), 1);
    // The user is told the library's usual name, not the replacement name set for this test.
    QCOMPARE(said[0].text, QStringLiteral("Ошибка загрузки библиотеки \"pagepeek.so\""));
    pluginkit::setBareName(QStringLiteral("pagepeek"), QString());
    // The page lay in a private folder, gone once the preview was closed.
    const QFileInfo shown(QString::fromUtf8(
        reinterpret_cast<const char *(*)()>(dlsym(fixture, "FixturePreviewPath"))()));
    QCOMPARE(shown.fileName(), QStringLiteral("tmprpt.htm"));
    // The leading 0 makes this an octal number: read, write and search for the owner, nothing for
    // anyone else. The fixture noted the mode during the preview, since the folder can no longer
    // be asked.
    QCOMPARE(reinterpret_cast<int (*)()>(dlsym(fixture, "FixturePreviewFolderMode"))(), 0700);
    QVERIFY(!QFileInfo::exists(shown.absolutePath()));
    // The content comes with its length, so nothing depends on a closing zero byte. It must be the
    // fixture's own copy, for the page's folder has been deleted by now.
    size_t size = 0;
    const char *content =
        reinterpret_cast<const char *(*)(size_t *)>(dlsym(fixture, "FixturePreviewContent"))(&size);
    const QString page = QString::fromStdString(cp1251::decode(std::string(content, size)));
    QVERIFY2(page.contains(QStringLiteral("Звуковой состав текста")), qPrintable(page));
    // The page for printing uses an SVG picture, where the exported HTML report uses a PNG.
    QVERIFY(page.contains(QStringLiteral("<img src=\"tmprpt.svg\">")));
    // Last, because `content` points into memory of the fixture; `page` is a decoded copy of it.
    dlclose(fixture);
}

namespace {

// The colour of the table cell that holds exactly `text`, in HTML lines.
QString cellColour(const QString &html, const QString &text)
{
    // The text is escaped for HTML first, as it stands in the page, and then for the pattern. The
    // tag ends on both sides make the match exact, so a search for "л" does not stop at the cell
    // of "л'".
    const QRegularExpression cell(QStringLiteral("color=\"(#[0-9a-f]{6})\">") +
                                  QRegularExpression::escape(text.toHtmlEscaped()) + QStringLiteral("</font>"));
    // Gives the first match as "#rrggbb". Without a match the result is an empty string, which
    // equals neither colour and so fails the caller's comparison.
    return cell.match(html).captured(1);
}

} // namespace

void TextWindowsTest::belowTheNormIsBlueEverywhere()
{
    const SoundsReport report = soundsOf(Paragraphs);
    QString above, below;
    // Takes the first sound above and the first below the norm from the report, so the test names
    // no particular sound and survives a change to the sample text as long as both kinds occur in
    // it.
    for (const SoundLine &s : report.makeup.Rows) {
        if (s.Stands > 0 && above.isEmpty())
            above = codeText(s.Code);
        if (s.Stands < 0 && below.isEmpty())
            below = codeText(s.Code);
    }
    QVERIFY(!above.isEmpty() && !below.isEmpty());
    TextSoundsWindow window(report);
    QTemporaryDir folder;
    QString error;
    const QString page = folder.filePath(QStringLiteral("r.htm"));
    QVERIFY(window.writeReport(page, &error));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Document document(Paragraphs);
    Collected full;
    writeSection(&document.window, "/t/a.rtf", SoundsItem, &full.output);
    // The three ways to the same table: the exported page, the section as the plug-in builds it,
    // and the section as the full report receives it. Only the first has to be decoded here;
    // Collected has done that for the third.
    const QStringList outputs{QString::fromStdString(cp1251::decode(file.readAll().toStdString())),
                              soundsSection(report).join('\n'), full.lines.join('\n')};
    for (const QString &html : outputs) {
        QCOMPARE(cellColour(html, above), QStringLiteral("#ff0000"));
        QCOMPARE(cellColour(html, below), QStringLiteral("#0000ff"));
    }
}

void TextWindowsTest::csvFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("decimal point") << "C" << "Звук,Количество" << "," << ".";
    // With a decimal comma the separator has to change: a frequency such as 12,84 would otherwise
    // be split in two and give the line six fields instead of five.
    QTest::newRow("decimal comma") << "ru_RU" << "Звук;Количество" << ";" << ",";
    QTest::newRow("decimal comma, Ukrainian") << "uk_UA" << "Звук;Количество" << ";" << ",";
}

void TextWindowsTest::csvFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, header);
    QFETCH(QString, separator);
    QFETCH(QString, decimal);
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const SoundsReport sounds = soundsOf(Paragraphs);
    const ProfileReport profile = profileOf(Paragraphs);
    // Both tables are built while the test's locale is the default one, and it is put back before
    // the first check can return.
    const QByteArray soundsBytes = soundsCsv(sounds), profileBytes = profileCsv(profile);
    QLocale::setDefault(previous);
    QVERIFY(soundsBytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(soundsBytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines[0].startsWith(header));
    // Every line has the five fields, the frequency with the locale's decimal separator.
    for (const QString &line : lines) {
        // A plain split is enough because no field of this table contains the separator. The
        // heading line is left out of the decimal check below, as its third field is a word.
        const QStringList fields = line.split(separator);
        QCOMPARE(fields.size(), 5);
        if (line != lines[0])
            QVERIFY2(fields[2].contains(decimal), qPrintable(line));
    }
    // Empty parts are kept here, so index 1 is surely the line right after the heading: the first
    // pole with its three fields, the value in the middle.
    const QStringList poles = QString::fromUtf8(profileBytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(poles[1].split(separator).size(), 3);
    QVERIFY(poles[1].split(separator)[1].contains(decimal));
}

void TextWindowsTest::exportsFollowTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("chart"); // the chart's dialog, else the report's
    QTest::addColumn<QByteArray>("start");
    // The filter index counts from 1: PNG and SVG for the chart, HTML and CSV for the report. The
    // first bytes of the file prove the real format, and here the extension wins over the filter
    // that was chosen.
    QTest::newRow("chart .png, SVG filter") << "c.png" << 2 << true << QByteArray("\x89PNG");
    QTest::newRow("chart .svg, PNG filter") << "c.svg" << 1 << true << QByteArray("<?xml");
    QTest::newRow("chart .bmp") << "c.bmp" << 1 << true << QByteArray("BM");
    // An extension that names no known format leaves the choice to the filter. The name itself
    // stays as typed, "c.pic", with nothing appended.
    QTest::newRow("chart, unknown extension, SVG filter") << "c.pic" << 2 << true << QByteArray("<?xml");
    QTest::newRow("report .csv, HTML filter") << "r.csv" << 1 << false << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("report .html, CSV filter") << "r.html" << 2 << false << QByteArray("<html>");
    QTest::newRow("report, unknown extension, CSV filter") << "r.txt" << 2 << false << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("report, unknown extension, HTML filter") << "r.txt" << 1 << false << QByteArray("<html>");
}

void TextWindowsTest::exportsFollowTheExtension()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(bool, chart);
    QFETCH(QByteArray, start);
    const SoundsReport report = soundsOf(Paragraphs);
    TextSoundsWindow window(report);
    QTemporaryDir folder;
    // A reference to the window's own dialog state, so that after the click it shows what the
    // window kept of the user's choice.
    pluginkit::SaveDialogState &state = chart ? window.chartDialog() : window.reportDialog();
    // Stands in for the save dialog: it fills in name and filter as a user would, and returning
    // true means the dialog was accepted. It refers to locals of this test, so the earlier handler
    // is put back before any check can return.
    const pluginkit::SaveDialogHandler previous =
        pluginkit::setSaveDialogHandler([&](QWidget *, pluginkit::SaveDialogState &s) {
            s.fileName = folder.filePath(name);
            s.filterIndex = filter;
            return true;
        });
    if (chart)
        window.saveChartClicked();
    else
        window.saveReportClicked();
    pluginkit::setSaveDialogHandler(previous);
    QCOMPARE(state.fileName, folder.filePath(name));
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(start));
}

void TextWindowsTest::pictureBesideThePageIsAskedFor_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps both") << int(QMessageBox::No);
    QTest::newRow("Yes writes both") << int(QMessageBox::Yes);
}

// The HTML report's picture goes beside it under the page's name: a file of
// that name is asked for before it is replaced, in the one question.
void TextWindowsTest::pictureBesideThePageIsAskedFor()
{
    QFETCH(int, answer);
    const ProfileReport report = profileOf(Paragraphs);
    TextProfileWindow window(report);
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("глава 1.htm"));
    const QString picture = folder.filePath(QStringLiteral("глава 1.png"));
    // The picture exists beforehand but the page does not, so a question can only be about the
    // picture. Its content is plain text, which QImage cannot read; that is how the last check
    // tells the old file from a new one.
    QFile old(picture);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("my own picture");
    old.close();
    QList<prompts::Message> asked;
    // Notes each question and answers it with the row's button, so the number of questions can be
    // checked as well as their wording.
    const prompts::Handler previousPrompts = prompts::setHandler([&](const prompts::Message &m) {
        asked << m;
        return QMessageBox::StandardButton(answer);
    });
    const pluginkit::SaveDialogHandler previous =
        pluginkit::setSaveDialogHandler([&](QWidget *, pluginkit::SaveDialogState &s) {
            s.fileName = page;
            s.filterIndex = 1;
            return true;
        });
    window.saveReportClicked();
    pluginkit::setSaveDialogHandler(previous);
    prompts::setHandler(previousPrompts);
    // Exactly one question, and its details name the picture and not the page, in the platform's
    // way of writing paths.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].caption, QStringLiteral("Подтвердить"));
    QCOMPARE(asked[0].text, QStringLiteral("Такой файл существует. Заменить?"));
    QCOMPARE(asked[0].details, QDir::toNativeSeparators(picture));
    // "No" gives up the whole export: no page appears and the old file stays unreadable as an
    // image. "Yes" writes the page and replaces the text file with a real picture.
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(QFileInfo::exists(page), yes);
    QCOMPARE(QImage(picture).isNull(), !yes);
}

TARNAVEL_TEST_MAIN(TextWindowsTest)
#include "tst_textwindows.moc"
