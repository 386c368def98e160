// Not a test: a paragraph of a relaxation text in the program with the spell
// underlines on, the pole panel beside it and the synonyms window over it,
// saved as pictures for a person to look at (and for the user's guide).
// Usage: wordpick_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "document/editorwindow.h"
#include "document/overlayservice.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include "documentword.h"
#include "polepanel.h"
#include "synonymswindow.h"
#include "wordpickitems.h"

#include "normfreqlink.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

// Fills one document in the real main window and opens each writing aid on it in turn, taking
// pictures in between. Both aids work on that document's editor, so the order counts: the spell
// check settles first, the panel then marks the text, and the synonyms window opens after the
// pictures of the marks are taken. The waiting loops keep the event loop running and are bounded,
// so a check that does not finish delays the pictures without hanging the run.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const sonprobe::NormFreqLink norms;
    TfmTavMain main;
    main.resize(680, 440);
    main.move(0, 0);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    TfmTavEditor *window = main.FileNew();
    window->showMaximized();
    window->Editor()->setPlainText(QStringLiteral(
        "Устройтесь поудобнее и позвольте себе отдохнуть. С каждым вдохом тело становится мягче и "
        "легче, а дыхание — ровнее и спокойнее. Представьте тихий лес, нежный свет и шелест листвы. "
        "Мысли плывут медленно, как облака, и вы погружаетесь всё глубже в приятное, теплое "
        "спакойствие. Вам хорошо и безопасно; шум и грохот дня остаются далеко."));
    SpellHighlighter *spelling = window->Editor()->findChild<SpellHighlighter *>();
    // At most 200 waits of 50 ms, about ten seconds.
    for (int i = 0; i < 200 && !(spelling->isActive() && spelling->isComplete()); ++i)
        QTest::qWait(50);

    wordpick::setOverlayService(overlayservice::table());
    wordpick::PolePanel *panel = wordpick::runPoleMarks(window);
    // Eight pixels right of the main window's frame, so one rectangle can take in both windows.
    panel->move(main.frameGeometry().right() + 8, 0);
    for (int i = 0; i < 100 && !panel->isComplete(); ++i)
        QTest::qWait(50);
    QTest::qWait(400);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect both = main.frameGeometry().united(panel->frameGeometry());
    // The screen is grabbed here because a widget's own grab() would show one window without its
    // frame.
    screen->grabWindow(0, both.x(), both.y(), both.width(), both.height())
        .save(folder + QStringLiteral("/pole-marks.png"));
    panel->grab().save(folder + QStringLiteral("/pole-panel.png"));
    // The misspelt word among the marks, close up.
    QTextCursor misspelt(window->Editor()->document());
    misspelt.setPosition(window->Editor()->toPlainText().indexOf(QStringLiteral("теплое")));
    const QRect at = window->Editor()->cursorRect(misspelt);
    // Two pixels above the cursor's rectangle and four below it, then four times as large each
    // way: 200 becomes 800.
    window->Editor()->viewport()->grab(QRect(at.x(), at.y() - 2, 200, at.height() + 6))
        .scaled(800, (at.height() + 6) * 4)
        .save(folder + QStringLiteral("/closeup.png"));

    QTextCursor cursor(window->Editor()->document());
    // Two letters past the start puts the caret inside "нежный", after "не".
    cursor.setPosition(window->Editor()->toPlainText().indexOf(QStringLiteral("нежный")) + 2);
    window->Editor()->setTextCursor(cursor);
    const wordpick::DocumentWord word = wordpick::wordAtCaret(window->Editor());
    wordpick::SynonymsWindow synonyms(window->Editor(), word,
                                      wordpick::Thesaurus::shared(wordpick::processLanguage())->lookUp(word.text));
    synonyms.resize(760, 480);
    synonyms.show();
    (void)QTest::qWaitForWindowExposed(&synonyms);
    QTest::qWait(300);
    synonyms.grab().save(folder + QStringLiteral("/synonyms.png"));
    const QRect stress = synonyms.list()->visualItemRect(synonyms.list()->topLevelItem(1));
    // Three row heights from the second row on, enlarged three times: 420 becomes 1260.
    synonyms.list()->viewport()->grab(QRect(0, stress.y(), 420, stress.height() * 3))
        .scaled(1260, stress.height() * 9)
        .save(folder + QStringLiteral("/stress-closeup.png"));
    // Unsaved text would otherwise count as a change when the windows go.
    window->Editor()->document()->setModified(false);
    panel->close();
    return 0;
}
