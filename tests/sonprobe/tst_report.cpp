// The report window: its chart and table, its layout, and its exports (chart
// pictures, the HTML and Word reports, the print preview's temporary files,
// the table on the clipboard).
#include "chartgeometry.h"
#include "chartlayout.h"
#include "chartrenderer.h"
#include "crowdedprofile.h"
#include "chartwidget.h"
#include "domprofile.h"
#include "domreport.h"
#include "fonosemword.h"
#include "htmlreport.h"
#include "layoutcheck.h"
#include "libraries.h"
#include "normfreqlink.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "reportexports.h"
#include "reporttable.h"
#include "reportwindow.h"
#include "scrollthumb.h"
#include "rtfcodec.h"
#include "settingsstore.h"
#include "uitesthelpers.h"
#include "wordentry.h"
#include "wordreport.h"

#include <QClipboard>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using namespace sonprobe;

namespace {

ReportProfile domProfile()
{
    NormFreqLink link;
    return domReportProfile();
}

// 25 results: the given values first, then 2.9 down to fill. The report's
// profile is made from them as from a computed word, so which rows are
// significant is the product's own decision.
ReportProfile profileOf(const QList<double> &values, const QString &word = QStringLiteral("СЛОВО"))
{
    TFonoSemWord results;
    results.Word = pluginkit::toCp1251(word);
    for (int i = 0; i < ScaleCount; ++i) {
        // Given values should be in descending order and above the filler to keep the rows in rank
        // order. With one given value, index 1 gets 2.89 and index 24 gets 2.66, all below the 3.4
        // at which a row becomes significant.
        results.Values[size_t(i)] = i < values.size() ? values[i] : 2.9 - i * 0.01;
        // Pole names count from 1, so the first given value belongs to Полюс1, the name the legend
        // tests expect.
        results.Poles[size_t(i)] = pluginkit::toCp1251(QStringLiteral("Полюс%1").arg(i + 1));
    }
    return ReportProfile::from(results);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the difference must check for it separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next save dialog with a name and a filter.
class SaveAnswer
{
public:
    // The handler answers every save dialog for as long as this object lives, which is why the
    // tests keep it in a small block around the click.
    SaveAnswer(const QString &name, int filter)
    {
        m_previous = pluginkit::setSaveDialogHandler([name, filter](QWidget *, pluginkit::SaveDialogState &s) {
            s.fileName = name;
            s.filterIndex = filter;
            return true;
        });
    }
    // Puts back the handler found at construction, so objects that overlap must be destroyed in
    // reverse order, as scopes do by themselves.
    ~SaveAnswer() { pluginkit::setSaveDialogHandler(m_previous); }

private:
    pluginkit::SaveDialogHandler m_previous;
};

// "Сохранить отчет" under `name` with `filter` chosen, no message coming up,
// and the rich text it wrote read back.
void saveAndReadRtf(TfmReport &report, const QString &name, int filter, QTextDocument *document)
{
    MessageRecorder messages;
    {
        SaveAnswer save(name, filter);
        report.btSaveReportClick();
    }
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(rtf::read(readAll(name), document));
}

// Reads the palette instead of painted pixels, so it also works for a window that was never shown.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The profile of a word as the word dialog computes it (phonostat.so loaded).
ReportProfile wordProfile(const QString &text, int stress)
{
    NormFreqLink link;
    TFonoSemWord word;
    word.Word = pluginkit::toCp1251(text);
    word.Stress = stress;
    word.Calculate();
    return ReportProfile::from(word);
}

// The first picture of a rich-text document, with the size it is shown at.
QImage firstPicture(const QTextDocument &document, QTextImageFormat *format)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                *format = it.fragment().charFormat().toImageFormat();
                return document.resource(QTextDocument::ImageResource, QUrl(format->name())).value<QImage>();
            }
    return QImage();
}

// The report window of a profile, its table built and its chart filled, as
// the word dialog opens it.
class FilledReport : public TfmReport
{
public:
    explicit FilledReport(const ReportProfile &profile) : TfmReport(profile)
    {
        BuildTable();
        FillChart();
    }
};

} // namespace

