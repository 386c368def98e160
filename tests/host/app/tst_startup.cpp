// The start-up sequence, the splash and the about box.
#include "app/splash.h"
#include "app/startup.h"
#include "scrollthumb.h"
#include "testhelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QTest>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

namespace {

// Searches the application's top-level widgets because startup::run() hands its splash to the test
// only through the wait callback. Returns null when no splash is visible, which the tests use as
// the answer "not up".
TfmSplash *visibleSplash()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<TfmSplash *>(widget); splash && splash->isVisible())
            return splash;
    return nullptr;
}

// Counts hidden splashes as well, unlike visibleSplash(), so a zero after startup::run() means the
// splash is gone and not merely out of sight.
int splashCount()
{
    int n = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        n += qobject_cast<TfmSplash *>(widget) ? 1 : 0;
    return n;
}

// A clock that only moves when the test moves it.
struct FakeClock
{
    // Not zero, so only the difference between two readings can lead to the waits the tests
    // expect.
    qint64 now = 100000;
    // The waits as they were asked for, before the cap of one second that waitMs puts on each.
    QList<qint64> waits;
    // Can only fall: a single wait with a hidden splash, or with another widget, leaves it false
    // for good. It also stays true when there was no wait at all.
    bool splashShownWhileWaiting = true;

    // The callbacks hold this object's address, so the FakeClock must outlive each clock made from
    // it and must not move. Copies of the returned clock still drive the same time and the same
    // list.
    startup::Clock clock()
    {
        startup::Clock c;
        c.nowMs = [this] { return now; };
        c.waitMs = [this](QWidget *splash, qint64 ms) {
            splashShownWhileWaiting = splashShownWhileWaiting && splash == visibleSplash();
            waits << ms;
            // A caller that asks again for the rest sees 5500 ms pass as requests of 5500, 4500,
            // 3500, 2500, 1500 and 500, six waits in all.
            now += qMin<qint64>(ms, 1000); // wakes early, as timers may
        };
        return c;
    }

    // How long the waits lasted in all.
    qint64 waited() const
    {
        // Adds what the clock moved, not what was asked. The requests overlap: for a rest of 5500
        // ms they would add up to 18000. The cap here must stay equal to the one in waitMs.
        qint64 sum = 0;
        for (qint64 w : waits)
            sum += qMin<qint64>(w, 1000);
        return sum;
    }
};

} // namespace

// The tests of the start-up sequence go through startup::run() with a FakeClock, so the splash's
// seconds cost no real time. Those of texts, labels and keys build a TfmSplash directly.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void splashWaitsOutItsTime_data();
    void splashWaitsOutItsTime();
    void startWithFilesWaitsToo_data();
    void startWithFilesWaitsToo();
    void clickOrKeyLeavesTheSplash_data();
    void clickOrKeyLeavesTheSplash();
    void textsNeverOverlap_data();
    void textsNeverOverlap();
    void versionLabel_data();
    void versionLabel();
    void aboutBoxClosesWithOk_data();
    void aboutBoxClosesWithOk();
    void addressLabels();
    void titlesAreTheCaptionsAlone();
    void scrollThumbStandsOut();

private:
    // Held as a member so that the guard lasts over all test functions, not just initTestCase().
    std::unique_ptr<MessageRecorder> m_guard;
};

void StartupTest::splashWaitsOutItsTime_data()
{
    QTest::addColumn<qint64>("creationMs");
    QTest::addColumn<qint64>("waitedMs");
    // The wait is what creation leaves of 7500 ms: 7500 - 2000 = 5500. A creation of 9000 ms has
    // used it up, and the wait is then 0, not negative.
    QTest::newRow("2 s start-up: 5.5 s more") << qint64(2000) << qint64(5500);
    QTest::newRow("9 s start-up: no wait") << qint64(9000) << qint64(0);
    QTest::newRow("instant start-up") << qint64(0) << qint64(7500);
}

