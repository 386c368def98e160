// The character, paragraph, list and table-row state of the RTF reader, in
// RTF's own units (twips, half-points, colour-table indices). Plain structs,
// compared and hashed byte for byte, so they key the format caches.
#pragma once

#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rtf {

enum class Underline : uint8_t
{
    None,
    Single,
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    Wave
};
enum class VerticalAlign : uint8_t
{
    Normal,
    Super,
    Sub
};
enum class Caps : uint8_t
{
    None,
    All,
    Small
};
enum class Align : uint8_t
{
    Left,
    Center,
    Right,
    Justify
};

// Byte-wise hashing and equality of a plain struct without padding.
template <typename T> struct PodHash
{
    size_t operator()(const T &v) const noexcept
    {
        const auto *p = reinterpret_cast<const unsigned char *>(&v);
        size_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(T); ++i)
            h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }
};
template <typename T> bool podEqual(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct CharProps
{
    int32_t font = -1;       // font-table number; -1: none
    int32_t halfPoints = 24; // \fs
    int32_t color = 0;       // \cf; 0: automatic
    int32_t background = 0;  // \highlight, \chcbpat, \cb; 0: none
    int32_t link = -1;       // index of a hyperlink target; -1: none
    Underline underline = Underline::None;
    VerticalAlign vertical = VerticalAlign::Normal;
    Caps caps = Caps::None;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t strike = 0;
    uint8_t hidden = 0;
    uint8_t spare = 0;

    bool operator==(const CharProps &o) const { return podEqual(*this, o); }
};
static_assert(sizeof(CharProps) == 28, "CharProps is hashed byte for byte");

struct ParaProps
{
    int32_t left = 0, right = 0, first = 0; // indents, twips
    int32_t before = 0, after = 0;          // spacing, twips
    int32_t line = 0;                       // \sl
    int32_t listOverride = 0;               // \ls; 0: none
    int32_t listLevel = 0;                  // \ilvl
    int32_t pn = -1;                        // index of a RichEdit numbering; -1: none
    Align align = Align::Left;
    uint8_t lineMultiple = 0;
    uint8_t inTable = 0;
    uint8_t pageBreakBefore = 0;

    bool operator==(const ParaProps &o) const { return podEqual(*this, o); }
    bool listed() const { return listOverride > 0 || pn >= 0; }
};
static_assert(sizeof(ParaProps) == 40, "ParaProps is hashed byte for byte");

// One level of a Word list (\listlevel).
struct ListLevelDef
{
    int nfc = 0;   // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet
    int start = 1; // \levelstartat
    QString text;  // \leveltext: length, then the text with level placeholders \'00..\'08
};

struct ListDef
{
    int id = 0;
    std::vector<ListLevelDef> levels;
};

// RichEdit's paragraph numbering (\pn).
struct PnDef
{
    enum Kind : uint8_t
    {
        Bullet,
        Numbered
    };
    Kind kind = Bullet;
    int level = 1;
    int style = 0; // as \levelnfc
    int start = 1;
    QString before, after;

    bool operator==(const PnDef &o) const
    {
        return kind == o.kind && level == o.level && style == o.style && start == o.start &&
               before == o.before && after == o.after;
    }
};

// A table cell and row as \trowd ... \cellx define them.
struct CellDef
{
    int32_t right = 0;      // \cellx, twips
    int32_t background = 0; // \clcbpat
    uint8_t hMerge = 0;     // 1: \clmgf, 2: \clmrg
    uint8_t vMerge = 0;     // 1: \clvmgf, 2: \clvmrg
    uint8_t bordered = 0;
};

struct RowDef
{
    std::vector<CellDef> cells;
    CellDef pending;   // the cell being defined, until its \cellx
    int32_t left = 0;  // \trleft
    int32_t gap = 108; // \trgaph
    Align align = Align::Left;
    uint8_t header = 0;   // \trhdr
    uint8_t bordered = 0; // row borders
};

} // namespace rtf
