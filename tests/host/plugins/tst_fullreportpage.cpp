// The full report as the program builds it from the real plug-ins of its
// folder, on one short text, with the page's values checked. textprobe.so
// offers both its items; the word plug-in sonprobe.so offers none (the word's
// analysis has its own report). The carrier words' values are the words' own
// profiles, pinned below by hand; the sound make-up and the text's profile
// are those `tarnavel-cli text` and `tarnavel-cli textprofile` report for the
// same text. The recording preview of the host's tests stands in for the
// preview window, so the page is read as the preview received it.
#include "cp1251.h"
#include "libraries.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainactions.h"
#include "frame/mainwindow.h"
#include "plugins/fullreport.h"
#include "plugins/fullreportfile.h"
#include "plugins/pluginhost.h"
#include "qtestmain.h"
#include "settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

#include "modaldriver.h"

namespace {

// One word, four times: every significant pole of the text has ДОМ among its
// carriers when ДОМ leans to that pole itself.
const QString Text = QStringLiteral("Дом, дом, дом!\nДом.");

// ДОМ stressed on О (its only vowel), worked by hand from the tables as the
// guide works it. Frequencies: д 0.020 and м 0.025 (the sound table's norms),
// stressed о 0.037 (the vowel table). The largest is 0.037, so the weights are
// д 0.037 / 0.020 = 1.85, о 1, м 0.037 / 0.025 = 1.48; д opens the word (x 4:
// 7.4) and о carries the stress without opening it (x 2: 2). Sum 10.88.
// Each scale's mean is (7.4 д + 2 о + 1.48 м) / 10.88 with the sounds'
// ratings, rounded to hundredths; at or below 2.6 the word leans to the first
// pole with 6 - mean, above it to the second pole with the mean itself.
//
//   scale                         д   о   м   7.4д+2о+1.48м  mean  pole value
//    1 Хороший/Плохой            2.4 1.6 2.5      24.660    2.27  Хороший 3.73
//    2 Большой/Маленький         2.0 1.3 2.5      21.100    1.94  Большой 4.06
//    3 Нежный/Грубый             4.4 3.2 3.2      43.696    4.02  Грубый 4.02
//    4 Женственный/Мужественный  4.5 3.7 3.5      45.880    4.22  Мужественный 4.22
//    5 Светлый/Темный            3.2 2.2 3.3      32.964    3.03  Темный 3.03
//    6 Активный/Пассивный        2.4 2.2 4.0      28.080    2.58  Активный 3.42
//    7 Простой/Сложный           2.6 1.2 3.1      26.228    2.41  Простой 3.59
//    8 Сильный/Слабый            1.9 1.7 3.2      22.196    2.04  Сильный 3.96
//    9 Горячий/Холодный          3.6 3.7 3.8      39.664    3.65  Холодный 3.65
//   10 Быстрый/Медленный         2.4 3.6 3.7      30.436    2.80  Медленный 2.80
//   11 Красивый/Отталкивающий    2.4 1.9 3.5      26.740    2.46  Красивый 3.54
//   12 Гладкий/Шероховатый       3.4 1.5 2.8      32.304    2.97  Шероховатый 2.97
//   13 Легкий/Тяжелый            3.3 2.5 3.8      35.044    3.22  Тяжелый 3.22
//   14 Веселый/Грустный          2.9 2.9 3.6      32.588    3.00  Грустный 3.00
//   15 Безопасный/Страшный       2.8 2.8 2.4      29.872    2.75  Страшный 2.75
//   16 Величественный/Низменный  2.4 1.6 3.0      25.400    2.33  Величественный 3.67
//   17 Яркий/Тусклый             2.1 1.8 3.6      24.468    2.25  Яркий 3.75
//   18 Округлый/Угловатый        3.5 1.4 3.1      33.288    3.06  Угловатый 3.06
//   19 Радостный/Печальный       2.5 2.7 3.9      29.672    2.73  Печальный 2.73
//   20 Громкий/Тихий             2.3 1.4 3.1      24.408    2.24  Громкий 3.76
//   21 Длинный/Короткий          3.5 1.7 3.3      34.184    3.14  Короткий 3.14
//   22 Храбрый/Трусливый         2.0 1.8 3.3      23.284    2.14  Храбрый 3.86
//   23 Добрый/Злой               3.1 2.7 2.7      32.336    2.97  Злой 2.97
//   24 Могучий/Хилый             2.2 1.7 2.2      22.936    2.11  Могучий 3.89
//   25 Подвижный/Медлительный    2.2 2.7 4.1      27.748    2.55  Подвижный 3.45
//
// The page writes the values with the user's decimal separator.
const QMap<QString, QString> DomValues = {
    {QStringLiteral("Хороший"), QStringLiteral("3,73")},
    {QStringLiteral("Большой"), QStringLiteral("4,06")},
    {QStringLiteral("Грубый"), QStringLiteral("4,02")},
    {QStringLiteral("Мужественный"), QStringLiteral("4,22")},
    {QStringLiteral("Темный"), QStringLiteral("3,03")},
    {QStringLiteral("Активный"), QStringLiteral("3,42")},
    {QStringLiteral("Простой"), QStringLiteral("3,59")},
    {QStringLiteral("Сильный"), QStringLiteral("3,96")},
    {QStringLiteral("Холодный"), QStringLiteral("3,65")},
    {QStringLiteral("Медленный"), QStringLiteral("2,80")},
    {QStringLiteral("Красивый"), QStringLiteral("3,54")},
    {QStringLiteral("Шероховатый"), QStringLiteral("2,97")},
    {QStringLiteral("Тяжелый"), QStringLiteral("3,22")},
    {QStringLiteral("Грустный"), QStringLiteral("3,00")},
    {QStringLiteral("Страшный"), QStringLiteral("2,75")},
    {QStringLiteral("Величественный"), QStringLiteral("3,67")},
    {QStringLiteral("Яркий"), QStringLiteral("3,75")},
    {QStringLiteral("Угловатый"), QStringLiteral("3,06")},
    {QStringLiteral("Печальный"), QStringLiteral("2,73")},
    {QStringLiteral("Громкий"), QStringLiteral("3,76")},
    {QStringLiteral("Короткий"), QStringLiteral("3,14")},
    {QStringLiteral("Храбрый"), QStringLiteral("3,86")},
    {QStringLiteral("Злой"), QStringLiteral("2,97")},
    {QStringLiteral("Могучий"), QStringLiteral("3,89")},
    {QStringLiteral("Подвижный"), QStringLiteral("3,45")},
};

const QString Red = QStringLiteral("#ff0000");
const QString Blue = QStringLiteral("#0000ff");

// A number as the page writes it (Russian separator) in the tool's form.
QString plain(QString number)
{
    return number.replace(QLatin1Char(','), QLatin1Char('.'))
        .replace(QChar(0x2212), QLatin1Char('-'));
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// The rows of the tables in `html`: each cell's colour and text.
struct Cell
{
    QString colour;
    QString text;
};
QList<QList<Cell>> tableRows(const QString &html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral(
        "<font size=\"3\" color=\"(#[0-9a-f]{6})\">(?:<b>)?(.*?)(?:</b>)?</font></td>"));
    QList<QList<Cell>> rows;
    for (const QRegularExpressionMatch &r : row.globalMatch(html)) {
        QList<Cell> cells;
        for (const QRegularExpressionMatch &c : cell.globalMatch(r.captured(1)))
            cells.append({c.captured(1), c.captured(2)});
        rows.append(cells);
    }
    return rows;
}

// What the command-line tool prints for the text in `file`.
QByteArray cli(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(TARNAVEL_CLI), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QByteArray();
    return tool.readAllStandardOutput();
}

} // namespace

class FullReportPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyTheTextItemsAreOffered();
    void pageHoldsTheTextsValues();

private:
    // The page the preview receives for Text with both text items ticked.
    QString buildPage();

    QTemporaryDir m_folder;
    QString m_file;
    void *m_preview = nullptr;
};

void FullReportPageTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(m_folder.isValid());
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), m_folder.path() + '/'));
    m_file = m_folder.filePath(QStringLiteral("текст.txt"));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Text.toUtf8());
    file.close();
    m_preview = dlopen(PREVIEW_FIXTURE ".so", RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_preview, dlerror());
    pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral(PREVIEW_FIXTURE));
}

void FullReportPageTest::cleanupTestCase()
{
    pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral("pagepeek"));
    if (m_preview)
        dlclose(m_preview);
    QLocale::setDefault(QLocale::c());
}

void FullReportPageTest::onlyTheTextItemsAreOffered()
{
    TfmTavMain main;
    QStringList calculating;
    for (QAction *action : main.CalculatingMenu()->actions())
        calculating << action->text();
    QVERIFY2(calculating.contains(QStringLiteral("Фоносемантика слова")),
             qPrintable(calculating.join(", ")));
    TfmFullReport *dialog = main.plugIns()->fullReport();
    QVERIFY(dialog);
    QStringList offered;
    for (QCheckBox *box : dialog->ReportCheckBoxes())
        offered << box->property("caption").toString();
    QCOMPARE(offered, (QStringList{QStringLiteral("Звуковой состав текста"),
                                   QStringLiteral("Фоносемантика текста")}));
}

