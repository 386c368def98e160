// TRichEdit: the rich-text editor of a document window. A QTextEdit that
// refuses typing, pasting and dropping beyond its text limit, and keeps text
// margins to its left and right.
#pragma once

#include <QTextEdit>

class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // Most characters the user may bring into the text (0: no limit).
    void setMaxLength(int characters) { m_maxLength = characters; }
    int maxLength() const { return m_maxLength; }

    // Number of characters in the text (paragraph ends count one each).
    int textLength() const;

    // Keeps the text `left` and `right` pixels from the editor's sides.
    void setTextMargins(int left, int right);

    // An empty document set up as the editor's own (default font, margin),
    // for text read away from the editor; the caller owns it.
    QTextDocument *createDocument() const;
    // Shows `document` (read by itself, so no edit of the shown text lays
    // out or signals anything while it grows) and takes it over; the former
    // document goes. The text is laid out in steps from the top, so the
    // first page shows at once and the window answers meanwhile.
    void adoptDocument(QTextDocument *document);

    // At the start of a paragraph, takes the format of the character after
    // the caret for what is typed there (the caret moving calls it).
    void takeFollowingFormat();

    // Whether the text is laid out up to `position`, or that is near enough
    // the top to be laid out at once.
    bool isLaidOutTo(int position) const;

signals:
    // The editor shows another document (adoptDocument).
    void documentReplaced(QTextDocument *document);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // The clipboard carries RTF beside HTML and plain text (richclipboard.h).
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Characters that may still come in, replacing the selection.
    qint64 room() const;
    // Pastes RTF; false when the data holds none.
    bool insertRtf(const QMimeData *source);
    // Pastes a picture that comes without text; false when there is none.
    bool insertPicture(const QMimeData *source);
    void insertPlainBeyondLimit(const QString &text);
    // Scrolls to the caret now, or once the layout reached it.
    void revealCaret();
    void watchLayout();
    void layoutProgressed();
    // Whether the caret lies in text not laid out yet: drawing it (a blink,
    // the focus coming in) would lay out all the text above it at once.
    bool caretWaits() const;

    // Hands the text control the focus change it still waits for.
    void passFocus();

    QObject *m_control = nullptr; // the text control drawing the caret
    bool m_revealPending = false;
    bool m_controlFocused = false; // as the text control was last told

    int m_maxLength = 0;
};
