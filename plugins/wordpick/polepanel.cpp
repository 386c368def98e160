/*
 * Registers an overlay layer on a document window and turns the marks found there into two
 * clickable word lists. The overlay service gets its spans for a text from markParagraph, while
 * marksChanged restarts a short timer whose end runs recount, which reads the marks back and
 * rebuilds the groups. m_pole and the shared value cache feed both the marking and the grouping.
 * The two callbacks receive the panel as their context, so the layer has to go before the panel
 * does.
 */
#include "polepanel.h"

#include "polechooser.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace wordpick {

namespace {

constexpr int WordRole = Qt::UserRole + 1;
// The lists wait for a pause in the marking before they are counted again.
constexpr int RecountMs = 150;

// The values are indexes into Styles, so both must keep the same order.
enum Style
{
    ForStyle,
    AgainstStyle
};

const TOverlayStyle Styles[] = {{PolePanel::ForColour, 0}, {PolePanel::AgainstColour, 0}};

QTextEdit *editorOf(QWidget *window)
{
    return window ? window->findChild<QTextEdit *>(QStringLiteral("Editor")) : nullptr;
}

// The key of a marked word's text (one word).
bool keyOf(QStringView text, WordKey *key)
{
    // Only the first word counts. The visitor cannot end the walk, so the flag shuts out later
    // words; `key` is left untouched when the text holds no word.
    bool found = false;
    textprobe::WordTally::forEachWord(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())),
        [&](size_t, size_t, const WordKey &k) {
            if (!found)
                *key = k;
            found = true;
        });
    return found;
}

} // namespace

PolePanel::PolePanel(QWidget *documentWindow, const TOverlayService *service, ValueCache &cache,
                     QWidget *parent)
    : QWidget(parent, Qt::Tool), m_window(documentWindow), m_service(service), m_cache(cache),
      m_recount(new QTimer(this))
{
    setObjectName(QStringLiteral("fmPoleMarks"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpSection", QStringLiteral("pole-marks"));
    QString name = documentWindow ? documentWindow->windowTitle() : QString();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Подсветка по признаку")
                                  : QStringLiteral("Подсветка по признаку — %1").arg(name));

    m_chooser = new PoleChooser(this);
    // Set before AddLayer, since markParagraph reads m_pole.
    m_pole = m_chooser->pole();
    m_forTitle = new QLabel(this);
    m_forTitle->setObjectName(QStringLiteral("lbFor"));
    m_againstTitle = new QLabel(this);
    m_againstTitle->setObjectName(QStringLiteral("lbAgainst"));
    m_for = new QListWidget(this);
    m_for->setObjectName(QStringLiteral("lvFor"));
    m_against = new QListWidget(this);
    m_against->setObjectName(QStringLiteral("lvAgainst"));
    const auto swatch = [](uint32_t argb) {
        // ForColour 0x9090e090 becomes "background: #9090e090;", so the two titles serve as a
        // legend to the marks.
        return QStringLiteral("background: %1;").arg(QColor::fromRgba(argb).name(QColor::HexArgb));
    };
    m_forTitle->setStyleSheet(swatch(ForColour));
    m_againstTitle->setStyleSheet(swatch(AgainstColour));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Признак:"), this));
    layout->addWidget(m_chooser);
    layout->addWidget(m_forTitle);
    layout->addWidget(m_for, 1);
    layout->addWidget(m_againstTitle);
    layout->addWidget(m_against, 1);

    m_recount->setSingleShot(true);
    m_recount->setInterval(RecountMs);
    connect(m_recount, &QTimer::timeout, this, &PolePanel::recount);
    connect(m_chooser, &PoleChooser::poleChosen, this, &PolePanel::setPole);
    for (QListWidget *list : {m_for, m_against})
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { selectNext(item->data(WordRole).toString()); });
    // With WA_DeleteOnClose set, closing also deletes the panel, so it goes when its document
    // window goes.
    if (documentWindow)
        connect(documentWindow, &QObject::destroyed, this, &QWidget::close);

    const TOverlayLayer layer = {this, 2, Styles, &PolePanel::markParagraph, &PolePanel::marksChanged};
    // Without a service or a window the layer is 0. A non-zero m_layer therefore implies a
    // service, which is why the later checks test m_layer and never m_service itself.
    m_layer = m_service && m_window ? m_service->AddLayer(m_window, &layer) : 0;
    recount();
    resize(280, 520);
}

PolePanel::~PolePanel()
{
    // Takes the layer, and with it the pointer to this panel, away from the service. m_window is a
    // QPointer and reads null once the document window is destroyed; the call is then left out.
    if (m_layer && m_window)
        m_service->RemoveLayer(m_window, m_layer);
}