QString FullReportPageTest::buildPage()
{
    TfmTavMain main;
    main.show();
    TfmTavEditor *document = main.FileNew();
    document->Editor()->setPlainText(Text);
    TfmFullReport *dialog = main.plugIns()->fullReport();
    if (!dialog)
        return QString();
    for (QCheckBox *box : dialog->ReportCheckBoxes())
        box->setChecked(true);
    reinterpret_cast<void (*)()>(dlsym(m_preview, "FixturePreviewClear"))();
    ModalDriver modals({{QStringLiteral("TfmFullReport"), [](QWidget *w) {
                             clickLater(w->findChild<QPushButton *>(QStringLiteral("btOK")));
                         }}});
    main.actions().FilePrintAllReportCmd->trigger();
    if (!modals.finished() || !modals.unexpected.isEmpty())
        return QStringLiteral("(windows: %1)").arg(modals.unexpected.join(QStringLiteral(", ")));
    if (reinterpret_cast<int (*)()>(dlsym(m_preview, "FixturePreviewCalls"))() != 1)
        return QStringLiteral("(not previewed once)");
    size_t size = 0;
    const char *content = reinterpret_cast<const char *(*)(size_t *)>(
        dlsym(m_preview, "FixturePreviewContent"))(&size);
    const QString page = QString::fromStdString(cp1251::decode(std::string(content, size)));
    document->Editor()->document()->setModified(false);
    return page;
}

