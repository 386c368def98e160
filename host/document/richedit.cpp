#include "document/richedit.h"

#include "document/richclipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <limits>

namespace {

// Text this far from the top is laid out at once when asked for.
constexpr int NearTop = 20000;
// A paste this long is laid out afresh from the top, in steps, instead of
// all at once before the window answers again.
constexpr int LargePaste = 100000;
// The width of an A4 page's text between margins of 2 cm, in the document's
// pixels (1/96 inch): 17 cm.
constexpr qreal WidestPicture = 170 / 25.4 * 96;

// Keeps the document from laying out while it changes (the layout does
// nothing while the page has no size); on leaving, the whole text is laid
// out again in steps from the top.
class DeferredLayout
{
public:
    explicit DeferredLayout(QTextDocument *document)
        : m_document(document), m_pageSize(document->pageSize())
    {
        m_document->setPageSize(QSizeF(0, 0));
    }
    ~DeferredLayout() { m_document->setPageSize(m_pageSize); }
    DeferredLayout(const DeferredLayout &) = delete;
    DeferredLayout &operator=(const DeferredLayout &) = delete;

private:
    QTextDocument *m_document;
    QSizeF m_pageSize;
};

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    // The margins beside the text show the page's colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    watchLayout();
    // A caret the user moved is not to be scrolled to any more.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { m_revealPending = false; });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::takeFollowingFormat);
    for (QObject *child : children())
        if (child->inherits("QWidgetTextControl"))
            m_control = child;
    if (m_control)
        m_control->installEventFilter(this);
}

void TRichEdit::takeFollowingFormat()
{
    // At a paragraph's start Qt types in the paragraph mark's format, which a
    // document read from a file need not share with the text after it: type,
    // and show in the tool bar, the format of the character that follows, as
    // word processors do.
    const QTextCursor caret = textCursor();
    if (caret.hasSelection() || !caret.atBlockStart() || caret.atBlockEnd())
        return;
    QTextCursor next = caret;
    next.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat following = next.charFormat();
    if (!following.isImageFormat() && following != caret.charFormat())
        setCurrentCharFormat(following);
}

void TRichEdit::watchLayout()
{
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TRichEdit::layoutProgressed);
}

void TRichEdit::layoutProgressed()
{
    if (caretWaits())
        return;
    passFocus();
    if (m_revealPending) {
        m_revealPending = false;
        ensureCursorVisible();
    }
}

bool TRichEdit::caretWaits() const
{
    return !isLaidOutTo(textCursor().position());
}

// While the layout has not reached the caret, the caret does not blink and
// the focus reaches the text control only once it has.
bool TRichEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && event->type() == QEvent::Timer && caretWaits())
        return true;
    return QTextEdit::eventFilter(watched, event);
}

void TRichEdit::passFocus()
{
    if (m_controlFocused == hasFocus())
        return;
    m_controlFocused = hasFocus();
    QFocusEvent change(m_controlFocused ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    if (m_controlFocused)
        QTextEdit::focusInEvent(&change);
    else
        QTextEdit::focusOutEvent(&change);
}

void TRichEdit::focusInEvent(QFocusEvent *event)
{
    if (caretWaits())
        return; // passed on once the layout reached the caret
    m_controlFocused = true;
    QTextEdit::focusInEvent(event);
}

void TRichEdit::focusOutEvent(QFocusEvent *event)
{
    if (caretWaits())
        return;
    m_controlFocused = false;
    QTextEdit::focusOutEvent(event);
}

bool TRichEdit::isLaidOutTo(int position) const
{
    if (position < NearTop)
        return true;
    const QTextBlock block = document()->findBlock(position);
    return !block.isValid() || (block.layout() && block.layout()->lineCount() > 0);
}

void TRichEdit::revealCaret()
{
    if (isLaidOutTo(textCursor().position()))
        ensureCursorVisible();
    else
        m_revealPending = true;
}

int TRichEdit::textLength() const
{
    return document()->characterCount() - 1;
}

void TRichEdit::setTextMargins(int left, int right)
{
    setViewportMargins(left, 0, right, 0);
}

QTextDocument *TRichEdit::createDocument() const
{
    auto *created = new QTextDocument;
    created->setDefaultFont(document()->defaultFont());
    created->setDocumentMargin(document()->documentMargin());
    created->setDefaultTextOption(document()->defaultTextOption());
    return created;
}

void TRichEdit::adoptDocument(QTextDocument *replacement)
{
    QTextDocument *former = document();
    const bool owned = former->parent() == this; // else the editor's own one, freed by Qt
    replacement->setParent(this);
    setDocument(replacement);
    if (owned)
        delete former;
    m_revealPending = false;
    watchLayout();
    takeFollowingFormat();
    emit documentReplaced(replacement);
}

qint64 TRichEdit::room() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<qint64>::max();
    const QTextCursor cursor = textCursor();
    const qint64 selected = cursor.selectionEnd() - cursor.selectionStart();
    return qint64(m_maxLength) - (textLength() - selected);
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool inserts =
        !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\r') ||
                            text.at(0) == QLatin1Char('\t'));
    if (inserts && !isReadOnly() && room() < text.size()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (room() < event->commitString().size()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    return new richclipboard::RichMimeData(textCursor());
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    for (const QString &type : richclipboard::rtfTypes())
        if (source->hasFormat(type))
            return true;
    if (acceptRichText() && richclipboard::offersPicture(source))
        return true;
    return QTextEdit::canInsertFromMimeData(source);
}

bool TRichEdit::insertRtf(const QMimeData *source)
{
    if (!acceptRichText())
        return false;
    const std::optional<richclipboard::Pasted> pasted =
        richclipboard::readRtf(source, document()->defaultFont(), document());
    if (!pasted)
        return false;
    const int characters = pasted->document->characterCount();
    if (characters - 1 > room()) {
        insertPlainBeyondLimit(pasted->document->toPlainText());
        return true;
    }
    const QTextDocumentFragment &fragment = pasted->fragment;
    if (characters < LargePaste) {
        textCursor().insertFragment(fragment);
        ensureCursorVisible();
        return true;
    }
    {
        const DeferredLayout deferred(document());
        textCursor().insertFragment(fragment);
    }
    revealCaret();
    return true;
}

bool TRichEdit::insertPicture(const QMimeData *source)
{
    if (!acceptRichText())
        return false;
    const QImage picture = richclipboard::pictureOf(source);
    if (picture.isNull())
        return false;
    if (room() < 1) {
        QApplication::beep();
        return true;
    }
    QTextImageFormat format;
    format.setName(richclipboard::addPicture(picture, document()));
    // A picture wider than a page's text (a screen shot) is shown as wide
    // as that, so the page shows it whole, and prints and saves so.
    if (picture.width() > WidestPicture) {
        format.setWidth(WidestPicture);
        format.setHeight(qreal(picture.height()) * WidestPicture / picture.width());
    }
    textCursor().insertImage(format);
    ensureCursorVisible();
    return true;
}

void TRichEdit::insertPlainBeyondLimit(const QString &text)
{
    // Too long: as much of the plain text as fits.
    QApplication::beep();
    const qint64 left = room();
    if (left > 0)
        textCursor().insertText(text.left(int(left)));
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (insertRtf(source) || insertPicture(source))
        return;
    const qint64 left = room();
    QString text;
    if (source->hasHtml() && acceptRichText())
        text = QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    else if (source->hasText())
        text = source->text();
    if (text.size() <= left) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainBeyondLimit(text);
}
