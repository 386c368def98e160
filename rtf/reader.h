// The RTF reader: runs the tokens through an explicit stack of group states
// (no recursion, so no input can exhaust the call stack) and hands paragraphs
// to the document builder.
#pragma once

#include "codepage.h"
#include "docbuilder.h"
#include "formats.h"
#include "keywords.h"
#include "picture.h"
#include "properties.h"
#include "tokenizer.h"

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace rtf {

class Reader
{
public:
    // The deepest nesting of groups kept; deeper groups are dropped whole.
    static constexpr size_t MaxDepth = 1024;

    explicit Reader(QTextDocument *document);

    // Reads the RTF (which starts with "{") into the document, at the end of
    // what it holds.
    void read(std::string_view rtf);

private:
    enum class Dest : uint8_t
    {
        Body,      // the document's text (or a note's)
        Field,     // a field group: its result is text, its instruction not
        FieldInst, // a field's instruction
        FontTable,
        ColorTable,
        ListTable,
        List,
        ListLevel,
        LevelText,
        ListOverrideTable,
        ListOverride,
        LfoLevel,
        Pn,
        PnTextBefore,
        PnTextAfter,
        Picture,
        Upr,   // the 8-bit half of \upr: ignored in favour of \ud
        Shape, // a shape's or drawing object's properties: only its text box is text
    };

    struct State
    {
        CharProps ch;
        ParaProps para;
        int32_t ucSkip = 1; // \uc: fallback characters after \u
        int32_t codePage = 1252;
        int32_t charFormat = -1; // cached id of ch; -1: to look up
        Dest dest = Dest::Body;
        Dest uprOuter = Dest::Body;
        Flow flow = Flow::Main;
        bool owner = false;   // this group began its destination
        bool star = false;    // after \*: an unknown destination is skipped
        bool deleted = false; // \deleted: a paragraph mark joins its paragraphs
        bool box = false;     // this group holds a text box's text
        bool shape = false;   // this group is a shape's (\shp)
    };

    struct FieldState
    {
        QString instruction;
        int link = -1;
    };

    State &state() { return m_stack.back(); }
    // Whether the current destination is text (the body's, a note's, a field's).
    bool inText() const
    {
        return m_stack.back().dest == Dest::Body || m_stack.back().dest == Dest::Field;
    }
    // The current group begins a destination of its own.
    void enter(Dest d)
    {
        State &s = m_stack.back();
        s.dest = d;
        s.owner = true;
    }

    // Tokens
    void groupOpen();
    void groupClose();
    void text(std::string_view bytes);
    void hexByte(unsigned char byte);
    void controlWord(const Token &t);
    void controlSymbol(unsigned char c);
    void binary(std::string_view data);
    void skipGroup();

    // Text: bytes wait in m_bytes until a token of another kind arrives, so
    // that multi-byte characters split over \'hh escapes decode whole.
    void flushBytes();
    void emitText(QStringView text);
    void emitChar(char32_t c);
    void emitBodyBytes(std::string_view bytes);
    void emitBody(QStringView text);
    void emitUnicode(int32_t value);
    int currentFormat();
    int codePageOfFont(int font) const;

    // Control words by destination (readerwords.cpp, readerdestinations.cpp)
    void documentWord(Kw kw, const Token &t);
    bool characterWord(Kw kw, const Token &t);
    bool fontWord(Kw kw, const Token &t);
    bool emphasisWord(Kw kw, const Token &t);
    bool underlineWord(Kw kw, const Token &t);
    bool positionWord(Kw kw, const Token &t);
    bool paragraphWord(Kw kw, const Token &t);
    bool breakWord(Kw kw);
    static char32_t specialCharacter(Kw kw); // 0: not a special character
    bool tableWord(Kw kw, const Token &t);
    bool rowDefinitionWord(Kw kw, const Token &t);
    bool cellDefinitionWord(Kw kw, const Token &t);
    bool borderWord(Kw kw);
    void unknownWord(std::string_view name);
    // Whether the word began or changed a destination.
    bool beginDestination(Kw kw);
    bool headerDestination(Kw kw);
    bool listDestination(Kw kw);
    bool textDestination(Kw kw);
    bool shapeDestination(Kw kw);
    void finishDestination(const State &closed);
    int commitPn();
    void fontTableWord(Kw kw, const Token &t);
    void fontTableText(QStringView text);
    void commitFont();
    void colorTableWord(Kw kw, const Token &t);
    void colorTableText(std::string_view bytes);
    void listWord(Kw kw, const Token &t);
    void pnWord(Kw kw, const Token &t);
    void pictureWord(Kw kw, const Token &t);
    void finishPicture(const State &closed);
    void finishFieldInstruction();
    void beginTextBox();
    void noteIsEndnote();
    void noteMark();

    // Paragraphs, cells, rows
    void endParagraph();
    void endParagraphOf(const State &s);
    void endCell();
    void endRow();
    ParagraphEnd paragraphEnd(const State &s);
    ListRef listRef(const ParaProps &p);
    int64_t wordListKey(const ParaProps &p);
    QTextListFormat wordListFormat(const ParaProps &p) const;
    QTextListFormat pnListFormat(const ParaProps &p) const;
    static int pnIndent(const ParaProps &p);

    QTextDocument *m_document;
    Formats m_formats;
    DocumentBuilder m_builder;
    TextDecoder m_decoder;
    std::vector<State> m_stack;

    std::string m_bytes;     // undecoded text bytes
    int64_t m_ucLeft = 0;    // fallback characters of the last \u still to skip
    int m_skipDepth = 0;     // > 0: inside a group being skipped
    bool m_skipPops = false; // the skipped group has a state to pop at its end

    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    bool m_pageBreak = false;      // \page: the next paragraph starts a page
    bool m_sectionBreak = false;   // \sect: the next paragraph starts a page, unless \sbknone
    bool m_documentClosed = false; // the group of \rtf1 has ended
    int m_footnoteCount = 0;
    int m_endnoteCount = 0;
    // The number \chftn put last into the body's paragraph, which the note
    // that follows renumbers when it turns out to be an endnote.
    qsizetype m_markStart = -1, m_markEnd = -1;
    bool m_shapeText = false; // the current shape's text box was read
    int m_pnGeneration = 0;

    // Destinations under way
    FontInfo m_font;
    int m_fontNumber = 0;
    bool m_fontOpen = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    ListDef m_list;
    ListLevelDef m_level;
    int m_overrideList = 0, m_overrideNumber = 0;
    int m_lfoLevel = -1;              // the \lfolevel being read, counting from 0
    bool m_lfoStartAt = false;        // it has \listoverridestartat
    int m_lfoStart = 1;               // its \levelstartat
    std::vector<int> m_overrideStart; // per level: the start it sets; -1: none
    PnDef m_pn;
    Picture m_picture;
    std::vector<FieldState> m_fields;
    RowDef m_row;
    enum class BorderTarget : uint8_t
    {
        None,
        Cell,
        Row
    } m_borderTarget = BorderTarget::None;

    // Tables of the header
    std::unordered_map<int, ListDef> m_lists;
    std::unordered_map<int, int> m_overrides;                   // \ls -> \listid
    std::unordered_map<int, std::vector<int>> m_overrideStarts; // \ls -> start per level
    // Per \ls, the current list of each level: an item restarts the lists
    // of the levels below its own.
    std::unordered_map<int, std::array<int64_t, 9>> m_levelLists;
    int64_t m_nextList = int64_t(3) << 48;
    std::vector<PnDef> m_pnDefs;
    std::unordered_map<QString, int> m_pnIndex;     // a numbering's fields -> m_pnDefs
    std::unordered_map<int64_t, int> m_listFormats; // list key -> Formats::listFormat
};

} // namespace rtf
