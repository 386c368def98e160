// The control words the reader acts on. Words that are not listed are ignored
// (their text is kept); destinations that are listed as Skip are dropped whole.
//
// Adding a control word:
// 1. a `Kw` value below, in the group it belongs to;
// 2. its entry in `entries` of keywords.cpp (name, `Kw`, Word or Destination),
//    or only its name in `skipped` for a destination the reader drops;
// 3. its handler: a case in the `Reader` function of its kind (readerwords.cpp
//    for the text's characters, paragraphs, breaks and tables;
//    readerdestinations.cpp for destinations and the header's tables);
// 4. where it is a property, a field of `CharProps` or `ParaProps`
//    (properties.h) and the size in its `static_assert` (the structs are
//    hashed byte for byte);
// 5. the field's mapping to Qt in `Formats::makeCharFormat` or
//    `Formats::makeBlockFormat` (formats.cpp), and back in the writer when
//    documents keep it;
// 6. a case in tests/rtf/reader_test.cpp;
// 7. the word in the fuzzer's dictionary, tests/rtf/fuzz/rtf.dict.
#pragma once

#include <cstdint>
#include <string_view>

namespace rtf {

enum class Kw : uint16_t
{
    // Document and tables of the header
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTbl,
    ColorTbl,
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    Upr,
    Ud,
    // Characters
    Plain,
    B,
    I,
    Ul,
    UlNone,
    UlD,
    UlDash,
    UlDashD,
    UlDashDD,
    UlDb,
    UlTh,
    UlW,
    UlWave,
    UlHWave,
    Strike,
    StrikeD,
    Cf,
    Cb,
    Highlight,
    ChCbPat,
    Fs,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Dn,
    Caps,
    SCaps,
    V,
    WebHidden,
    Deleted,
    Uc,
    U,
    // Paragraphs
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Qd,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    PageBb,
    InTbl,
    Itap,
    Ls,
    Ilvl,
    // Special characters and breaks
    Par,
    Line,
    Tab,
    Page,
    Sect,
    Column,
    SbkNone,
    SbkCol,
    Cell,
    Row,
    NestCell,
    NestRow,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    Zwj,
    Zwnj,
    LtrMark,
    RtlMark,
    ChFtn,
    // Table rows
    TRowD,
    CellX,
    ClMgf,
    ClMrg,
    ClVmgf,
    ClVmrg,
    TrGaph,
    TrLeft,
    TrQl,
    TrQc,
    TrQr,
    TrHdr,
    ClCbPat,
    ClBrdrT,
    ClBrdrB,
    ClBrdrL,
    ClBrdrR,
    TrBrdrT,
    TrBrdrB,
    TrBrdrL,
    TrBrdrR,
    TrBrdrH,
    TrBrdrV,
    BrdrNone,
    BrdrTbl,
    BrdrNil,
    BrdrW,
    // Pictures
    Pict,
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    ShpPict,
    // Fields, objects, shapes, notes
    Field,
    FldInst,
    FldRslt,
    Object,
    Result,
    Shp,
    ShpRslt,
    Footnote,
    FtnAlt,
    ShpInst,
    ShpTxt,
    Do,
    DpTxbxText,
    // Word's lists
    ListTable,
    List,
    ListId,
    ListLevel,
    LevelNfc,
    LevelNfcN,
    LevelStartAt,
    LevelText,
    ListOverrideTable,
    ListOverride,
    LfoLevel,
    ListOverrideStartAt,
    // RichEdit's paragraph numbering
    Pn,
    PnLvl,
    PnLvlBlt,
    PnLvlBody,
    PnLvlCont,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
    PnCard,
    PnOrd,
    PnOrdT,
    PnStart,
    PnF,
    PnTxtA,
    PnTxtB,
    // Destinations whose content is not the document's text
    Skip,
};

enum class KwKind : uint8_t
{
    Word,        // a property or a character
    Destination, // starts a destination the reader knows
    Skip,        // a destination dropped with its whole group
};

struct Keyword
{
    Kw id;
    KwKind kind;
};

// The keyword of a control word name, or nullptr when the reader ignores it.
const Keyword *findKeyword(std::string_view name);

} // namespace rtf
