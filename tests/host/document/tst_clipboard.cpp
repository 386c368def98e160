// Copy and paste through the real windows: rich text goes on the clipboard as
// RTF beside HTML and plain text, and a paste prefers RTF, also as other
// word processors put it there.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/textformat.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

namespace {

// RTF keeps to ASCII: everything else as \uN? .
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out += c.unicode() < 128 ? QByteArray(1, char(c.unicode()))
                                 : "\\u" + QByteArray::number(c.unicode()) + "?";
    return out;
}

struct Found
{
    int bulleted = 0;
    int tables = 0;
    int redCharacters = 0;
    int pictures = 0;
};

// What the document holds that a paste must keep.
Found inspect(QTextDocument *document)
{
    Found found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (textformat::isBulleted(block.textList()))
            ++found.bulleted;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.foreground().color() == QColor(Qt::red))
                found.redCharacters += it.fragment().length();
            if (format.isImageFormat()) {
                const QVariant image = document->resource(
                    QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
                if (!image.value<QImage>().isNull())
                    ++found.pictures;
            }
        }
    }
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (qobject_cast<QTextTable *>(frame))
            ++found.tables;
    return found;
}

} // namespace

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void init();
    void cleanup();
    void roundTripKeepsEverything_data();
    void roundTripKeepsEverything();
    void pasteOfOtherWordProcessors();
    void copyCarriesTheDocumentFont();
    void pasteOverSelection_data();
    void pasteOverSelection();
    void pictureFromOtherPrograms_data();
    void pictureFromOtherPrograms();

private:
    std::unique_ptr<NoStore> m_noStore;
    std::unique_ptr<TfmTavMain> m_main;
    std::unique_ptr<MessageRecorder> m_guard;
};

void ClipboardTest::init()
{
    m_noStore = std::make_unique<NoStore>();
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void ClipboardTest::cleanup()
{
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    m_main.reset();
    m_noStore.reset();
    QGuiApplication::clipboard()->clear();
}

void ClipboardTest::roundTripKeepsEverything_data()
{
    QTest::addColumn<bool>("sameDocument");
    QTest::addColumn<int>("filler"); // plain paragraphs before the list
    QTest::newRow("into another document") << false << 0;
    QTest::newRow("into the same document") << true << 0;
    // Long enough to be laid out afresh in steps after the paste.
    QTest::newRow("large, into another document") << false << 3000;
    QTest::newRow("large, into the same document") << true << 3000;
    // Over a megabyte of RTF: read on a worker thread while the window paints.
    QTest::newRow("very large, into another document") << false << 8000;
}

// A document with a bulleted list, a table, coloured text and a picture is
// copied whole and pasted: everything arrives.
void ClipboardTest::roundTripKeepsEverything()
{
    QFETCH(bool, sameDocument);
    QFETCH(int, filler);
    TfmTavEditor *source = m_main->FileNew();
    TRichEdit *editor = source->Editor();
    QTextDocument *document = editor->document();
    QTextCursor cursor(document);
    for (int i = 0; i < filler; ++i)
        cursor.insertText(QStringLiteral("Строка %1 длинного текста для вставки.\n").arg(i));
    const int listStart = cursor.position();
    cursor.insertText(QStringLiteral("первый пункт"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("второй пункт"));
    QTextCursor list(document);
    list.setPosition(listStart);
    list.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    textformat::setBulleted(list, true);
    cursor.insertBlock();
    textformat::setBulleted(cursor, false);
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("ячейка"));
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    cursor.insertText(QStringLiteral("красный"), red);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    document->addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    cursor.insertImage(QStringLiteral("picture"));
    const Found before = inspect(document);
    QCOMPARE(before.bulleted, 2);
    QCOMPARE(before.tables, 1);
    QCOMPARE(before.redCharacters, 7);
    QCOMPARE(before.pictures, 1);

    const MainActions &a = m_main->actions();
    editor->setFocus();
    a.EditSelectAllCmd->trigger();
    a.EditCopyCmd->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->formats().contains("text/rtf"));
    QVERIFY(data->data("text/rtf").startsWith("{\\rtf"));
    QVERIFY(data->hasHtml());
    QVERIFY(data->text().contains(QStringLiteral("второй пункт")));

    TfmTavEditor *target = sameDocument ? source : m_main->FileNew();
    TRichEdit *into = target->Editor();
    QTextCursor end(into->document());
    end.movePosition(QTextCursor::End);
    into->setTextCursor(end);
    const QString textBefore = into->toPlainText();
    a.EditPasteCmd->trigger();
    const Found after = inspect(into->document());
    const int copies = sameDocument ? 2 : 1;
    QCOMPARE(after.bulleted, 2 * copies);
    QCOMPARE(after.tables, copies);
    QCOMPARE(after.redCharacters, 7 * copies);
    QCOMPARE(after.pictures, copies);
    const QString pasted = into->toPlainText();
    QVERIFY(pasted.contains(QStringLiteral("ячейка")));
    if (filler > 0) {
        QCOMPARE(pasted.count(QStringLiteral("длинного текста")), filler * copies);
        // The paste returns before the text is laid out up to the caret, and
        // the focus leaving and coming back lays out nothing at once.
        const int caret = into->textCursor().position();
        QVERIFY(!into->isLaidOutTo(caret));
        into->clearFocus();
        into->setFocus();
        QVERIFY(!into->isLaidOutTo(caret));
    }

    // Once the text is laid out up to the caret, the status bar shows it.
    QTRY_VERIFY(into->isLaidOutTo(into->textCursor().position()));
    QTRY_COMPARE(m_main->statusPanel(0)->text(),
                 target->caretPositionText(into->textCursor().position()));

    // One step takes the whole paste back, and brings it again.
    a.EditUndoCmd->trigger();
    QCOMPARE(into->toPlainText(), textBefore);
    into->redo();
    QCOMPARE(into->toPlainText(), pasted);
    QCOMPARE(inspect(into->document()).tables, copies);
}

