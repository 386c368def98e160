// Files the plug-ins save for the user (reports as HTML, SVG, CSV, pictures):
// written whole or not at all. A full disk fails the save and leaves the file
// saved before as it was, however small the new one: a short file is held in
// Qt's buffer until the end, where a failed write once went unseen and an
// empty file replaced the old one.
#include "prerequisites.h"
#include "qtestmain.h"
#include "savefiles.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

class SaveFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
};

void SaveFilesTest::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a short page") << "bytes";
    QTest::newRow("a picture") << "image";
}

void SaveFilesTest::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray where = QFile::encodeName(dir.path());
    QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0,
                          "root, to mount a small tmpfs");
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
    const QString name = dir.filePath("отчет.html");
    const QByteArray before = "<html>the report saved before</html>";
    QString error;
    QVERIFY(pluginkit::saveBytes(name, before, &error));
    QFile filler(dir.filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::red);
    const bool saved = kind == "bytes" ? pluginkit::saveBytes(name, "<html>new</html>", &error)
                                       : pluginkit::saveImage(name, picture, "PNG", &error);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

TARNAVEL_TEST_GUILESS_MAIN(SaveFilesTest)
#include "tst_savefiles.moc"
