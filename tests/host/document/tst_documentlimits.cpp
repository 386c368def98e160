// Reading and writing documents at the limits: a file too large to open is
// refused before it is read, something that is not a file is refused at once,
// a package's kind and a text's encoding are told from the file's head
// without reading it whole, and a full disk is named as such.
#include "documentio.h"
#include "prerequisites.h"
#include "qtestmain.h"

#include <QDir>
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
    void packageToldWithoutReadingItWhole_data();
    void packageToldWithoutReadingItWhole();
    void textFormToldByItsHead_data();
    void textFormToldByItsHead();
    void fullDiskIsNamed_data();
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

void DocumentLimitsTest::packageToldWithoutReadingItWhole_data()
{
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("a Word 2007 document")
        << QByteArray("word/document.xml") << int(docio::Format::Docx) << false;
    QTest::newRow("an archive") << QByteArray("photos/1.jpg") << int(docio::Format::Text) << true;
}

// A 3 GB package (sparse: it costs no disk) whose table of contents lies
// far from both its head and its end: its kind is found all the same.
void DocumentLimitsTest::packageToldWithoutReadingItWhole()
{
    QFETCH(QByteArray, part);
    QFETCH(int, format);
    QFETCH(bool, foreign);
    QTemporaryDir dir;
    const QString path = dir.filePath("package.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray("PK\x03\x04", 4)));
    const qint64 directory = qint64(2) << 30;
    QByteArray entry = QByteArray("PK\x01\x02", 4) + QByteArray(42, '\0') + part;
    QVERIFY(file.seek(directory) && file.write(entry) == entry.size());
    const qint64 end = directory + entry.size() + (1 << 20);
    QByteArray record("PK\x05\x06", 4);
    record += QByteArray(8, '\0');
    for (const qint64 value : {qint64(entry.size()), directory})
        for (int i = 0; i < 4; ++i)
            record += char((value >> (8 * i)) & 0xFF);
    record += QByteArray(2, '\0');
    QVERIFY(file.seek(end) && file.write(record) == record.size());
    file.close();
    QCOMPARE(int(docio::formatOfFile(path)), format);
    QCOMPARE(docio::isForeignFile(path), foreign);
}

void DocumentLimitsTest::textFormToldByItsHead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("form");
    QTest::newRow("ascii, one line") << QByteArray("plain") << "txt:windows-1251/crlf";
    QTest::newRow("ascii, lf") << QByteArray("a\nb\n") << "txt:windows-1251/lf";
    // The head cannot tell; the file goes on in UTF-8, and stays so.
    QTest::newRow("ascii head of a longer utf-8 file") << QByteArray(100000, 'a') + "\nёж\n"
                                                       << "txt:utf-8/lf";
    QTest::newRow("utf-8 in the head")
        << QByteArray("ёж\n") + QByteArray(100000, 'a') << "txt:utf-8/lf";
}

// The form of a text file Save falls back on when the document was not read
// from it (a restored copy), from the file's head alone.
void DocumentLimitsTest::textFormToldByItsHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, form);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QCOMPARE(docio::formName(docio::formOfFile(path)), form);
}

// A full disk fails the save with its name, and the file saved before stays
// whole, however small the new text: a short one is held in Qt's buffer
// until the very end, where a failed write once went unseen and an empty
// file replaced the old one.
void DocumentLimitsTest::fullDiskIsNamed_data()
{
    QTest::addColumn<int>("characters");
    QTest::newRow("a large document") << 200000;
    QTest::newRow("a few words") << 40;
}

void DocumentLimitsTest::fullDiskIsNamed()
{
    QFETCH(int, characters);
    QTemporaryDir dir;
    QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dir.path()).constData(),
                                                      "tmpfs", 0, "size=64k") == 0,
                          "root, to mount a small tmpfs");
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH); });
    const QString saved = dir.filePath("a.txt");
    QTextDocument before;
    before.setPlainText(QStringLiteral("сохранённый текст"));
    QVERIFY(docio::save(before, saved, docio::Format::Text, nullptr));
    const QByteArray old = [&] {
        QFile file(saved);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QFile filler(dir.filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    QTextDocument document;
    document.setPlainText(QString(characters, QChar(0x0436)));
    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Writing .* failed"));
    QVERIFY(!docio::save(document, saved, docio::Format::Text, &error));
    QVERIFY2(error.contains("Недостаточно места на диске"), qPrintable(error));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.txt", "filler"}));
}

TARNAVEL_TEST_GUILESS_MAIN(DocumentLimitsTest)
#include "tst_documentlimits.moc"
