// DocumentState: what a document window tells the main window about itself,
// so that the main window alone brings its format controls, its Format
// commands and its status panels in line with the active document. The
// document window fills it from its editor; `changed` says which parts the
// sending step computed, and the main window shows only those (the caret is
// computed only when asked, as it lays the text out).
#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QMetaType>
#include <QString>

struct DocumentState
{
    enum Part
    {
        Format = 0x1,    // font, colour and list state of the selection
        Alignment = 0x2, // the paragraph's alignment at the selection
        Caret = 0x4,     // caret line and position
        Modified = 0x8,  // the modified mark
        All = Format | Alignment | Caret | Modified
    };
    Q_DECLARE_FLAGS(Parts, Part)

    Parts changed;

    // The selection's first character (or the text typed next), resolved
    // against the document's default font, so every attribute is set.
    QFont font;
    QColor color = Qt::black;
    bool bulleted = false;
    // Tag of the paragraph's alignment (textformat::AlignTag), -1 for another
    // alignment (justified, say).
    int alignment = 0;

    // 1-based display line and position of the selection's start.
    int caretLine = 1;
    int caretColumn = 1;

    bool modified = false;
    bool hasSelection = false;

    // "Строка: %3d Поз: %3d" for the caret.
    QString caretText() const
    {
        return QString::asprintf("Строка: %3d Поз: %3d", caretLine, caretColumn);
    }
    // The size in whole points as the size box shows it.
    int pointSize() const { return qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10.0); }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentState::Parts)
Q_DECLARE_METATYPE(DocumentState)
