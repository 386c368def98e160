// "Подсветка по признаку": a small panel beside a document that marks, as an
// overlay, every word significant on the chosen pole in one colour and every
// word significant on the opposite pole ("работает против") in another, and
// lists both groups with their occurrences, the most frequent first. Clicking
// a word selects its next occurrence in the document. The marks follow typing
// and go when the panel closes.
#pragma once

#include "polewords.h"

#include "plugin_api.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace wordpick {

class PoleChooser;

class PolePanel : public QWidget
{
    Q_OBJECT

public:
    // Colours of the marks (0xAARRGGBB).
    static constexpr uint32_t ForColour = 0x9090e090u;
    static constexpr uint32_t AgainstColour = 0x90f4a8a8u;

    // Marks the words of `documentWindow` through the program's overlay
    // service; `cache` holds the word profiles for the run.
    PolePanel(QWidget *documentWindow, const TOverlayService *service, ValueCache &cache,
              QWidget *parent = nullptr);
    ~PolePanel() override;

    QWidget *documentWindow() const { return m_window; }
    PoleChooser *chooser() const { return m_chooser; }
    QListWidget *forList() const { return m_for; }
    QListWidget *againstList() const { return m_against; }
    int pole() const { return m_pole; }
    const PoleWordGroups &groups() const { return m_groups; }
    // Whether the whole document carries the marks of the present pole.
    bool isComplete() const;

    void setPole(int pole);
    // Selects the next occurrence of a listed word after the caret.
    bool selectNext(const QString &word);

signals:
    // The lists were brought up to date with the marks.
    void listsUpdated();

private:
    static int32_t markParagraph(void *context, const uint16_t *text, int32_t length,
                                 TOverlaySpan *spans, int32_t capacity);
    static void marksChanged(void *context);
    void recount();
    void fill(QListWidget *list, const QList<PoleWord> &words);

    QPointer<QWidget> m_window;
    const TOverlayService *m_service;
    ValueCache &m_cache;
    int m_layer = 0;
    int m_pole = 0;
    PoleWordGroups m_groups;
    PoleChooser *m_chooser;
    QLabel *m_forTitle;
    QLabel *m_againstTitle;
    QListWidget *m_for;
    QListWidget *m_against;
    QTimer *m_recount;
};

} // namespace wordpick
