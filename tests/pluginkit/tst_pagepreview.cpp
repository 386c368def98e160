// The print preview of a written page: the page lies in a private folder
// (0700, a fresh name) while the preview shows it and is gone afterwards; a
// missing library or page is told apart; nothing named like the page in the
// temporary folder, a link least of all, is touched.
#include "libraries.h"
#include "pagepreview.h"
#include "qtestmain.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

namespace {

const QByteArray Page = "<html><body><img src=\"tmprpt.bmp\"></body></html>\r\n";
const QByteArray Own = "the user's own file\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PagePreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_fixture = dlopen(FIXTURES "/preview.so", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_fixture, dlerror());
    }
    void cleanupTestCase()
    {
        pluginkit::setBareName(QStringLiteral("pagepeek"), QString());
        if (m_fixture)
            dlclose(m_fixture);
    }

    void preview_data();
    void preview();

private:
    template <typename F> F fn(const char *name) const
    {
        return reinterpret_cast<F>(dlsym(m_fixture, name));
    }

    void *m_fixture = nullptr;
};

void PagePreviewTest::preview_data()
{
    QTest::addColumn<QString>("library");  // the bare name "pagepeek" stands for
    QTest::addColumn<bool>("pageWritten"); // the writer succeeds
    QTest::addColumn<bool>("temporary");   // the system's temporary folder exists
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("problem"); // what *problem holds (a part of it)

    const QString preview = QStringLiteral(FIXTURES "/preview");
    QTest::newRow("shown") << preview << true << true << int(pluginkit::Preview::Shown) << "";
    QTest::newRow("no preview library")
        << "no-such-preview" << true << true << int(pluginkit::Preview::LibraryMissing)
        << "no-such-preview";
    QTest::newRow("library without CreatePreview")
        << QStringLiteral(FIXTURES "/two") << true << true
        << int(pluginkit::Preview::LibraryMissing) << "pagepeek.so lacks CreatePreview";
    QTest::newRow("page not written")
        << preview << false << true << int(pluginkit::Preview::PageFailed) << "disk full";
    QTest::newRow("no temporary folder")
        << preview << true << false << int(pluginkit::Preview::PageFailed)
        << "Не удалось создать временную папку для просмотра: временная папка";
}

void PagePreviewTest::preview()
{
    QFETCH(QString, library);
    QFETCH(bool, pageWritten);
    QFETCH(bool, temporary);
    QFETCH(int, result);
    QFETCH(QString, problem);

    // The system's temporary folder, with links named as the page and its
    // picture planted in it by someone else.
    QTemporaryDir outer, victims;
    const QString tmp = temporary ? outer.path() : outer.filePath(QStringLiteral("gone"));
    if (temporary)
        for (const char *name : {"tmprpt.htm", "tmprpt.bmp"}) {
            QFile victim(victims.filePath(QLatin1String(name)));
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write(Own);
            victim.close();
            QVERIFY(QFile::link(victim.fileName(), outer.filePath(QLatin1String(name))));
        }
    pluginkit::setBareName(QStringLiteral("pagepeek"), library);
    fn<void (*)()>("FixturePreviewClear")();

    QString written, said;
    QFile::Permissions modeDuringWrite;
    pluginkit::Preview outcome;
    {
        ScopedEnv folder("TMPDIR", tmp);
        outcome = pluginkit::previewPage(
            QStringLiteral("tmprpt.htm"),
            [&](const QString &path, QString *error) {
                written = path;
                modeDuringWrite = QFileInfo(QFileInfo(path).absolutePath()).permissions();
                if (!pageWritten) {
                    *error = QStringLiteral("disk full");
                    return false;
                }
                QFile picture(QFileInfo(path).dir().filePath(QStringLiteral("tmprpt.bmp")));
                QFile page(path);
                return picture.open(QIODevice::NewOnly) && picture.write("BM") == 2 &&
                       page.open(QIODevice::NewOnly) && page.write(Page) == Page.size();
            },
            &said);
    }

    QCOMPARE(int(outcome), result);
    if (problem.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(problem), qPrintable(said));
    const int calls = fn<int (*)()>("FixturePreviewCalls")();
    QCOMPARE(calls, result == int(pluginkit::Preview::Shown) ? 1 : 0);
    if (!temporary) {
        QVERIFY(written.isEmpty()); // nobody was asked to write
        return;
    }
    // The page went into a private folder made below the temporary one,
    // under the name asked for, and the folder is gone with all it held.
    const QFileInfo page(written);
    QCOMPARE(page.fileName(), QStringLiteral("tmprpt.htm"));
    QCOMPARE(QFileInfo(page.absolutePath()).absolutePath(),
             QFileInfo(outer.path()).absoluteFilePath());
    const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(modeDuringWrite.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner));
    QVERIFY(!(modeDuringWrite & others));
    QVERIFY(!QFileInfo::exists(page.absolutePath()));
    if (result == int(pluginkit::Preview::Shown)) {
        QCOMPARE(QString::fromUtf8(fn<const char *(*)()>("FixturePreviewPath")()), written);
        QCOMPARE(fn<int (*)()>("FixturePreviewFolderMode")(), 0700);
        size_t size = 0;
        const char *content = fn<const char *(*)(size_t *)>("FixturePreviewContent")(&size);
        QCOMPARE(QByteArray(content, qsizetype(size)), Page);
    }
    // The planted links are where they were and what they lead to is whole.
    const QStringList left =
        QDir(outer.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(left, (QStringList{QStringLiteral("tmprpt.bmp"), QStringLiteral("tmprpt.htm")}));
    for (const QString &name : left) {
        QVERIFY(QFileInfo(outer.filePath(name)).isSymLink());
        QCOMPARE(readAll(victims.filePath(name)), Own);
    }
}

TARNAVEL_TEST_GUILESS_MAIN(PagePreviewTest)
#include "tst_pagepreview.moc"
