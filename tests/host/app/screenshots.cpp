// Not a test: shows the splash and the about box at the system's font and at a
// large one, and saves them as pictures for a person to look at.
// Usage: app_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "app/splash.h"

#include <QApplication>
#include <QTest>

namespace {

void save(QWidget &window, const QString &file)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(200);
    window.grab().save(file);
    window.hide();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QFont normal = QApplication::font();
    const struct
    {
        qreal scale;
        const char *name;
    } sizes[] = {{1.0, "normal"}, {2.0, "large"}};
    for (const auto &size : sizes) {
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * size.scale);
        QApplication::setFont(font);
        TfmSplash splash(QStringList{QStringLiteral("UKR"), QStringLiteral("TEST")});
        save(splash, folder + QStringLiteral("/splash-%1.png").arg(QLatin1String(size.name)));
        TfmSplash about(QStringList{});
        about.PrepareAboutBox();
        save(about, folder + QStringLiteral("/about-%1.png").arg(QLatin1String(size.name)));
    }
    return 0;
}
