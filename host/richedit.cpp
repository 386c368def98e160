/*
 * Holds user input to a character limit where it enters: key presses, input method commits, and
 * pasted or dropped data. Each path compares the incoming length with `room()` and beeps when it
 * is too long. Keys and commits are then refused whole, while pasted data is reduced to the plain
 * text that fits.
 */
#include "richedit.h"

#include "richclipboard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <limits>

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    // The margins beside the text show the page's colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

int TRichEdit::textLength() const
{
    // A document counts its final paragraph separator, so an empty one reports 1 character and
    // gives 0 here.
    return document()->characterCount() - 1;
}

void TRichEdit::setTextMargins(int left, int right)
{
    setViewportMargins(left, 0, right, 0);
}

// The selection counts as free because the input replaces it: with a limit of 100, 98 characters
// and 5 selected, 7 may come in. The result is negative when the text already exceeds the limit.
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
    // Arrows, Backspace and control shortcuts carry no such text and pass even when the editor is
    // full.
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
    // Data offering only RTF must be accepted here too, or `insertFromMimeData` would not be
    // reached for it.
    for (const QString &type : richclipboard::rtfTypes())
        if (source->hasFormat(type))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

bool TRichEdit::insertRtf(const QMimeData *source)
{
    if (!acceptRichText())
        return false;
    // The RTF is read into a scratch document first, so its length is known before the editor's
    // text changes.
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    if (!richclipboard::readRtf(source, &pasted, document()))
        return false;
    if (pasted.characterCount() - 1 > room()) {
        insertPlainBeyondLimit(pasted.toPlainText());
        return true;
    }
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
    return true;
}

void TRichEdit::insertPlainBeyondLimit(const QString &text)
{
    // Too long: as much of the plain text as fits.
    QApplication::beep();
    // With no room left nothing is inserted and the selection stays.
    const qint64 left = room();
    if (left > 0)
        textCursor().insertText(text.left(int(left)));
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (insertRtf(source))
        return;
    const qint64 left = room();
    QString text;
    if (source->hasHtml() && acceptRichText())
        text = QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    else if (source->hasText())
        text = source->text();
    // HTML is measured by its plain text, not its markup; what fits goes in through the base class
    // with its formatting.
    if (text.size() <= left) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainBeyondLimit(text);
}