class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    // No office suite for these tests: a save warms one up as the dialog
    // opens, and a kept office would outlive a later OfficePath. The Word
    // report's failure without one is tested here, its success in the
    // office tests.
    void initTestCase()
    {
        QVERIFY(SettingsStore::SetStringValue(QStringLiteral("OfficePath"),
                                              QStringLiteral("/no/such/soffice")));
    }
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void chartShowsTheSignificantEntries();
    void profileWithoutSignificantValues();
    void numbersUseTheUsersSeparator_data();
    void numbersUseTheUsersSeparator();
    void viewsKeepPointsAndAxis();
    void windowsFitTheirText();
    void windowKeepsItsDesignedSize_data();
    void windowKeepsItsDesignedSize();

    void htmlReportMatchesTheHandWrittenPage();
    void pictureLineHoldsTheFullPath_data();
    void pictureLineHoldsTheFullPath();
    void htmlReportWithoutPicture();
    void failedReportIsReported_data();
    void failedReportIsReported();
    void chartBitmapIsTheChartAreaOnWhite();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void pictureBesideThePageIsAskedFor_data();
    void pictureBesideThePageIsAskedFor();
    void chartAsPngAndSvg();
    void reportTargets_data();
    void reportTargets();
    void allFilesFollowTheExtension();
    void printPreviewGetsTemporaryFiles_data();
    void printPreviewGetsTemporaryFiles();
    void printedChartKeepsItsSizeOnPaper();
    void tableGoesToTheClipboard();
    void wordReportPictureKeepsTheScreenProportions();
    void pageAndChartShareOneColour_data();
    void pageAndChartShareOneColour();
    void chartFollowsItsExtension_data();
    void chartFollowsItsExtension();
    void tableScrollsAsItsBarIsDragged();
};

void ReportTest::chartShowsTheSignificantEntries()
{
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));

    QCOMPARE(report.windowTitle(), QStringLiteral("Фоносемантика слова"));
    QCOMPARE(report.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabText(0), QStringLiteral("ДО\u0301М"));
    QCOMPARE(report.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabText(1), QStringLiteral("Таблица"));
    const chart::Data &data = report.chart()->data();
    QCOMPARE(data.title, QStringLiteral("ДО\u0301М"));
    QCOMPARE(report.pointCount(), 15);
    // Point 0 is the weakest significant entry, the last one the strongest.
    QCOMPARE(data.points.first().label, QStringLiteral("Активный"));
    QCOMPARE(data.points.last().label, QStringLiteral("Мужественный"));
    // The legend lists them from the strongest down.
    QCOMPARE(data.legend.first(), QStringLiteral("4.22 Мужественный"));
    QCOMPARE(data.legend.last(), QStringLiteral("3.42 Активный"));
    QVERIFY(report.chart()->isVisible());
    QVERIFY(!report.findChild<QLabel *>(QStringLiteral("NoValuesLabel"))->isVisible());
    QVERIFY(report.findChild<QPushButton *>(QStringLiteral("btSaveToFile"))->isEnabled());
    for (const char *name : {"tbLineSeries", "tbBarSeries", "tb3D", "btSaveToFile", "btSaveReport", "btPagepeek",
                             "btCopyTable"})
        QVERIFY2(!report.findChild<QWidget *>(QLatin1String(name))->toolTip().isEmpty(), name);
}

void ReportTest::profileWithoutSignificantValues()
{
    const ReportProfile profile = profileOf({3.39, 3.2});
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));

    auto *noValues = report.findChild<QLabel *>(QStringLiteral("NoValuesLabel"));
    QVERIFY(noValues->isVisible());
    QCOMPARE(noValues->text(), QStringLiteral("Нет значимых признаков!"));
    QVERIFY(report.findChild<QLabel *>(QStringLiteral("lbHint"))->isVisible());
    QVERIFY(!report.chart()->isVisible());
    QVERIFY(!report.findChild<QPushButton *>(QStringLiteral("btSaveToFile"))->isEnabled());
    QVERIFY(report.chart()->data().legend.isEmpty());
    const auto *table = report.findChild<ReportTable *>();
    QCOMPARE(table->NameLabels().size(), 25);
    for (const QLabel *label : table->NameLabels() + table->ValueLabels())
        QVERIFY(textColour(label) != QColor(Qt::red));
}

void ReportTest::numbersUseTheUsersSeparator_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("legend");
    // The table pads to two decimals while the legend drops trailing zeros: 4.5 appears as 4,50 in
    // one and 4,5 in the other.
    QTest::newRow("4.5") << 4.5 << QStringLiteral("4,50") << QStringLiteral("4,5 Полюс1");
    QTest::newRow("4") << 4.0 << QStringLiteral("4,00") << QStringLiteral("4 Полюс1");
    QTest::newRow("3.4 is significant") << 3.4 << QStringLiteral("3,40") << QStringLiteral("3,4 Полюс1");
    // An empty legend text stands for a value that is not significant; the test derives the
    // expected label colour from it too.
    QTest::newRow("3.39 is not") << 3.39 << QStringLiteral("3,39") << QString();
}

void ReportTest::numbersUseTheUsersSeparator()
{
    QFETCH(double, value);
    QFETCH(QString, table);
    QFETCH(QString, legend);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const ReportProfile profile = profileOf({value});
    FilledReport report(profile);
    const auto *rows = report.findChild<ReportTable *>();
    QCOMPARE(rows->ValueLabels()[0]->text(), table);
    QCOMPARE(report.chart()->data().legend.value(0), legend);
    const bool red = !legend.isEmpty();
    QCOMPARE(textColour(rows->NameLabels()[0]) == QColor(Qt::red), red);
    QCOMPARE(textColour(rows->ValueLabels()[0]) == QColor(Qt::red), red);
}

