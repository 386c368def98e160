// Reading and writing documents at the limits: a file too large to open is
// refused before it is read, something that is not a file is refused at once,
// and a full disk is named as such.
#include "documentio.h"
#include "prerequisites.h"
#include "qtestmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class DocumentLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedBeforeReading_data();
    void refusedBeforeReading();
    void fullDiskIsNamed();
};

void DocumentLimitsTest::refusedBeforeReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a document above 1 GB") << "huge"
                                           << "Файл больше 1 ГБ";
    QTest::newRow("a FIFO") << "fifo"
                            << "Это не обычный файл";
    QTest::newRow("a device without end") << "/dev/zero"
                                          << "Это не обычный файл";
    QTest::newRow("a folder") << "folder"
                              << "Это папка, а не файл";
}

void DocumentLimitsTest::refusedBeforeReading()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("документ.txt");
    if (kind == "huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(docio::MaxDocumentBytes + 1)); // sparse: costs no disk
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        path = dir.path();
    } else {
        path = kind;
    }
    QTextDocument document;
    document.setPlainText("прежний текст");
    QString error;
    QVERIFY(!docio::load(path, &document, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(document.toPlainText(), QString("прежний текст"));
}

void DocumentLimitsTest::fullDiskIsNamed()
{
    QTemporaryDir dir;
    QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dir.path()).constData(),
                                                      "tmpfs", 0, "size=64k") == 0,
                          "root, to mount a small tmpfs");
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH); });
    QTextDocument document;
    document.setPlainText(QString(200000, QChar(0x0436)));
    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Writing .* failed"));
    QVERIFY(!docio::save(document, dir.filePath("a.txt"), docio::Format::Text, &error));
    QVERIFY2(error.contains("Недостаточно места на диске"), qPrintable(error));
}

TARNAVEL_TEST_GUILESS_MAIN(DocumentLimitsTest)
#include "tst_documentlimits.moc"
