// TFontDialog: the font dialog of the Font command. Face, style, size and the
// effects a document's text can carry (strike-out, underline and colour from
// the 16 standard colours), with a sample. Qt's own font dialog offers no
// colour, and the desktop's native one cannot be given any, so the program
// has its own, laid out the way writers know it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QTextCharFormat>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TColorBox;

// What the font dialog shows and returns: a font (face, size, bold, italic,
// underline, strike-out) and a text colour.
struct FontChoice
{
    QFont font;
    QColor color = Qt::black;

    // The character attributes of a text run, its unset ones taken from
    // `defaults` (the document's default font; colour black).
    static FontChoice fromFormat(const QTextCharFormat &format, const QFont &defaults);
    // Every attribute of the choice, ready to be merged into a text run.
    QTextCharFormat charFormat() const;
};

class TFontDialog : public QDialog
{
    Q_OBJECT

public:
    // Sizes the dialog accepts, in points.
    static constexpr double MinimumSize = 1;
    static constexpr double MaximumSize = 1638;

    explicit TFontDialog(QWidget *parent = nullptr);

    void setChoice(const FontChoice &choice);
    FontChoice choice() const;

    // The four styles in list order: regular, italic, bold, bold italic.
    static QStringList styleNames();

private:
    void buildLayout();
    void faceEdited(const QString &text);
    void faceSelected();
    void styleSelected();
    void sizeEdited(const QString &text);
    void sizeSelected();
    void changed();
    // The size typed, or 0 when it is no size the dialog accepts.
    double typedSize() const;

    QLineEdit *m_faceEdit = nullptr;
    QListWidget *m_faceList = nullptr;
    QLineEdit *m_styleEdit = nullptr;
    QListWidget *m_styleList = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
    QListWidget *m_sizeList = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QCheckBox *m_underline = nullptr;
    TColorBox *m_color = nullptr;
    QLabel *m_sample = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_updating = false;
};