void ReportTest::viewsKeepPointsAndAxis()
{
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    const QList<chart::Point> points = report.chart()->data().points;
    const auto check = [&](chart::View view, bool depth) {
        QCOMPARE(report.chart()->style().view, view);
        QCOMPARE(report.chart()->style().depth, depth);
        QCOMPARE(report.chart()->data().points.size(), points.size());
        const chart::ChartRenderer renderer(report.chart()->data(), report.chart()->style());
        QCOMPARE(renderer.valueAxis().minimum, 3.4);
        QVERIFY(renderer.valueAxis().maximum >= 4.22);
    };
    check(chart::View::Bars, true);
    report.findChild<QAbstractButton *>(QStringLiteral("tbLineSeries"))->click();
    check(chart::View::Line, true);
    report.findChild<QAbstractButton *>(QStringLiteral("tb3D"))->click();
    check(chart::View::Line, false);
    report.findChild<QAbstractButton *>(QStringLiteral("tbBarSeries"))->click();
    check(chart::View::Bars, false);
    report.findChild<QAbstractButton *>(QStringLiteral("tb3D"))->click();
    check(chart::View::Bars, true);
}

void ReportTest::windowsFitTheirText()
{
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(report.width() >= 561 && report.height() >= 382);
    QVERIFY(report.chart()->width() >= 553 && report.chart()->height() >= 268);
    checkLayout(&report);
    report.findChild<QTabWidget *>()->setCurrentIndex(1);
    checkLayout(&report);
}

void ReportTest::windowKeepsItsDesignedSize_data()
{
    QTest::addColumn<QString>("word"); // none: 25 significant entries
    QTest::addColumn<int>("stress");
    QTest::addColumn<int>("significant");
    QTest::newRow("ДОМ") << QStringLiteral("ДОМ") << 2 << 15;
    QTest::newRow("АА") << QStringLiteral("АА") << 1 << 21;
    QTest::newRow("25 significant entries") << QString() << 0 << 25;
}

// However many entries the chart shows, the window, its pages and the chart
// keep the sizes they were designed with, and so do the pictures of the chart
// that the exports take; the crowded chart keeps its texts apart instead.
void ReportTest::windowKeepsItsDesignedSize()
{
    QFETCH(QString, word);
    QFETCH(int, stress);
    QFETCH(int, significant);
    const ReportProfile profile = word.isEmpty() ? allSignificantProfile() : wordProfile(word, stress);
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QCOMPARE(report.pointCount(), significant);

    QCOMPARE(report.size(), QSize(561, 382));
    QCOMPARE(report.minimumSize(), report.maximumSize());
    QCOMPARE(report.findChild<QWidget *>(QStringLiteral("PageControl1"))->size(), QSize(561, 345));
    auto *page = report.findChild<QWidget *>(QStringLiteral("tbsGraph"));
    QCOMPARE(page->size(), QSize(553, 316));
    QCOMPARE(report.chart()->parentWidget(), page);
    QCOMPARE(report.chart()->geometry(), QRect(0, 48, 553, 268));
    checkLayout(&report);

    // The bitmap of "Сохранить график" and the clipboard's.
    QTemporaryDir dir;
    const QString bitmap = dir.filePath(QStringLiteral("chart.bmp"));
    QVERIFY(report.CopyChartToFile(bitmap));
    QCOMPARE(QImage(bitmap).size(), QSize(553, 268));
    QVERIFY(report.CopyChartToFile(QString()));
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(553, 268));
    // The picture of the Word report (here its rich text): the same layout,
    // shown at the same size, with more pixels.
    QTextDocument document;
    saveAndReadRtf(report, dir.filePath(QStringLiteral("report.rtf")), 1, &document);
    if (QTest::currentTestFailed())
        return;
    QTextImageFormat format;
    const QImage picture = firstPicture(document, &format);
    QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(553, 268));
    QVERIFY(picture.width() > 553 && qAbs(picture.width() * 268.0 / picture.height() - 553) < 2);
    // The print preview's picture is laid out at the same size.
    QCOMPARE(report.chartSize(), QSize(553, 268));

    const chart::ChartLayout layout(report.chart()->data(), report.chart()->style(), report.chartSize());
    checkChartTextApart(layout);
    QCOMPARE(layout.marks.size(), significant);
    QCOMPARE(layout.labelStep, 1);
}