void FullReportPageTest::pageHoldsTheTextsValues()
{
    const QString page = buildPage();
    QVERIFY2(page.startsWith(QStringLiteral("<html><body>\r\n")), qPrintable(page));
    QVERIFY(page.contains(
        QStringLiteral("Полный отчет</font>\r\n<br><font size=\"3\">(Документ1)</font></p>")));
    QVERIFY(page.endsWith(QStringLiteral("</body></html>\r\n")));
    const qsizetype soundsAt = page.indexOf(QStringLiteral("Звуковой состав текста<br>Документ1"));
    const qsizetype profileAt = page.indexOf(QStringLiteral("Фоносемантика текста<br>Документ1"));
    QVERIFY2(soundsAt > 0 && profileAt > soundsAt, qPrintable(page));
    const QString sounds = page.mid(soundsAt, profileAt - soundsAt);
    const QString profile = page.mid(profileAt);

    // The sound make-up: totals, every sound's count, frequency and z, and the
    // sounds that stand out, red above their norm and blue below it, as
    // `tarnavel-cli text` has them.
    const QStringList text =
        QString::fromUtf8(cli({QStringLiteral("text"), m_file})).split('\n', Qt::SkipEmptyParts);
    QVERIFY(text.size() > 2);
    QCOMPARE(text[0].section('\t', 0, 0), QStringLiteral("sounds"));
    QCOMPARE(text[1].section('\t', 0, 0), QStringLiteral("vowels"));
    QVERIFY2(sounds.contains(QStringLiteral("Звуков: %1, гласных букв: %2")
                                 .arg(text[0].section('\t', 1), text[1].section('\t', 1))),
             qPrintable(sounds));
    QStringList toolRows, toolStanding;
    for (const QString &line : text.mid(2)) {
        const QStringList f = line.split('\t');
        if (f[0] == QLatin1String("meanz"))
            toolStanding << f[1] + (f[2].toDouble() > 0 ? QStringLiteral(" red") : QStringLiteral(" blue"));
        else if (f.size() == 4)
            toolRows << f.join(' ');
    }
    QStringList pageRows, pageStanding;
    const QList<QList<Cell>> soundRows = tableRows(sounds);
    QVERIFY(!soundRows.isEmpty());
    QCOMPARE(soundRows[0].size(), 5);
    QCOMPARE(soundRows[0][0].text, QStringLiteral("Звук"));
    for (const QList<Cell> &row : soundRows.mid(1)) {
        QCOMPARE(row.size(), 5); // sound, count, frequency, norm, z
        pageRows << QStringList{row[0].text, row[1].text, plain(row[2].text), plain(row[4].text)}
                        .join(' ');
        QVERIFY2(row[2].text.contains(QLatin1Char(',')), qPrintable(row[2].text));
        if (row[0].colour == Red || row[0].colour == Blue)
            pageStanding << row[0].text + (row[0].colour == Red ? QStringLiteral(" red") : QStringLiteral(" blue"));
    }
    QCOMPARE(pageRows, toolRows);
    QCOMPARE(pageStanding, toolStanding);

    // The profile: every pole with its value, the significant ones in red, as
    // `tarnavel-cli textprofile` has them.
    const QByteArray json =
        cli({QStringLiteral("textprofile"), QStringLiteral("--format"), QStringLiteral("json"),
             QStringLiteral("--carriers"), QStringLiteral("10"), m_file});
    const QJsonObject result = QJsonDocument::fromJson(json).object();
    QVERIFY2(!result.isEmpty(), json.constData());
    QStringList toolProfile, pageProfile;
    QMap<QString, QString> toolValue;
    for (const QJsonValue &entry : result.value(QStringLiteral("profile")).toArray()) {
        const QJsonObject e = entry.toObject();
        const QString value = twoDecimals(e.value(QStringLiteral("value")).toDouble());
        toolProfile << e.value(QStringLiteral("pole")).toString() + ' ' + value +
                           (e.value(QStringLiteral("significant")).toBool() ? QStringLiteral(" red")
                                                                            : QString());
        toolValue.insert(e.value(QStringLiteral("pole")).toString(), value);
    }
    QCOMPARE(toolProfile.size(), 25);
    for (const QList<Cell> &row : tableRows(profile)) {
        QCOMPARE(row.size(), 2);
        pageProfile << row[0].text + ' ' + plain(row[1].text) +
                           (row[0].colour == Red ? QStringLiteral(" red") : QString());
    }
    QCOMPARE(pageProfile, toolProfile);

    // The carriers: one line per significant pole with the words the tool
    // lists for it, each with its own value and count; ДОМ's values are the
    // hand-worked ones above.
    QStringList toolCarriers;
    for (const QJsonValue &group : result.value(QStringLiteral("carriers")).toArray()) {
        const QJsonObject g = group.toObject();
        const QString pole = g.value(QStringLiteral("pole")).toString();
        QStringList words;
        for (const QJsonValue &word : g.value(QStringLiteral("words")).toArray()) {
            const QJsonObject w = word.toObject();
            words << QStringLiteral("%1 %2 %3")
                         .arg(w.value(QStringLiteral("word")).toString(),
                              twoDecimals(w.value(QStringLiteral("value")).toDouble()))
                         .arg(w.value(QStringLiteral("occurrences")).toInt());
        }
        toolCarriers << pole + ' ' + toolValue.value(pole) + ": " +
                            words.join(QStringLiteral(", "));
    }
    QVERIFY(!toolCarriers.isEmpty());
    static const QRegularExpression groupLine(
        QStringLiteral("<font color=\"#ff0000\">(\\S+) (\\S+)</font>: (.*?)</font></p>"));
    static const QRegularExpression wordEntry(QStringLiteral("(\\S+) \\((\\S+), (\\d+) р\\.\\)"));
    QStringList pageCarriers;
    int domGroups = 0;
    for (const QRegularExpressionMatch &g : groupLine.globalMatch(profile)) {
        const QString pole = g.captured(1);
        QStringList words;
        for (const QRegularExpressionMatch &w : wordEntry.globalMatch(g.captured(3))) {
            // The stress mark, which Windows-1251 lacks, as a character reference.
            QVERIFY2(!w.captured(1).contains(QLatin1Char('?')), qPrintable(w.captured(1)));
            const QString word = QString(w.captured(1)).remove(QStringLiteral("&#769;"));
            words << word + ' ' + plain(w.captured(2)) + ' ' + w.captured(3);
            if (word == QStringLiteral("дом")) {
                ++domGroups;
                QVERIFY2(DomValues.contains(pole), qPrintable(pole));
                QCOMPARE(w.captured(2), DomValues.value(pole));
                QCOMPARE(w.captured(3), QStringLiteral("4"));
            }
        }
        pageCarriers << pole + ' ' + plain(g.captured(2)) + ": " + words.join(QStringLiteral(", "));
    }
    QCOMPARE(pageCarriers, toolCarriers);
    QVERIFY2(domGroups > 0, qPrintable(profile));
}

TARNAVEL_TEST_MAIN(FullReportPageTest)
#include "tst_fullreportpage.moc"