void StartupTest::splashWaitsOutItsTime()
{
    QFETCH(qint64, creationMs);
    QFETCH(qint64, waitedMs);
    FakeClock fake;
    bool splashUpDuringCreation = false;
    QWidget *created = nullptr;
    std::unique_ptr<QWidget> main = startup::run(
        [&] {
            splashUpDuringCreation = visibleSplash() != nullptr;
            // Creation is made slow by moving the clock inside the factory, between the reading
            // before it and the one after it.
            fake.now += creationMs;
            auto window = std::make_unique<QWidget>();
            // Kept only to compare addresses: run() must give back the very window the factory
            // made.
            created = window.get();
            return window;
        },
        {}, fake.clock());

    QVERIFY(splashUpDuringCreation);
    QCOMPARE(main.get(), created);
    QVERIFY(!main->isVisible()); // shown by the caller after the splash
    QCOMPARE(fake.waited(), waitedMs);
    // With the 9 s row there may be no wait at all, and first() needs an element.
    if (!fake.waits.isEmpty())
        QCOMPARE(fake.waits.first(), waitedMs); // asks for the whole rest at once
    QVERIFY(fake.splashShownWhileWaiting);
    QCOMPARE(splashCount(), 0); // destroyed, not hidden
}

void StartupTest::startWithFilesWaitsToo_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("a file") << QStringList{"/texts/a.rtf"};
    // Mixes a word the splash knows with a file name, relative and not in Latin letters.
    QTest::newRow("a word and a relative file") << QStringList{"UKR", "Мой текст.rtf"};
    QTest::newRow("a file address") << QStringList{"file:///texts/a.rtf"};
    QTest::newRow("words only") << QStringList{"UKR", "admin"};
}

// Files from the command line or a file manager change nothing of the
// splash: it stays its full time, and the files open after it.
void StartupTest::startWithFilesWaitsToo()
{
    QFETCH(QStringList, parameters);
    FakeClock fake;
    bool splashShown = false;
    const std::unique_ptr<QWidget> main = startup::run(
        [&] {
            splashShown = visibleSplash() != nullptr;
            return std::make_unique<QWidget>();
        },
        parameters, fake.clock());
    QVERIFY(splashShown);
    // The factory moves no time here, so the whole minimum is still due whatever the parameters
    // are.
    QCOMPARE(fake.waited(), startup::SplashMinimumMs);
    QVERIFY(fake.splashShownWhileWaiting);
    QCOMPARE(splashCount(), 0);
}

void StartupTest::clickOrKeyLeavesTheSplash_data()
{
    QTest::addColumn<QString>("target"); // a child's name, or "" for the splash itself
    QTest::addColumn<int>("key");        // 0: a click
    QTest::newRow("click on the picture") << "Image1" << 0;
    QTest::newRow("click on the title") << "Label5" << 0;
    QTest::newRow("click on the web address") << "lbWebAddress" << 0;
    QTest::newRow("a letter") << "" << int(Qt::Key_A);
    QTest::newRow("Escape") << "" << int(Qt::Key_Escape);
    QTest::newRow("Enter") << "" << int(Qt::Key_Return);
    QTest::newRow("Shift alone") << "" << int(Qt::Key_Shift);
}

// The splash's wait takes no input. Even a click or a key that reaches the
// splash in the middle of its wait neither ends it nor opens an address: the
// splash stays up until its 7.5 s are over, then the start goes on to the
// main window.
void StartupTest::clickOrKeyLeavesTheSplash()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QList<QUrl> opened;
    DialogHandlers handlers({{}, {}, {}, [&](const QUrl &url) {
                                 opened << url;
                                 return true;
                             }});
    FakeClock fake;
    startup::Clock clock = fake.clock();
    // The fake's own wait is kept, because the wrapper below must still pass each request on to
    // it; without that the clock would stand still.
    const auto wait = clock.waitMs;
    bool delivered = false;
    clock.waitMs = [&](QWidget *splash, qint64 ms) {
        // Two waits on record make this the third call, with 2 s of the 7.5 s gone: well inside
        // the wait.
        if (!delivered && fake.waits.size() == 2) {
            // Set before the check below. A failed QVERIFY leaves only this lambda, and the next
            // call must get through to wait() so that time goes on.
            delivered = true;
            QWidget *widget = target.isEmpty() ? splash : splash->findChild<QWidget *>(target);
            QVERIFY(widget);
            if (key)
                QTest::keyClick(widget, Qt::Key(key));
            else
                QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        }
        wait(splash, ms);
    };
    const std::unique_ptr<QWidget> main =
        startup::run([] { return std::make_unique<QWidget>(); }, {}, clock);
    QVERIFY(main);
    // Without this a row would pass even though its click or key had never been sent.
    QVERIFY(delivered);
    QCOMPARE(fake.waited(), startup::SplashMinimumMs);
    QVERIFY(fake.splashShownWhileWaiting);
    QVERIFY(opened.isEmpty());
    QCOMPARE(splashCount(), 0);
}