void ReportTest::htmlReportMatchesTheHandWrittenPage()
{
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    MessageRecorder messages;
    {
        // Filter 2 gives the typed .txt name the extension .htm.
        SaveAnswer answer(dir.filePath(QStringLiteral("ДОМ.txt")), 2);
        report.btSaveReportClick();
    }
    QVERIFY(messages.messages.isEmpty());
    const QString picture = dir.filePath(QStringLiteral("ДОМ.bmp"));
    QVERIFY(QFileInfo::exists(picture));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("ДОМ.txt"))));
    QByteArray expected = readAll(QFINDTESTDATA("fixtures/dom.htm"));
    QVERIFY(!expected.isEmpty());
    // The picture beside the page, named by its full path.
    expected.replace("@PICTURE@", QByteArray::fromStdString(
                                      pluginkit::toCp1251(QFileInfo(picture).absoluteFilePath())));
    const QByteArray written = readAll(dir.filePath(QStringLiteral("ДОМ.htm")));
    QCOMPARE(written.count("\r\n"), 310);
    QCOMPARE(written, expected);
}

void ReportTest::pictureLineHoldsTheFullPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("written"); // the folder as the picture line has it
    QTest::newRow("Cyrillic") << QStringLiteral("Отчёты і звіти")
                              << QByteArray("\xce\xf2\xf7\xb8\xf2\xfb \xb3 \xe7\xe2\xb3\xf2\xe8");
    QTest::newRow("'#', '%' and '&' as they stand, not as a URL")
        << QStringLiteral("#1 100% a&b") << QByteArray("#1 100% a&b");
    // Neither can stand in the line as it is: a double quote would end the
    // name, a letter outside Windows-1251 would become '?'.
    QTest::newRow("double quote and letters outside Windows-1251")
        << QStringLiteral("\"Jürgen\" 日本")
        << QByteArray("&quot;J&#252;rgen&quot; &#26085;&#26412;");
}

void ReportTest::pictureLineHoldsTheFullPath()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString saved = dir.filePath(folder);
    QVERIFY(QDir().mkpath(saved));
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    QVERIFY(report.exports()->writeHtmlReport(saved + QStringLiteral("/ДОМ.htm")));
    const QString picture = QFileInfo(saved + QStringLiteral("/ДОМ.bmp")).absoluteFilePath();
    QVERIFY(QFileInfo(picture).isFile());

    const QByteArray page = readAll(saved + QStringLiteral("/ДОМ.htm"));
    const QByteArray line = page.split('\n').value(6);
    const QByteArray start =
        QByteArray::fromStdString(pluginkit::toCp1251(QFileInfo(dir.path()).absoluteFilePath()));
    QCOMPARE(line, "<p align=\"center\"><img src=\"" + start + '/' + written +
                       "/\xc4\xce\xcc.bmp\"></p>\r");
    // Read as a browser reads it, the name is the picture's path.
    QTextDocument document;
    document.setHtml(pluginkit::fromCp1251(page.toStdString()));
    QString named;
    for (QTextBlock block = document.begin(); block.isValid() && named.isEmpty();
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                named = it.fragment().charFormat().toImageFormat().name();
    QCOMPARE(named, picture);
}

void ReportTest::htmlReportWithoutPicture()
{
    QTemporaryDir dir;
    const ReportProfile profile = profileOf({3.3});
    FilledReport report(profile);
    {
        SaveAnswer answer(dir.filePath(QStringLiteral("тихо")), 2);
        report.btSaveReportClick();
    }
    const QByteArray written = readAll(dir.filePath(QStringLiteral("тихо.htm")));
    QCOMPARE(written.count("\r\n"), 309);
    QVERIFY(!written.contains("<img"));
    QVERIFY(!written.contains("#ff0000"));
    QCOMPARE(written.count("<font size=\"3\" color=\"#000000\">"), 50);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"тихо.htm"});
}

void ReportTest::failedReportIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("caption");
    QTest::newRow("HTML") << "нет/отчет.htm" << 2 << "Внимание!";
    QTest::newRow("rich text") << "нет/отчет.rtf" << 3 << "Ошибка!";
}

