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

protected:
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
    void insertPlainBeyondLimit(const QString &text);

    int m_maxLength = 0;
};