void StartupTest::textsNeverOverlap_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("about");
    for (qreal points : {9.0, 10.0, 14.0, 20.0, 28.0, 36.0}) {
        QTest::addRow("splash, %g pt", points) << points << false;
        QTest::addRow("about box, %g pt", points) << points << true;
    }
}

// Whatever the system's font size, no text of the splash or the about box
// covers another or is cut off, and all lie inside the window; at the usual
// sizes the window has its designed size.
void StartupTest::textsNeverOverlap()
{
    QFETCH(qreal, points);
    QFETCH(bool, about);
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(points);
    // Set before the splash is built, so that its layout is made for this size.
    QApplication::setFont(font);
    // The font belongs to the whole application; the guard puts it back also when a check returns
    // early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    // Each of the three words adds its phrase to the version label, which makes it long enough to
    // test the wrapping and the room.
    TfmSplash splash(QStringList{"UKR", "ADMIN", "TEST"});
    if (about)
        splash.PrepareAboutBox();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    if (points <= 10)
        QCOMPARE(splash.size(), QSize(TfmSplash::ClientWidth, TfmSplash::ClientHeight));
    QVERIFY(splash.width() >= TfmSplash::ClientWidth && splash.height() >= TfmSplash::ClientHeight);

    QList<QWidget *> texts;
    for (const char *name :
         {"VersionLabel", "Label5", "Label4", "lbWebAddress", "lbEmailAddress", "btOK"})
        if (auto *widget = splash.findChild<QWidget *>(name); widget && widget->isVisible())
            texts << widget;
    // The button is hidden on the splash, so the filter above leaves it out there: five texts, and
    // six in the about box.
    QCOMPARE(texts.size(), about ? 6 : 5);
    for (QWidget *text : texts) {
        const QString name = text->objectName();
        QVERIFY2(splash.rect().contains(text->geometry()), qPrintable(name));
        const auto *label = qobject_cast<QLabel *>(text);
        // The height a wrapped label needs depends on the width it was given, so its size hint is
        // no measure for it.
        const int needed = label && label->wordWrap() ? label->heightForWidth(label->width())
                                                      : text->sizeHint().height();
        QVERIFY2(text->height() >= needed, qPrintable(name));
        if (!(label && label->wordWrap()))
            QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(name));
        // A rectangle intersects itself, so the text is not compared with itself.
        for (QWidget *other : texts)
            QVERIFY2(other == text || !text->geometry().intersects(other->geometry()),
                     qPrintable(name + QStringLiteral(" covers ") + other->objectName()));
    }
    // The texts grow with the system's: the smallest, the version, is never
    // smaller than the system's text, unless the screen has no room for that.
    const qreal system = QFontMetricsF(font).height();
    // A system text 24 px high needs a scale of at least 1.5 here; below that the check of the
    // version's size is left out.
    const bool roomy = TfmSplash::textScale() >= system / 16.0;
    const qreal version = QFontMetricsF(splash.findChild<QLabel *>("VersionLabel")->font()).height();
    if (roomy)
        QVERIFY2(version >= system - 1, qPrintable(QStringLiteral("%1 < %2").arg(version).arg(system)));
}

void StartupTest::versionLabel_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("expected");
    // The words count in either case, in their order, and again when repeated. They must match
    // whole: "ukrainian" adds nothing, though it begins with "ukr".
    QTest::newRow("none") << QStringList() << "Тарнавел 1.93";
    QTest::newRow("ukr admin") << QStringList{"ukr", "admin"}
                               << "Тарнавел 1.93 Украинский язык Режим администрирования";
    QTest::newRow("UKR UKR") << QStringList{"UKR", "UKR"}
                             << "Тарнавел 1.93 Украинский язык Украинский язык";
    QTest::newRow("others ignored")
        << QStringList{"RU", "Test", "-x", "ukrainian"} << "Тарнавел 1.93 Режим тестирования";
}

void StartupTest::versionLabel()
{
    QFETCH(QStringList, parameters);
    QFETCH(QString, expected);
    TfmSplash splash(parameters);
    QCOMPARE(splash.findChild<QLabel *>("VersionLabel")->text(), expected);
    // A second window, because PrepareAboutBox() changes the one it is called on. Both must show
    // the same text for the same parameters.
    TfmSplash about(parameters);
    about.PrepareAboutBox();
    QCOMPARE(about.findChild<QLabel *>("VersionLabel")->text(), expected);
}