// The designed message, with the file and the reason under it, so the user
// knows where to save instead.
void ReportTest::failedReportIsReported()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    MessageRecorder messages;
    const QString target = dir.filePath(name);
    {
        SaveAnswer answer(target, filter);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot write the report " +
                                                              QRegularExpression::escape(target) + ": "));
        report.btSaveReportClick();
    }
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QStringLiteral("Ошибка при создании отчета"));
    QCOMPARE(messages.messages[0].caption, caption);
    const QStringList details = messages.messages[0].details.split(QLatin1Char('\n'));
    QCOMPARE(details.size(), 2);
    QCOMPARE(
        details[0],
        QStringLiteral("Не удалось записать файл \"%1\".").arg(QDir::toNativeSeparators(target)));
    QVERIFY(!details[1].isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void ReportTest::chartBitmapIsTheChartAreaOnWhite()
{
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    report.findChild<QTabWidget *>()->setCurrentIndex(1);
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    QVERIFY(report.CopyChartToFile(path));
    QCOMPARE(report.findChild<QTabWidget *>()->currentIndex(), 0);

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(int(quint8(bytes[28])), 24); // bits per pixel
    QImage image;
    QVERIFY(image.loadFromData(bytes, "BMP"));
    QCOMPARE(image.size(), report.chart()->size());
    QCOMPARE(image.width(), report.findChild<QWidget *>(QStringLiteral("tbsGraph"))->width());
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(Qt::white));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY(red > 1000);

    // Without a name the picture goes to the clipboard.
    QVERIFY(report.CopyChartToFile(QString()));
    QCOMPARE(QApplication::clipboard()->image().size(), image.size());
}

void ReportTest::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the file") << int(QMessageBox::No) << false;
    QTest::newRow("Yes replaces it") << int(QMessageBox::Yes) << true;
}

void ReportTest::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    for (const auto &[name, filter, button] :
         {std::tuple{QStringLiteral("old.bmp"), 1, &TfmReport::btSaveToFileClick},
          std::tuple{QStringLiteral("old.htm"), 2, &TfmReport::btSaveReportClick}}) {
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        MessageRecorder messages{QMessageBox::StandardButton(answer)};
        SaveAnswer save(path, filter);
        (report.*button)();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].caption, QStringLiteral("Подтвердить"));
        QCOMPARE(messages.messages[0].text, QStringLiteral("Такой файл существует. Заменить?"));
        QCOMPARE(messages.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(readAll(path) != "old", replaced);
    }
}

void ReportTest::pictureBesideThePageIsAskedFor_data()
{
    overwriteQuestion_data();
}

// An HTML report writes its picture beside it under the page's name: a file of
// that name (a picture of the user's own) is asked for as the page is, in the
// same one question, and No leaves both as they were.
void ReportTest::pictureBesideThePageIsAskedFor()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    const QString page = dir.filePath(QStringLiteral("глава 1.htm"));
    const QString picture = dir.filePath(QStringLiteral("глава 1.bmp"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    MessageRecorder messages{QMessageBox::StandardButton(answer)};
    {
        SaveAnswer save(page, 2);
        report.btSaveReportClick();
    }
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Подтвердить"));
    QCOMPARE(messages.messages[0].text, QStringLiteral("Такой файл существует. Заменить?"));
    QCOMPARE(messages.messages[0].details, QDir::toNativeSeparators(picture));
    QCOMPARE(readAll(picture) != "old", replaced);
    QCOMPARE(QFileInfo::exists(page), replaced);
}

void ReportTest::chartAsPngAndSvg()
{
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    {
        SaveAnswer save(dir.filePath(QStringLiteral("c")), 2);
        report.btSaveToFileClick();
    }
    QImage png;
    QVERIFY(png.load(dir.filePath(QStringLiteral("c.png")), "PNG"));
    QCOMPARE(png.size(), report.chart()->size());
    {
        SaveAnswer save(dir.filePath(QStringLiteral("c")), 3);
        report.btSaveToFileClick();
    }
    const QByteArray svg = readAll(dir.filePath(QStringLiteral("c.svg")));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(!svg.contains("<image")); // drawn, not a bitmap inside
    QVERIFY(QString::fromUtf8(svg).contains(QStringLiteral("Мужественный")));
}

void ReportTest::reportTargets_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    const int word = int(ReportFormat::Word), html = int(ReportFormat::Html), rtf = int(ReportFormat::Rtf);
    QTest::newRow("Word, .txt typed") << "/d/a.txt" << 1 << "/d/a.doc" << word;
    QTest::newRow("Word, no extension") << "/d/a" << 1 << "/d/a.doc" << word;
    QTest::newRow("Word, dotted folder") << "/d.x/a" << 1 << "/d.x/a.doc" << word;
    QTest::newRow("HTML, .txt typed") << "/d/a.txt" << 2 << "/d/a.htm" << html;
    QTest::newRow("HTML, no extension") << "/d/a" << 2 << "/d/a.htm" << html;
    QTest::newRow("HTML, .txt typed twice") << "/d/a.b.txt" << 2 << "/d/a.b.htm" << html;
    // A name whose extension names a format the report knows is that format,
    // whichever filter is chosen.
    QTest::newRow("HTML filter, .html typed") << "/d/a.b.html" << 2 << "/d/a.b.html" << html;
    QTest::newRow("Word filter, .htm typed") << "/d/a.htm" << 1 << "/d/a.htm" << html;
    QTest::newRow("Word filter, .rtf typed") << "/d/a.rtf" << 1 << "/d/a.rtf" << rtf;
    QTest::newRow("HTML filter, .odt typed") << "/d/a.odt" << 2 << "/d/a.odt" << word;
    QTest::newRow("all, .doc") << "/d/a.doc" << 3 << "/d/a.doc" << word;
    QTest::newRow("all, .DOCX") << "/d/a.DOCX" << 3 << "/d/a.DOCX" << word;
    QTest::newRow("all, .odt") << "/d/a.odt" << 3 << "/d/a.odt" << word;
    QTest::newRow("all, .rtf") << "/d/a.rtf" << 3 << "/d/a.rtf" << rtf;
    QTest::newRow("all, .html") << "/d/a.html" << 3 << "/d/a.html" << html;
    QTest::newRow("all, no extension") << "/d/a" << 3 << "/d/a" << html;
}