// RTF as LibreOffice puts it on the clipboard wins over the HTML beside it.
void ClipboardTest::pasteOfOtherWordProcessors()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f3\\fswiss\\fprq2\\fcharset204 Liberation Sans;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0"
        "\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0{\\leveltext\\'01"
        "\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid1}}\n"
        "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
        "\\pard\\plain \\s0\\ql\\ltrpar\\ls1\\li720\\fi-360{\\listtext\\pard\\plain \\u8226\\'95\\tab}"
        "{\\rtlch \\ltrch\\loch\\f3\\fs24 " +
        rtfText(QStringLiteral("Первый")) +
        "}\\par\n"
        "\\pard\\plain \\s0\\ql\\ltrpar\\ls1\\li720\\fi-360{\\listtext\\pard\\plain \\u8226\\'95\\tab}"
        "{\\rtlch \\ltrch\\loch\\f3\\fs24 " +
        rtfText(QStringLiteral("Второй")) +
        "}\\par\n"
        "\\pard\\plain \\s0\\ql{\\cf2\\b\\fs28 " + rtfText(QStringLiteral("Красный")) + "}\\par}";
    auto *data = new QMimeData;
    data->setData("text/rtf", rtf);
    data->setHtml(QStringLiteral("<p>только HTML</p>"));
    data->setText(QStringLiteral("только текст"));
    QGuiApplication::clipboard()->setMimeData(data);

    TfmTavEditor *window = m_main->FileNew();
    QTextEdit *editor = window->Editor();
    QTRY_VERIFY(m_main->actions().EditPasteCmd->isEnabled());
    m_main->actions().EditPasteCmd->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Первый\nВторой\nКрасный"));
    const Found found = inspect(editor->document());
    QCOMPARE(found.bulleted, 2);
    QCOMPARE(found.redCharacters, 7);
    QTextCursor last(editor->document()->lastBlock());
    last.movePosition(QTextCursor::NextCharacter);
    QVERIFY(last.charFormat().font().bold());
    QCOMPARE(last.charFormat().fontPointSize(), 14.0);
    QCOMPARE(last.charFormat().font().family(), QStringLiteral("Liberation Sans"));
}

// Text in the document's own face and size is copied in that face and size
// in every form, so a program that takes the HTML (a browser, a mail
// program) shows it as the editor did, not in its own default font.
void ClipboardTest::copyCarriesTheDocumentFont()
{
    TfmTavEditor *window = m_main->FileNew();
    TRichEdit *editor = window->Editor();
    QFont face = editor->document()->defaultFont();
    face.setPointSize(17);
    editor->document()->setDefaultFont(face);
    editor->setPlainText(QStringLiteral("Текст без особого оформления"));
    editor->setFocus();
    m_main->actions().EditSelectAllCmd->trigger();
    m_main->actions().EditCopyCmd->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasHtml());

    QTextDocument elsewhere;
    elsewhere.setDefaultFont(QFont(QStringLiteral("Some Other Face"), 8));
    elsewhere.setHtml(data->html());
    QCOMPARE(elsewhere.toPlainText(), QStringLiteral("Текст без особого оформления"));
    QTextCursor first(&elsewhere);
    first.movePosition(QTextCursor::NextCharacter);
    const QFont shown = first.charFormat().font().resolve(elsewhere.defaultFont());
    QCOMPARE(shown.family(), face.family());
    QCOMPARE(shown.pointSize(), 17);
}

