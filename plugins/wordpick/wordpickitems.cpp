/*
 * Runs the two commands of the plug-in on a document window and owns what they share for the run.
 * Both need the window's editor and the statistics library, which loads at the first command that
 * gets that far and then stays. The synonyms window is modal and gone when its command returns,
 * while pole panels stay open, one for each document window, and are given the shared value cache.
 * So releaseAll takes the panels down before the cache and the library.
 */
#include "wordpickitems.h"

#include "polepanel.h"
#include "synonymswindow.h"
#include "thesaurus.h"

#include "libraries.h"
#include "normfreqlink.h"
#include "prompts.h"

#include <QList>
#include <QPointer>
#include <QTextEdit>

#include <memory>

namespace wordpick {

namespace {

const QString Phonostat = QStringLiteral("phonostat");

struct RunState
{
    const TOverlayService *service = nullptr;
    std::unique_ptr<sonprobe::NormFreqLink> norms;
    std::unique_ptr<ValueCache> cache;
    // A panel may be deleted elsewhere; its QPointer then turns null instead of dangling.
    QList<QPointer<PolePanel>> panels;
};

RunState &state()
{
    static RunState run;
    return run;
}

// The statistics library for the run; false after its message was shown.
bool haveNorms(QWidget *parent)
{
    RunState &run = state();
    if (!run.norms || !run.norms->ok())
        run.norms = std::make_unique<sonprobe::NormFreqLink>(pluginkit::bareName(Phonostat).toStdString());
    if (!run.norms->ok()) {
        pluginkit::showLoadError(parent, Phonostat, QString::fromStdString(run.norms->error()));
        // Dropping the failed link makes the next command try to load the library again.
        run.norms.reset();
        return false;
    }
    if (!run.cache)
        run.cache = std::make_unique<ValueCache>();
    return true;
}

QTextEdit *editorOf(QWidget *window)
{
    return window ? window->findChild<QTextEdit *>(QStringLiteral("Editor")) : nullptr;
}

} // namespace

void runSynonyms(QWidget *documentWindow)
{
    QTextEdit *editor = editorOf(documentWindow);
    if (!editor)
        return;
    const ThesaurusLanguage language = processLanguage();
    Thesaurus *thesaurus = Thesaurus::shared(language);
    if (!thesaurus) {
        prompts::error(documentWindow,
                       QStringLiteral("Не найден словарь синонимов (%1). Установите пакеты "
                                      "mythes-ru и mythes-uk.")
                           .arg(thesaurusPackage(language)),
                       QStringLiteral("Подбор слова по звучанию"));
        return;
    }
    const DocumentWord word = wordAtCaret(editor);
    if (!word.isValid()) {
        prompts::error(documentWindow,
                       QStringLiteral("Поставьте курсор на слово или выделите одно слово"),
                       QStringLiteral("Подбор слова по звучанию"));
        return;
    }
    if (!haveNorms(documentWindow))
        return;
    // A word the thesaurus does not have still opens the window, with an empty entry.
    SynonymsWindow window(editor, word, thesaurus->lookUp(word.text), documentWindow);
    window.exec();
}

PolePanel *runPoleMarks(QWidget *documentWindow)
{
    RunState &run = state();
    // Goes first because the loop below calls each panel without a null check.
    run.panels.removeIf([](const QPointer<PolePanel> &p) { return p.isNull(); });
    for (const QPointer<PolePanel> &panel : std::as_const(run.panels)) {
        if (panel->documentWindow() == documentWindow) {
            panel->show();
            panel->raise();
            panel->activateWindow();
            return panel;
        }
    }
    // Checked after the search, so a panel already open comes forward whether or not a service is
    // set.
    if (!run.service) {
        prompts::error(documentWindow, QStringLiteral("Программа не дает модулям подсвечивать текст"),
                       QStringLiteral("Подсветка по признаку"));
        return nullptr;
    }
    if (!editorOf(documentWindow) || !haveNorms(documentWindow))
        return nullptr;
    // The panel is handed a reference to the cache, so the cache must not be replaced while panels
    // live.
    auto *panel = new PolePanel(documentWindow, run.service, *run.cache, documentWindow->window());
    run.panels.append(panel);
    panel->show();
    return panel;
}

void setOverlayService(const TOverlayService *service)
{
    state().service = service;
}

const TOverlayService *overlayService()
{
    return state().service;
}

void releaseAll()
{
    RunState &run = state();
    // Deleting a null pointer does nothing, so panels already gone need no check.
    for (const QPointer<PolePanel> &panel : std::as_const(run.panels))
        delete panel.data();
    run.panels.clear();
    run.cache.reset();
    run.norms.reset();
}

} // namespace wordpick