void ReportTest::reportTargets()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(int, format);
    const ReportTarget target = reportTarget(typed, filter);
    QCOMPARE(target.fileName, name);
    QCOMPARE(int(target.format), format);
}

void ReportTest::allFilesFollowTheExtension()
{
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QTextDocument document;
    saveAndReadRtf(report, dir.filePath(QStringLiteral("отчет.rtf")), 3, &document);
    if (QTest::currentTestFailed())
        return;
    const QString text = document.toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Фоносемантика слова (полный анализ):")));
    QVERIFY(text.contains(QStringLiteral("ДОМ")));
    QVERIFY(text.contains(QStringLiteral("Мужественный")));
    QVERIFY(text.contains(QStringLiteral("Печальный")));
    QVERIFY(document.toHtml().contains(QStringLiteral("<img")));
    // The table: 25 rows of two cells, red down to the last significant row.
    QTextTable *table = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    QVERIFY(table);
    QCOMPARE(table->rows(), 25);
    QCOMPARE(table->columns(), 2);
    for (int row = 0; row < 25; ++row) {
        const bool significant = row < 15;
        for (int column = 0; column < 2; ++column) {
            const QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            QTextCursor word(cell);
            word.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            QCOMPARE(word.charFormat().foreground().color() == QColor(Qt::red), significant);
            QCOMPARE(word.charFormat().fontPointSize(), 10.0);
        }
    }
    QCOMPARE(table->cellAt(14, 0).firstCursorPosition().block().text(), QStringLiteral("Активный"));
    QCOMPARE(table->cellAt(14, 1).firstCursorPosition().block().text(), QStringLiteral("3.42"));

    // Without an office suite the Word document is not written, and the
    // user hears why.
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("OfficePath"), QStringLiteral("/no/such/soffice")));
    MessageRecorder messages;
    {
        SaveAnswer save(dir.filePath(QStringLiteral("отчет.doc")), 3);
        report.btSaveReportClick();
    }
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QStringLiteral("Использование Microsoft Word невозможно"));
    QVERIFY(messages.messages[0].details.contains(QStringLiteral("OfficePath")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("отчет.doc"))));
}

void ReportTest::printPreviewGetsTemporaryFiles_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<bool>("planted"); // links named as the temporary files lie in the default folder
    QTest::newRow("report folder") << true << "fake_pagepeek" << true << false;
    QTest::newRow("report folder, no picture") << true << "fake_pagepeek" << false << false;
    // The default folder is named but never created, and the preview has to work all the same.
    QTest::newRow("missing default folder") << false << "fake_pagepeek" << true << false;
    QTest::newRow("no preview library") << true << "no-such-pagepeek" << true << false;
    QTest::newRow("links in the default folder are not followed") << true << "fake_pagepeek" << true << true;
}