void StartupTest::aboutBoxClosesWithOk_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void StartupTest::aboutBoxClosesWithOk()
{
    QFETCH(int, key);
    TfmSplash about(QStringList{});
    QCOMPARE(about.size(), QSize(TfmSplash::ClientWidth, TfmSplash::ClientHeight));
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    auto *ok = about.findChild<QPushButton *>("btOK");
    // isHidden() and not isVisible(): in a window not yet shown no child is visible, whether or
    // not it was hidden itself.
    QVERIFY(ok->isHidden());
    about.PrepareAboutBox();
    // exec() blocks, so the key press is queued before it and is sent from inside the dialog's own
    // event loop.
    QTimer::singleShot(0, &about, [&] {
        QTRY_VERIFY(about.isVisible());
        QTest::keyClick(&about, Qt::Key(key));
    });
    // Holds for Escape too, which a plain QDialog would answer with Rejected.
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(!ok->isHidden());
}

void StartupTest::addressLabels()
{
    QList<QUrl> opened;
    DialogHandlers handlers({{}, {}, {}, [&](const QUrl &url) {
                                 opened << url;
                                 return true;
                             }});
    TfmSplash about(QStringList{});
    about.PrepareAboutBox();
    about.show();
    auto *web = about.findChild<QLabel *>("lbWebAddress");
    auto *mail = about.findChild<QLabel *>("lbEmailAddress");
    const QColor maroon(0x80, 0, 0);
    QCOMPARE(web->palette().color(QPalette::WindowText), maroon);
    QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);

    // The first colour does not come back: the label is maroon until the pointer first enters,
    // blue under it and black once it has left.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(web, &enter);
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QApplication::sendEvent(web, &leave);
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(Qt::black));

    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened[0].scheme().startsWith("http"));
    // The label shows the bare host, so the scheme has to be added when the address is opened.
    QCOMPARE(opened[0].host(), web->text());
    QCOMPARE(opened[1].toString(), "mailto:" + mail->text());
}

// The platform appends a display name to every window's title; the program
// sets none, so dialogs and plug-in windows show their captions alone.
void StartupTest::titlesAreTheCaptionsAlone()
{
    startup::setIdentity();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tarnavel"));
    // Qt gives the application's name when no display name was set, so equal names mean that none
    // was.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QVERIFY(!QGuiApplication::windowIcon().isNull());
}

namespace {

// QRect's bottom and right are the last row and column inside it, so both loops include them. An
// empty area gives 0, the same as black.
qreal meanGrey(const QImage &image, const QRect &area)
{
    qreal sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++n)
            sum += qGray(image.pixel(x, y));
    return n ? sum / n : 0;
}

} // namespace

// The thumb is the darker part of a scroll bar, so it reads where it is: at
// the top while the top is shown. Dragging it down shows what lies below.
void StartupTest::scrollThumbStandsOut()
{
    startup::installStyle();
    QScrollArea area;
    // Needs no parent: setWidget() hands it to the scroll area, which deletes it.
    auto *content = new QWidget;
    content->setFixedSize(200, 1200);
    area.setWidget(content);
    area.resize(220, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar *bar = area.verticalScrollBar();
    const QRect thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    // Within a pixel of the groove's top, and with more than 20 px free below, so there is groove
    // to compare with and room for the drag.
    QVERIFY(thumb.top() <= groove.top() + 1 && thumb.bottom() < groove.bottom() - 20);
    const QImage image = bar->grab().toImage();
    // Keeps clear of the thumb and the edges. With the thumb ending at 70 and the groove at 290 it
    // covers rows 74 to 285.
    const QRect below(groove.left() + 3, thumb.bottom() + 4, groove.width() - 6, groove.bottom() - thumb.bottom() - 8);
    const qreal thumbGrey = meanGrey(image, thumb.adjusted(3, 3, -3, -3));
    const qreal grooveGrey = meanGrey(image, below);
    // Fifteen grey levels out of 255, so that a faint difference does not pass.
    QVERIFY2(thumbGrey < grooveGrey - 15, qPrintable(QStringLiteral("thumb %1, groove %2").arg(thumbGrey).arg(grooveGrey)));

    dragThumb(bar, QPoint(0, 60));
    QVERIFY(bar->value() > 0);
    // The content moves up under the viewport as the bar goes down, so its position turns
    // negative.
    QVERIFY(content->y() < 0);
    QApplication::setStyle(QStringLiteral("fusion"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
