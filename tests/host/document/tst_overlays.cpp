// The overlays plug-ins mark a document with, through the example plug-in's
// "Длинные слова": the service reaches it, its marks show over the words of
// eight letters or more together with the spell underlines, follow typing and
// new paragraphs, are never part of the document (its formats, a saved and
// re-opened file, the clipboard), and go when the layer is removed. The
// overlays' own rules (marks that move with the text, a layer's marks kept
// inside the paragraph) are checked on a layer of the test's own.
#include "document/editorwindow.h"
#include "document/overlayservice.h"
#include "document/richedit.h"
#include "document/textoverlays.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include "testhelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <dlfcn.h>

#include <memory>

namespace {

constexpr int kLoadTimeoutMs = 120000; // dictionaries load slowly under sanitizers
const QColor LongWordColour = QColor::fromRgba(0x60ffd700u);

QStringList marked(QTextEdit *editor, const QColor &background)
{
    QStringList words;
    for (const QTextEdit::ExtraSelection &s : editor->extraSelections())
        if (s.format.background().style() != Qt::NoBrush && s.format.background().color() == background)
            words << s.cursor.selectedText();
    return words;
}

QStringList underlined(QTextEdit *editor)
{
    QStringList words;
    for (const QTextEdit::ExtraSelection &s : editor->extraSelections())
        if (s.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            words << s.cursor.selectedText();
    return words;
}

bool anyBackground(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush))
                return true;
    return false;
}

// The example plug-in, loaded as the program loads plug-ins, with the
// program's overlay service handed over.
struct ExamplePlugIn
{
    ExamplePlugIn() : handle(dlopen(EXAMPLE_PLUGIN, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle)
            return;
        const auto set = reinterpret_cast<TSetOverlayService>(dlsym(handle, "SetOverlayService"));
        mainProc = reinterpret_cast<TMainProc>(dlsym(handle, "MainProc"));
        if (set)
            set(overlayservice::table());
    }
    ~ExamplePlugIn()
    {
        if (handle)
            dlclose(handle);
    }
    void run(TfmTavEditor *window) { mainProc(window, "Документ1", 3); }

    void *handle;
    TMainProc mainProc = nullptr;
};

} // namespace

class OverlaysTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
        m_main->show();
    }
    void cleanup()
    {
        MessageRecorder answers(QMessageBox::No);
        m_main->close();
        m_main.reset();
    }

    void examplePlugInMarksLongWords()
    {
        ExamplePlugIn example;
        QVERIFY2(example.handle && example.mainProc, dlerror());
        TfmTavEditor *window = m_main->FileNew();
        QTextEdit *editor = window->Editor();
        editor->setPlainText(QStringLiteral("Удивительно тихий вечер, ошибкка и покой.\nСпокойствие."));
        SpellHighlighter *spelling = editor->findChild<SpellHighlighter *>();
        QTRY_VERIFY_WITH_TIMEOUT(spelling->isActive() && !spelling->service()->isLoading(), kLoadTimeoutMs);

        example.run(window);
        QTRY_COMPARE(marked(editor, LongWordColour),
                     (QStringList{QStringLiteral("Удивительно"), QStringLiteral("Спокойствие")}));
        // Both overlays show at once.
        QTRY_COMPARE(underlined(editor), QStringList{QStringLiteral("ошибкка")});
        QCOMPARE(marked(editor, LongWordColour).size(), 2);

        // Typing: a new long word in a new paragraph, the text before a mark
        // growing.
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\nЗамечательно"));
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("Ах, "));
        QTRY_COMPARE(marked(editor, LongWordColour),
                     (QStringList{QStringLiteral("Удивительно"), QStringLiteral("Спокойствие"),
                                  QStringLiteral("Замечательно")}));

        // Never part of the document: its formats, the clipboard, a saved file.
        QVERIFY(!anyBackground(*editor->document()));
        editor->selectAll();
        editor->copy();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied && copied->hasText());
        for (const QString &format : copied->formats()) {
            const QByteArray bytes = copied->data(format);
            QVERIFY2(!bytes.contains("\\highlight") && !bytes.contains("\\cb") &&
                         !bytes.contains("background"),
                     qPrintable(format));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("marks.rtf"));
        window->AssignDocumentName(path);
        QVERIFY(window->SaveDocument());
        TfmTavEditor *reopened = m_main->CreateDocumentWindow();
        QVERIFY(reopened->LoadDocumentFile(path));
        QCOMPARE(reopened->Editor()->toPlainText(), editor->toPlainText());
        QVERIFY(!anyBackground(*reopened->Editor()->document()));
        QVERIFY(marked(reopened->Editor(), LongWordColour).isEmpty());

        // Run again: the layer goes, the underlines stay.
        example.run(window);
        QVERIFY(marked(editor, LongWordColour).isEmpty());
        QCOMPARE(underlined(editor), QStringList{QStringLiteral("ошибкка")});
    }

    // A layer's marks move with the text typed before them in the paragraph
    // until the paragraph is marked again, and stay inside it: marks a layer
    // gives outside the text or with an unknown style are dropped.
    void marksFollowTheText()
    {
        TfmTavEditor *window = m_main->FileNew();
        QTextEdit *editor = window->Editor();
        editor->setPlainText(QStringLiteral("один два\nтри"));
        TextOverlays *overlays = TextOverlays::of(editor);
        QVERIFY(overlays);
        QTextCharFormat green;
        green.setBackground(Qt::green);
        int asked = 0;
        const int id = overlays->addLayer(
            {{green}, [&](QStringView text) {
                 ++asked;
                 QList<TextOverlays::Mark> marks;
                 const qsizetype at = text.indexOf(u"два");
                 if (at >= 0)
                     marks.append({int(at), 3, 0});
                 marks.append({int(text.size()) - 1, 5, 0}); // past the end
                 marks.append({0, 1, 7});                    // no such style
                 return marks;
             },
             {}});
        // A second layer shows with the first.
        QTextCharFormat red;
        red.setBackground(Qt::red);
        const int other = overlays->addLayer({{red}, [](QStringView text) {
                                                  QList<TextOverlays::Mark> marks;
                                                  if (text.startsWith(u"три"))
                                                      marks.append({0, 3, 0});
                                                  return marks;
                                              },
                                              {}});
        QTRY_VERIFY(overlays->isComplete(id) && overlays->isComplete(other));
        QCOMPARE(marked(editor, QColor(Qt::green)), QStringList{QStringLiteral("два")});
        QCOMPARE(marked(editor, QColor(Qt::red)), QStringList{QStringLiteral("три")});

        QTextCursor cursor(editor->document());
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("ещё "));
        // Moved at once, before the paragraph is asked again.
        QCOMPARE(overlays->isComplete(id), false);
        QStringList moved;
        overlays->forEachMark(id, [&](int, QStringView text, int) { moved << text.toString(); });
        QCOMPARE(moved, QStringList{QStringLiteral("два")});
        QTRY_VERIFY(overlays->isComplete(id));
        // A paragraph split: both halves are marked anew.
        cursor.setPosition(8);
        cursor.insertText(QStringLiteral("\n"));
        QTRY_VERIFY(overlays->isComplete(id));
        QList<int> positions;
        overlays->forEachMark(id, [&](int position, QStringView, int) { positions << position; });
        QCOMPARE(positions, QList<int>{10}); // "ещё один" ¶ " два"
        QCOMPARE(marked(editor, QColor(Qt::green)), QStringList{QStringLiteral("два")});
        QTRY_VERIFY(overlays->isComplete(other));
        QCOMPARE(marked(editor, QColor(Qt::red)), QStringList{QStringLiteral("три")});
        overlays->removeLayer(other);

        overlays->removeLayer(id);
        QVERIFY(marked(editor, QColor(Qt::green)).isEmpty());
        const int before = asked;
        cursor.insertText(QStringLiteral("два"));
        QTest::qWait(50);
        QCOMPARE(asked, before); // a removed layer is asked no more
    }

    // A paragraph many screens long (a text pasted without line ends) shows
    // only the marks in view: thousands of selections over one paragraph made
    // every repaint, the caret's blink among them, lay the paragraph out
    // again, and the program busy while idle. Scrolled on, the marks there
    // show.
    void aLongParagraphShowsTheMarksInView()
    {
        TfmTavEditor *window = m_main->FileNew();
        QTextEdit *editor = window->Editor();
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("два три ");
        editor->setPlainText(text);
        TextOverlays *overlays = TextOverlays::of(editor);
        QTextCharFormat green;
        green.setBackground(Qt::green);
        const int id = overlays->addLayer({{green},
                                           [](QStringView paragraph) {
                                               QList<TextOverlays::Mark> marks;
                                               for (qsizetype at = paragraph.indexOf(u"два");
                                                    at >= 0; at = paragraph.indexOf(u"два", at + 3))
                                                   marks.append({int(at), 3, 0});
                                               return marks;
                                           },
                                           {}});
        QTRY_VERIFY(overlays->isComplete(id));
        int all = 0;
        overlays->forEachMark(id, [&](int, QStringView, int) { ++all; });
        QCOMPARE(all, 20000);
        const auto shownFrom = [editor] {
            QList<int> starts;
            for (const QTextEdit::ExtraSelection &s : editor->extraSelections())
                if (s.format.background().color() == QColor(Qt::green))
                    starts << s.cursor.selectionStart();
            return starts;
        };
        QTRY_VERIFY(!shownFrom().isEmpty());
        QVERIFY2(shownFrom().size() < 2000, qPrintable(QString::number(shownFrom().size())));
        QCOMPARE(shownFrom().constFirst(), 0);

        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        editor->ensureCursorVisible();
        const int last = int(text.size()) - 8; // the last "два"
        QTRY_VERIFY(shownFrom().contains(last));
        QVERIFY(!shownFrom().contains(0));
        overlays->removeLayer(id);
    }

    // The same for the spell underlines, with no layer at all.
    void aLongParagraphShowsTheUnderlinesInView()
    {
        QTextEdit editor;
        editor.resize(600, 400);
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("двв три ");
        editor.setPlainText(text);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *overlays = new TextOverlays(&editor);
        QTextCharFormat wave;
        wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        QList<QTextEdit::ExtraSelection> underlines;
        for (int i = 0; i < 20000; ++i) {
            QTextCursor cursor(editor.document());
            cursor.setPosition(8 * i);
            cursor.setPosition(8 * i + 3, QTextCursor::KeepAnchor);
            underlines.append({cursor, wave});
        }
        overlays->setUnderlines(underlines);
        const auto shownFrom = [&editor] {
            QList<int> starts;
            for (const QTextEdit::ExtraSelection &s : editor.extraSelections())
                starts << s.cursor.selectionStart();
            return starts;
        };
        QVERIFY(!shownFrom().isEmpty());
        QVERIFY2(shownFrom().size() < 2000, qPrintable(QString::number(shownFrom().size())));
        QCOMPARE(shownFrom().constFirst(), 0);

        QTextCursor end(editor.document());
        end.movePosition(QTextCursor::End);
        editor.setTextCursor(end);
        editor.ensureCursorVisible();
        QTRY_VERIFY(shownFrom().contains(8 * 19999));
        QVERIFY(!shownFrom().contains(0));
    }

private:
    std::unique_ptr<TfmTavMain> m_main;
};

TARNAVEL_TEST_MAIN(OverlaysTest)
#include "tst_overlays.moc"