void ReportTest::printPreviewGetsTemporaryFiles()
{
    QFETCH(bool, folderExists);
    QFETCH(QString, preview);
    QFETCH(bool, significant);
    QFETCH(bool, planted);
    QTemporaryDir dir, logDir, victims;
    const QString folder = folderExists ? dir.path() + QLatin1Char('/') : dir.path() + QStringLiteral("/gone/");
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), folder));
    const QStringList names{QStringLiteral("tmprpt.htm"), QStringLiteral("tmprpt.bmp"), QStringLiteral("tmprpt.svg")};
    if (planted)
        for (const QString &name : names) {
            QFile victim(victims.filePath(name));
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("the user's own file");
            victim.close();
            QVERIFY(QFile::link(victim.fileName(), dir.filePath(name)));
        }
    const QString log = logDir.filePath(QStringLiteral("preview.log"));
    ScopedEnv previewLog("SONPROBE_PREVIEW_LOG", log);
    pluginkit::setBareName(QStringLiteral("pagepeek"), preview);

    const ReportProfile profile = significant ? domProfile() : profileOf({3.0});
    FilledReport report(profile);
    report.show();
    MessageRecorder messages;
    for (int run = 0; run < 2; ++run) {
        if (!preview.startsWith(QLatin1String("fake")))
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^no print preview: " + QRegularExpression::escape(preview) +
                                                    ".so: cannot open shared object file"));
        report.btPagepeekClick();
    }
    pluginkit::setBareName(QStringLiteral("pagepeek"), QString());

    QVERIFY(messages.messages.isEmpty());
    // Each preview had its page (and picture) in a private folder of its own,
    // gone once the preview was closed.
    const QStringList lines =
        QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), preview.startsWith(QLatin1String("fake")) ? 2 : 0);
    QStringList folders;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 8);
        const QFileInfo page(fields[0]);
        QCOMPARE(page.fileName(), QStringLiteral("tmprpt.htm"));
        QCOMPARE(fields.mid(1, 3), (QStringList{"1", significant ? "1" : "0", "700"}));
        QVERIFY(page.absolutePath() != QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY(!page.absoluteDir().exists());
        folders << page.absolutePath();
        // The page names tmprpt.bmp beside it by its full path. The picture
        // has at least three times the chart's pixels each way, and states
        // the resolution that makes it as large as the chart on the screen.
        const QString picture = page.absoluteDir().filePath(QStringLiteral("tmprpt.bmp"));
        QCOMPARE(fields[4], significant ? picture : QStringLiteral("-"));
        const QSize pixels(fields[5].toInt(), fields[6].toInt());
        const double dpi = fields[7].toInt() * 0.0254;
        if (!significant) {
            QCOMPARE(pixels, QSize(0, 0));
            continue;
        }
        const QSize chart = report.chartSize();
        QVERIFY2(pixels.width() >= 3 * chart.width() && pixels.height() >= 3 * chart.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height())));
        QVERIFY2(qAbs(pixels.width() * 96 / dpi - chart.width()) < 1.0,
                 qPrintable(QString::number(dpi)));
    }
    if (folders.size() == 2)
        QVERIFY(folders[0] != folders[1]);
    // Nothing was written into the default folder, nor through a link there.
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const QStringList links{QStringLiteral("tmprpt.bmp"), QStringLiteral("tmprpt.htm"), QStringLiteral("tmprpt.svg")};
    QCOMPARE(left, planted ? links : QStringList());
    for (const QString &name : planted ? names : QStringList())
        QCOMPARE(readAll(victims.filePath(name)), QByteArray("the user's own file"));
}

void ReportTest::printedChartKeepsItsSizeOnPaper()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty(),
             "poppler-utils is needed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    // The real preview, printing what it shows into a PDF file.
    ModalDriver modals({{QStringLiteral("QPrintPreviewDialog"), [&pdf](QWidget *window) {
                             auto *dialog = static_cast<QPrintPreviewDialog *>(window);
                             dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                             dialog->printer()->setOutputFileName(pdf);
                             dialog->findChild<QPrintPreviewWidget *>()->print();
                             dialog->reject();
                         }}});
    report.btPagepeekClick();
    QVERIFY(modals.finished());
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(QStringLiteral(", "))));

    // One picture, with all the pixels of tmprpt.bmp, placed at 300 dots per
    // inch: as large as the chart on the screen at 96.
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(list.waitForFinished(30000) && list.exitCode() == 0);
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QStringList fields = lines[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(fields.size() >= 14);
    const QSize chart = report.chartSize();
    const QSize pixels(fields[3].toInt(), fields[4].toInt());
    QVERIFY2(pixels.width() >= 3 * chart.width() && pixels.height() >= 3 * chart.height(),
             qPrintable(lines[2]));
    const QSizeF placedMm(pixels.width() * 25.4 / fields[12].toDouble(),
                          pixels.height() * 25.4 / fields[13].toDouble());
    const QSizeF chartMm = QSizeF(chart) * 25.4 / 96;
    QVERIFY2(qAbs(placedMm.width() - chartMm.width()) < 1 &&
                 qAbs(placedMm.height() - chartMm.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(placedMm.width()).arg(placedMm.height())));
}

void ReportTest::tableGoesToTheClipboard()
{
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    report.findChild<QTabWidget *>()->setCurrentIndex(1);
    QApplication::clipboard()->clear();
    report.findChild<QWidget *>(QStringLiteral("ScrollBox1"))->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines.first(), QStringLiteral("Мужественный\t4.22"));
    QCOMPARE(lines.last(), QStringLiteral("Печальный\t2.73"));
}

namespace {

// The ink of the text of the legend's first row in a picture of the chart
// with `scale` pixels per unit, in square units: how much of the row the
// letters darken. Its square root follows the text's height, whatever the
// picture's resolution and without rounding to whole pixels.
qreal legendInk(const QImage &picture, const chart::ChartLayout &layout, qreal scale)
{
    const QRectF row(layout.legend.left() + 18, layout.legend.top() + 4, layout.legend.width() - 20,
                     layout.legendRowHeight);
    const QRect pixels(QPointF(row.topLeft() * scale).toPoint(), QPointF(row.bottomRight() * scale).toPoint());
    qreal ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ink += (255 - qGray(picture.pixel(x, y))) / 255.0;
    return ink / (scale * scale);
}

} // namespace