int32_t PolePanel::markParagraph(void *context, const uint16_t *text, int32_t length, TOverlaySpan *spans,
                                 int32_t capacity)
{
    auto *panel = static_cast<PolePanel *>(context);
    int32_t count = 0;
    forEachLeaningWord(QStringView(reinterpret_cast<const char16_t *>(text), length), panel->m_pole,
                       panel->m_cache, [&](qsizetype start, qsizetype size, Leaning leaning) {
                           // Counting goes on past the capacity without writing: five leaning
                           // words with room for three fill three spans and return 5.
                           if (count < capacity)
                               spans[count] = {int32_t(start), int32_t(size),
                                               leaning == Leaning::For ? ForStyle : AgainstStyle};
                           ++count;
                       });
    return count;
}

void PolePanel::marksChanged(void *context)
{
    // Starting a running timer begins the wait anew, so changes 50 ms apart lead to a single
    // recount, 150 ms after the last one.
    static_cast<PolePanel *>(context)->m_recount->start();
}

bool PolePanel::isComplete() const
{
    return m_layer && m_window && m_service->IsComplete(m_window, m_layer) == 1;
}

void PolePanel::setPole(int pole)
{
    if (pole < 0 || pole >= PoleCount)
        return;
    // Set ahead of Remark, so that markParagraph weighs the words on the new pole.
    m_pole = pole;
    // Keeps the chooser in step when the pole is set from code. Moving its index this way does not
    // raise activated, so the call cannot come back here through poleChosen.
    m_chooser->setPole(pole);
    if (m_layer && m_window)
        m_service->Remark(m_window, m_layer);
    m_recount->start();
}

void PolePanel::recount()
{
    textprobe::WordTally words;
    // Without a layer the tally stays empty, and both lists and their counts come out empty too.
    // The callback is a plain function pointer and can capture nothing, so the tally travels as
    // its context.
    if (m_layer && m_window)
        m_service->ForEachMark(
            m_window, m_layer,
            [](void *context, int32_t, const uint16_t *text, int32_t length, int32_t) {
                static_cast<textprobe::WordTally *>(context)->addUtf16(
                    std::u16string_view(reinterpret_cast<const char16_t *>(text), size_t(length)));
            },
            &words);
    // The sides are worked out again from the word values on m_pole; the style of a mark plays no
    // part.
    m_groups = groupWords(words, m_pole, m_cache);
    const auto total = [](const QList<PoleWord> &group) {
        int sum = 0;
        for (const PoleWord &w : group)
            sum += w.occurrences;
        return sum;
    };
    m_forTitle->setText(QStringLiteral("%1 — слов: %2, вхождений: %3")
                            .arg(poleName(m_pole))
                            .arg(m_groups.forPole.size())
                            .arg(total(m_groups.forPole)));
    m_againstTitle->setText(QStringLiteral("Работает против (%1) — слов: %2, вхождений: %3")
                                .arg(poleName(oppositePole(m_pole)))
                                .arg(m_groups.against.size())
                                .arg(total(m_groups.against)));
    fill(m_for, m_groups.forPole);
    fill(m_against, m_groups.against);
    emit listsUpdated();
}

void PolePanel::fill(QListWidget *list, const QList<PoleWord> &words)
{
    list->clear();
    const QChar point = QLocale().decimalPoint().front();
    for (const PoleWord &w : words) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 — %2 (%3)").arg(w.word).arg(w.occurrences).arg(centsText(w.cents, point)), list);
        // selectNext compares this with wordText of each mark, so it has to stay the bare word,
        // without the count and value shown in the row.
        item->setData(WordRole, w.word);
        item->setToolTip(QStringLiteral("Щелкните, чтобы выделить следующее место в тексте"));
    }
}

bool PolePanel::selectNext(const QString &word)
{
    QTextEdit *editor = editorOf(m_window);
    if (!editor || !m_layer)
        return false;
    // Searching from the end of the selection steps past the word the previous click selected.
    // With marks at 10 and 40, each 5 long, an end of 15 leads to 40; from 45 nothing follows, and
    // the search wraps to 10.
    const int after = editor->textCursor().selectionEnd();
    int first = -1, next = -1, length = 0, firstLength = 0;
    struct Search
    {
        QString word;
        int after;
        int *first, *next, *length, *firstLength;
    } search{word, after, &first, &next, &length, &firstLength};
    m_service->ForEachMark(
        m_window, m_layer,
        [](void *context, int32_t position, const uint16_t *text, int32_t size, int32_t) {
            auto *s = static_cast<Search *>(context);
            // The callback has no way to stop the service, so the marks after the match are passed
            // over here.
            if (*s->next >= 0)
                return;
            WordKey key;
            const QStringView marked(reinterpret_cast<const char16_t *>(text), size);
            if (!keyOf(marked, &key) || wordText(key) != s->word)
                return;
            // The first match is kept with its own length as the place to wrap to.
            if (*s->first < 0) {
                *s->first = position;
                *s->firstLength = size;
            }
            if (position >= s->after) {
                *s->next = position;
                *s->length = size;
            }
        },
        &search);
    if (next < 0) {
        next = first; // from the top again
        length = firstLength;
    }
    // Still negative here means that no mark carries this word, and the selection stays as it was.
    if (next < 0)
        return false;
    QTextCursor cursor(editor->document());
    cursor.setPosition(next);
    cursor.setPosition(next + length, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    return true;
}

} // namespace wordpick
