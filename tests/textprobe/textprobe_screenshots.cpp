// Pictures of the text plug-in's two windows and of the full report in the
// print preview, for a person to look at (not run by ctest):
//   textprobe_screenshots FOLDER [TEXT.txt]
// writes text-sounds.png, text-profile.png, full-report.png and
// profile-print.png (the profile window's print preview) there, for the
// text of the file (UTF-8) or a text of its own.
#include "fullreport.h"
#include "profilewindow.h"
#include "soundswindow.h"
#include "textreports.h"

#include "libload.h"
#include "pagepeek.h"
#include "wordentry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

namespace {

const QString Text = QStringLiteral(
    "Милая, нежная, ласковая ночь. Лиловые лилии, лилейные ивы, милые мили полей, и лунный свет льётся на ели.\n"
    "Вы слышите мой голос, он льётся, как мёд, и наполняет вас любовью, лёгкостью и миром. Вам мило, легко и ясно.\n"
    "Лелейте эти минуты: Лиля и Эля идут меж лилий, и лес ласково шелестит им вслед.");

void save(QWidget *window, const QString &path)
{
    window->resize(900, 650);
    window->show();
    QApplication::processEvents();
    window->grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QWidget document;
    auto *editor = new QTextEdit(&document);
    editor->setObjectName(QStringLiteral("Editor"));
    QFile source(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    editor->setPlainText(source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : Text);
    const textprobe::DocumentText text = textprobe::documentText(&document);
    QString error;

    textprobe::SoundsReport sounds;
    if (!textprobe::analyseSounds(text, QStringLiteral("Сеанс.rtf"), &sounds, &error))
        qFatal("%s", qPrintable(error));
    textprobe::TextSoundsWindow soundsWindow(sounds);
    save(&soundsWindow, folder.filePath(QStringLiteral("text-sounds.png")));

    textprobe::ProfileReport profile;
    if (!textprobe::analyseProfile(text, QStringLiteral("Сеанс.rtf"), &profile, &error))
        qFatal("%s", qPrintable(error));
    for (const sonprobe::ReportEntry &e : profile.profile.entries)
        qInfo("%s %.2f", qPrintable(e.pole), e.value);
    textprobe::TextProfileWindow profileWindow(profile);
    save(&profileWindow, folder.filePath(QStringLiteral("text-profile.png")));

    // The full report's page as the program writes it, in the real preview.
    QTemporaryDir temporary;
    const QString page = temporary.filePath(QStringLiteral("tmpfullrpt.htm"));
    QStringList lines{QStringLiteral("<html><body>"),
                      QStringLiteral("<p align=\"center\"><font size=\"5\">Полный отчет</font>"),
                      QStringLiteral("<br><font size=\"3\">(Сеанс.rtf)</font></p>")};
    lines << textprobe::soundsSection(sounds) << textprobe::profileSection(profile) << QStringLiteral("</body></html>");
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    for (const QString &line : lines)
        file.write(QByteArray::fromStdString(pluginkit::toCp1251(line)) + "\r\n");
    file.close();
    libload::Library pagepeek("pagepeek");
    auto createPreview = pagepeek.resolve<TCreatePreview>("CreatePreview");
    if (!createPreview)
        qFatal("no pagepeek.so");
    // Grabs the preview once it is up, then closes it.
    QString shot;
    QTimer grabber;
    QObject::connect(&grabber, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == &soundsWindow || w == &profileWindow)
            return;
        grabber.stop();
        w->resize(1000, 800);
        QTimer::singleShot(500, w, [w, &shot] {
            w->grab().save(shot);
            w->close();
        });
    });
    shot = folder.filePath(QStringLiteral("full-report.png"));
    grabber.start(100);
    createPreview(page.toUtf8().constData());
    // The profile window's print button: the page with its chart.
    shot = folder.filePath(QStringLiteral("profile-print.png"));
    grabber.start(100);
    profileWindow.preview();
    return 0;
}