void ReportTest::wordReportPictureKeepsTheScreenProportions()
{
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    const QImage screen = report.chart()->grab().toImage();
    const chart::ChartLayout layout(report.chart()->data(), report.chart()->style(), report.chart()->size());
    const qreal onScreen = std::sqrt(legendInk(screen, layout, screen.devicePixelRatio()));
    QVERIFY(onScreen > 3);

    // The picture as the Word report carries it, read back from its rich text.
    QTextDocument document;
    QVERIFY(rtf::read(wordReportRtf(profile, report.chartPicture(2.0), report.chartSize()), &document));
    QTextImageFormat format;
    const QImage picture = firstPicture(document, &format);
    QVERIFY(!format.name().isEmpty());
    QVERIFY(!picture.isNull());
    // Shown at the chart's size, with more pixels than the screen's.
    QCOMPARE(qRound(format.width()), report.chart()->width());
    QVERIFY(picture.width() > format.width());
    const qreal inDocument = std::sqrt(legendInk(picture, layout, picture.width() / format.width()));
    QVERIFY2(std::abs(inDocument - onScreen) <= onScreen * 0.1,
             qPrintable(QStringLiteral("%1 on the screen, %2 in the document").arg(onScreen).arg(inDocument)));
}

void ReportTest::pageAndChartShareOneColour_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("chart") << QList<double>{4.0, 3.6};
    QTest::newRow("no significant entry") << QList<double>{3.3};
}

void ReportTest::pageAndChartShareOneColour()
{
    QFETCH(QList<double>, values);
    const ReportProfile profile = profileOf(values);
    FilledReport report(profile);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    auto *page = report.findChild<QWidget *>(QStringLiteral("tbsGraph"));
    const QImage image = page->grab().toImage();
    const QColor face = report.palette().color(QPalette::Button);
    const auto *hint = report.findChild<QWidget *>(QStringLiteral("lbHint"));
    const int x = 3, belowHint = hint->geometry().bottom() + 3;
    // Beside the hint, under it where the chart begins, and low on the page.
    for (const QPoint &p : {QPoint(x, hint->geometry().center().y()), QPoint(x, belowHint),
                            QPoint(page->width() / 2, belowHint), QPoint(x, page->height() - 3)})
        QCOMPARE(QColor(image.pixel(p * image.devicePixelRatio())), face);
}

void ReportTest::chartFollowsItsExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("bitmap filter, no extension") << "c" << 1 << "c.bmp" << QByteArray("BM");
    QTest::newRow("PNG filter, no extension") << "c" << 2 << "c.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG filter, no extension") << "c" << 3 << "c.svg" << QByteArray("<?xml");
    QTest::newRow("bitmap filter, .png typed") << "c.png" << 1 << "c.png" << QByteArray("\x89PNG");
    QTest::newRow("PNG filter, .svg typed") << "c.svg" << 2 << "c.svg" << QByteArray("<?xml");
    QTest::newRow("SVG filter, .BMP typed") << "c.BMP" << 3 << "c.BMP" << QByteArray("BM");
    QTest::newRow("PNG filter, unknown extension") << "c.pic" << 2 << "c.pic" << QByteArray("\x89PNG");
}

void ReportTest::chartFollowsItsExtension()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const ReportProfile profile = domProfile();
    FilledReport report(profile);
    {
        SaveAnswer save(dir.filePath(typed), filter);
        report.btSaveToFileClick();
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(readAll(dir.filePath(written)).startsWith(start));
}

// The table page opens at its top with the thumb at the top; dragging the
// thumb down brings the lower rows into view.
void ReportTest::tableScrollsAsItsBarIsDragged()
{
    const ReportProfile profile = profileOf({3.3});
    FilledReport report(profile);
    report.show();
    report.findChild<QTabWidget *>()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    auto *box = report.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    QScrollBar *bar = box->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->minimum());
    const QRect thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    QVERIFY(thumb.top() - groove.top() < groove.bottom() - thumb.bottom());
    dragThumb(bar, QPoint(0, groove.height()));
    QCOMPARE(bar->value(), bar->maximum());
    const auto *table = box->findChild<ReportTable *>();
    QVERIFY(table->y() < 0);
    QLabel *last = table->NameLabels().last();
    QVERIFY(box->viewport()->rect().contains(last->mapTo(box->viewport(), last->rect().center())));
}

TARNAVEL_TEST_MAIN(ReportTest)
#include "tst_report.moc"