void ClipboardTest::pasteOverSelection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("RTF") << "text/rtf"
                         << QByteArray("{\\rtf1\\ansi{\\b ") + rtfText(QStringLiteral("жирно")) +
                                "}}"
                         << QStringLiteral("жирно");
    QTest::newRow("HTML") << "text/html" << QStringLiteral("<b>жирно</b>").toUtf8()
                          << QStringLiteral("жирно");
    QTest::newRow("plain text with a tab")
        << "text/plain" << QStringLiteral("раз\tдва").toUtf8() << QStringLiteral("раз\tдва");
    QTest::newRow("plain text with CR LF line ends")
        << "text/plain" << QStringLiteral("раз\r\nдва\r\n\r\nтри").toUtf8()
        << QStringLiteral("раз\nдва\n\nтри");
    QTest::newRow("a picture") << "image/png" << QByteArray()
                               << QString(QChar::ObjectReplacementCharacter);
}

// A paste over a selection replaces it, and one undo brings the selected
// text back as it was.
void ClipboardTest::pasteOverSelection()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pasted);
    auto *data = new QMimeData;
    if (type == QLatin1String("image/png")) {
        QImage picture(6, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
    } else {
        data->setData(type, bytes);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    TfmTavEditor *window = m_main->FileNew();
    TRichEdit *editor = window->Editor();
    editor->setPlainText(QStringLiteral("один два три"));
    QTextCursor selection(editor->document());
    selection.setPosition(5);
    selection.setPosition(8, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    editor->setFocus();
    QTRY_VERIFY(m_main->actions().EditPasteCmd->isEnabled());
    m_main->actions().EditPasteCmd->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("один ") + pasted + QStringLiteral(" три"));
    m_main->actions().EditUndoCmd->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("один два три"));
}

void ClipboardTest::pictureFromOtherPrograms_data()
{
    QTest::addColumn<QString>("html"); // beside the picture; none when null
    QTest::addColumn<QString>("text"); // the text the paste must bring
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("width");         // the picture's, in pixels
    QTest::addColumn<double>("shownWidth"); // as the text shows it
    const QString picture(QChar::ObjectReplacementCharacter);
    // The word report's chart goes on the clipboard as a picture alone.
    QTest::newRow("a picture alone") << QString() << picture << 1 << 40 << 40.0;
    // A browser's "copy image": its HTML names the picture by a web address
    // the editor cannot load, the picture itself lies beside it.
    QTest::newRow("a browser's picture")
        << QStringLiteral("<html><body><img src=\"https://example.invalid/p.png\"></body></html>")
        << picture << 1 << 40 << 40.0;
    QTest::newRow("text beside a picture") << QStringLiteral("<p>подпись к рисунку</p>")
                                           << QStringLiteral("подпись к рисунку") << 0 << 40 << 0.0;
    // A screen shot is shown, saved and printed as wide as an A4 page's text.
    QTest::newRow("wider than a page") << QString() << picture << 1 << 1920 << 642.0;
}

// A picture another program copied is pasted into the text as a picture of
// the document, which a copy, a save and undo treat as any other.
void ClipboardTest::pictureFromOtherPrograms()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(int, pictures);
    QFETCH(int, width);
    QFETCH(double, shownWidth);
    QImage picture(width, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    auto *data = new QMimeData;
    data->setImageData(picture);
    if (!html.isNull())
        data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);

    TfmTavEditor *window = m_main->FileNew();
    TRichEdit *editor = window->Editor();
    editor->setFocus();
    editor->insertPlainText(QStringLiteral("до "));
    const MainActions &a = m_main->actions();
    QTRY_VERIFY(a.EditPasteCmd->isEnabled());
    a.EditPasteCmd->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("до ") + text);
    QCOMPARE(inspect(editor->document()).pictures, pictures);
    if (pictures == 0)
        return;
    QTextCursor at(editor->document());
    at.setPosition(editor->document()->characterCount() - 1);
    const QTextImageFormat format = at.charFormat().toImageFormat();
    const QImage shown = editor->document()
                             ->resource(QTextDocument::ImageResource, QUrl(format.name()))
                             .value<QImage>();
    QCOMPARE(shown.size(), picture.size());
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::darkGreen));
    const double displayed = format.width() > 0 ? format.width() : shown.width();
    QVERIFY2(qAbs(displayed - shownWidth) < 1, qPrintable(QString::number(displayed)));
    const double displayedHeight = format.height() > 0 ? format.height() : shown.height();
    QVERIFY(qAbs(displayedHeight / displayed - 30.0 / width) < 0.01);

    // Copied on into another document, the picture goes along.
    a.EditSelectAllCmd->trigger();
    a.EditCopyCmd->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data("text/rtf").contains("\\pngblip"));
    TfmTavEditor *other = m_main->FileNew();
    a.EditPasteCmd->trigger();
    QCOMPARE(inspect(other->Editor()->document()).pictures, 1);

    // One undo takes the first paste back.
    window->Editor()->undo();
    QCOMPARE(window->Editor()->toPlainText(), QStringLiteral("до "));
}

TARNAVEL_TEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
