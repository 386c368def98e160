/*
 * Maps the name of a control word to its id and kind. Two constant tables are the source: one
 * gives an id and a kind for each word, the other only names destinations to drop, which all share
 * one id. The first lookup merges both into a hash map that lives until the program ends, and
 * later lookups only read it. A name in neither table yields a null pointer, which the caller must
 * check for.
 */
#include "keywords.h"

#include <unordered_map>

namespace rtf {

namespace {

// One row of the table below. The name is written without its backslash and must be a string
// literal or live as long: the map's keys point at its characters and do not copy them.
struct Entry
{
    const char *name;
    Kw id;
    KwKind kind;
};

constexpr KwKind W = KwKind::Word;
constexpr KwKind D = KwKind::Destination;
// No row of `entries` uses this kind; buildMap gives it to the names in `skipped`.
constexpr KwKind S = KwKind::Skip;

// Several names may share one id, and the handler then cannot tell them apart: "ulthdash",
// "ulldash" and "ulthldash" all arrive as UlDash, and the six picture kinds from "wmetafile" to
// "pmmetafile" as OtherBlip. The order of the rows does not matter for the lookup, but a name must
// stand here only once, since a second row with the same name would be ignored without notice.
constexpr Entry entries[] = {
    {"rtf", Kw::Rtf, W},
    {"ansi", Kw::Ansi, W},
    {"mac", Kw::Mac, W},
    {"pc", Kw::Pc, W},
    {"pca", Kw::Pca, W},
    {"ansicpg", Kw::AnsiCpg, W},
    {"deff", Kw::Deff, W},
    {"fonttbl", Kw::FontTbl, D},
    {"colortbl", Kw::ColorTbl, D},
    {"f", Kw::F, W},
    {"fcharset", Kw::FCharset, W},
    {"cpg", Kw::Cpg, W},
    {"red", Kw::Red, W},
    {"green", Kw::Green, W},
    {"blue", Kw::Blue, W},
    {"upr", Kw::Upr, D},
    {"ud", Kw::Ud, D},

    {"plain", Kw::Plain, W},
    {"b", Kw::B, W},
    {"i", Kw::I, W},
    {"ul", Kw::Ul, W},
    {"ulnone", Kw::UlNone, W},
    {"uld", Kw::UlD, W},
    {"uldash", Kw::UlDash, W},
    {"uldashd", Kw::UlDashD, W},
    {"uldashdd", Kw::UlDashDD, W},
    {"uldb", Kw::UlDb, W},
    {"ulth", Kw::UlTh, W},
    {"ulw", Kw::UlW, W},
    {"ulwave", Kw::UlWave, W},
    {"ulhwave", Kw::UlHWave, W},
    {"ululdbwave", Kw::UlHWave, W},
    {"ulthd", Kw::UlD, W},
    {"ulthdash", Kw::UlDash, W},
    {"ulldash", Kw::UlDash, W},
    {"ulthldash", Kw::UlDash, W},
    {"ulthdashd", Kw::UlDashD, W},
    {"ulthdashdd", Kw::UlDashDD, W},
    {"strike", Kw::Strike, W},
    {"striked", Kw::StrikeD, W},
    {"cf", Kw::Cf, W},
    {"cb", Kw::Cb, W},
    {"highlight", Kw::Highlight, W},
    {"chcbpat", Kw::ChCbPat, W},
    {"fs", Kw::Fs, W},
    {"super", Kw::Super, W},
    {"sub", Kw::Sub, W},
    {"nosupersub", Kw::NoSuperSub, W},
    {"up", Kw::Up, W},
    {"dn", Kw::Dn, W},
    {"caps", Kw::Caps, W},
    {"scaps", Kw::SCaps, W},
    {"v", Kw::V, W},
    {"webhidden", Kw::WebHidden, W},
    {"deleted", Kw::Deleted, W},
    {"uc", Kw::Uc, W},
    {"u", Kw::U, W},

    {"pard", Kw::Pard, W},
    {"ql", Kw::Ql, W},
    {"qc", Kw::Qc, W},
    {"qr", Kw::Qr, W},
    {"qj", Kw::Qj, W},
    {"qd", Kw::Qd, W},
    {"li", Kw::Li, W},
    {"ri", Kw::Ri, W},
    {"fi", Kw::Fi, W},
    {"sb", Kw::Sb, W},
    {"sa", Kw::Sa, W},
    {"sl", Kw::Sl, W},
    {"slmult", Kw::SlMult, W},
    {"pagebb", Kw::PageBb, W},
    {"intbl", Kw::InTbl, W},
    {"itap", Kw::Itap, W},
    {"ls", Kw::Ls, W},
    {"ilvl", Kw::Ilvl, W},

    {"par", Kw::Par, W},
    {"line", Kw::Line, W},
    {"tab", Kw::Tab, W},
    {"page", Kw::Page, W},
    {"sect", Kw::Sect, W},
    {"column", Kw::Column, W},
    {"sbknone", Kw::SbkNone, W},
    {"sbkcol", Kw::SbkCol, W},
    {"cell", Kw::Cell, W},
    {"row", Kw::Row, W},
    {"nestcell", Kw::NestCell, W},
    {"nestrow", Kw::NestRow, W},
    {"emdash", Kw::EmDash, W},
    {"endash", Kw::EnDash, W},
    {"emspace", Kw::EmSpace, W},
    {"enspace", Kw::EnSpace, W},
    {"qmspace", Kw::QmSpace, W},
    {"bullet", Kw::Bullet, W},
    {"lquote", Kw::LQuote, W},
    {"rquote", Kw::RQuote, W},
    {"ldblquote", Kw::LDblQuote, W},
    {"rdblquote", Kw::RDblQuote, W},
    {"zwj", Kw::Zwj, W},
    {"zwnj", Kw::Zwnj, W},
    {"ltrmark", Kw::LtrMark, W},
    {"rtlmark", Kw::RtlMark, W},
    {"chftn", Kw::ChFtn, W},

    {"trowd", Kw::TRowD, W},
    {"cellx", Kw::CellX, W},
    {"clmgf", Kw::ClMgf, W},
    {"clmrg", Kw::ClMrg, W},
    {"clvmgf", Kw::ClVmgf, W},
    {"clvmrg", Kw::ClVmrg, W},
    {"trgaph", Kw::TrGaph, W},
    {"trleft", Kw::TrLeft, W},
    {"trql", Kw::TrQl, W},
    {"trqc", Kw::TrQc, W},
    {"trqr", Kw::TrQr, W},
    {"trhdr", Kw::TrHdr, W},
    {"clcbpat", Kw::ClCbPat, W},
    {"clbrdrt", Kw::ClBrdrT, W},
    {"clbrdrb", Kw::ClBrdrB, W},
    {"clbrdrl", Kw::ClBrdrL, W},
    {"clbrdrr", Kw::ClBrdrR, W},
    {"trbrdrt", Kw::TrBrdrT, W},
    {"trbrdrb", Kw::TrBrdrB, W},
    {"trbrdrl", Kw::TrBrdrL, W},
    {"trbrdrr", Kw::TrBrdrR, W},
    {"trbrdrh", Kw::TrBrdrH, W},
    {"trbrdrv", Kw::TrBrdrV, W},
    {"brdrnone", Kw::BrdrNone, W},
    {"brdrtbl", Kw::BrdrTbl, W},
    {"brdrnil", Kw::BrdrNil, W},
    {"brdrw", Kw::BrdrW, W},

    {"pict", Kw::Pict, D},
    {"pngblip", Kw::PngBlip, W},
    {"jpegblip", Kw::JpegBlip, W},
    {"wmetafile", Kw::OtherBlip, W},
    {"emfblip", Kw::OtherBlip, W},
    {"dibitmap", Kw::OtherBlip, W},
    {"wbitmap", Kw::OtherBlip, W},
    {"macpict", Kw::OtherBlip, W},
    {"pmmetafile", Kw::OtherBlip, W},
    {"picw", Kw::PicW, W},
    {"pich", Kw::PicH, W},
    {"picwgoal", Kw::PicWGoal, W},
    {"pichgoal", Kw::PicHGoal, W},
    {"picscalex", Kw::PicScaleX, W},
    {"picscaley", Kw::PicScaleY, W},
    {"shppict", Kw::ShpPict, D},

    {"field", Kw::Field, D},
    {"fldinst", Kw::FldInst, D},
    {"fldrslt", Kw::FldRslt, D},
    {"object", Kw::Object, D},
    {"result", Kw::Result, D},
    {"shp", Kw::Shp, D},
    {"shprslt", Kw::ShpRslt, D},
    {"shpinst", Kw::ShpInst, D},
    {"shptxt", Kw::ShpTxt, D},
    {"do", Kw::Do, D},
    {"dptxbxtext", Kw::DpTxbxText, D},
    {"footnote", Kw::Footnote, D},
    {"ftnalt", Kw::FtnAlt, W},

    {"listtable", Kw::ListTable, D},
    {"list", Kw::List, D},
    {"listid", Kw::ListId, W},
    {"listlevel", Kw::ListLevel, D},
    {"levelnfc", Kw::LevelNfc, W},
    {"levelnfcn", Kw::LevelNfcN, W},
    {"levelstartat", Kw::LevelStartAt, W},
    {"leveltext", Kw::LevelText, D},
    {"listoverridetable", Kw::ListOverrideTable, D},
    {"listoverride", Kw::ListOverride, D},
    {"lfolevel", Kw::LfoLevel, D},
    {"listoverridestartat", Kw::ListOverrideStartAt, W},

    {"pn", Kw::Pn, D},
    {"pnlvl", Kw::PnLvl, W},
    {"pnlvlblt", Kw::PnLvlBlt, W},
    {"pnlvlbody", Kw::PnLvlBody, W},
    {"pnlvlcont", Kw::PnLvlCont, W},
    {"pndec", Kw::PnDec, W},
    {"pnucltr", Kw::PnUcLtr, W},
    {"pnlcltr", Kw::PnLcLtr, W},
    {"pnucrm", Kw::PnUcRm, W},
    {"pnlcrm", Kw::PnLcRm, W},
    {"pncard", Kw::PnCard, W},
    {"pnord", Kw::PnOrd, W},
    {"pnordt", Kw::PnOrdT, W},
    {"pnstart", Kw::PnStart, W},
    {"pnf", Kw::PnF, W},
    {"pntxta", Kw::PnTxtA, D},
    {"pntxtb", Kw::PnTxtB, D},
};

// Destinations whose content is not part of the document's text.
constexpr const char *skipped[] = {
    "aftncn",       "aftnsep",       "aftnsepc",
    "annotation",   "atnauthor",     "atndate",
    "atnicn",       "atnid",         "atnparent",
    "atnref",       "atntime",       "atrfend",
    "atrfstart",    "author",        "background",
    "bkmkend",      "bkmkstart",     "blipuid",
    "buptim",       "category",      "colorschememapping",
    "comment",      "company",       "creatim",
    "datafield",    "datastore",     "defchp",
    "defpap",       "doccomm",       "docvar",
    "ebcend",       "ebcstart",      "falt",
    "fchars",       "ffdeftext",     "ffentrymcr",
    "ffexitmcr",    "ffformat",      "ffhelptext",
    "ffl",          "ffname",        "ffstattext",
    "file",         "filetbl",       "fname",
    "fontemb",      "fontfile",      "footer",
    "footerf",      "footerl",       "footerr",
    "formfield",    "ftncn",         "ftnsep",
    "ftnsepc",      "generator",     "gridtbl",
    "header",       "headerf",       "headerl",
    "headerr",      "hlfr",          "hlinkbase",
    "hlloc",        "hlsrc",         "htmltag",
    "info",         "keywords",      "latentstyles",
    "lchars",       "levelnumbers",  "listname",
    "listpicture",  "listtext",      "manager",
    "mhtmltag",     "mmathPr",       "nesttableprops",
    "nextfile",     "nonesttables",  "nonshppict",
    "objalias",     "objclass",      "objdata",
    "objname",      "objsect",       "objtime",
    "oldcprops",    "oldpprops",     "oldsprops",
    "oldtprops",    "operator",      "panose",
    "passwordhash", "pgdsctbl",      "pgptbl",
    "picprop",      "pnseclvl",      "pntext",
    "printim",      "private",       "protusertbl",
    "revtbl",       "revtim",        "rsidtbl",
    "rxe",          "stylesheet",    "subject",
    "tc",           "tcn",           "template",
    "themedata",    "title",         "txe",
    "userprops",    "wgrffmtfilter", "xe",
    "xmlnstbl",
};

// Hashes a name byte by byte, with an xor and then a multiplication for each. The multiplication
// between two bytes makes their order count, so "ls" and "sl", both in the table, do not collide
// merely for having the same letters. An empty name returns the start value.
struct Hash
{
    size_t operator()(std::string_view s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        // The cast keeps a byte above 0x7F from being sign-extended where char is signed, so the
        // hash does not depend on that choice of the platform. The product may overflow; unsigned
        // arithmetic wraps, which is well defined.
        for (const char c : s)
            h = (h ^ uint8_t(c)) * 1099511628211ull;
        return h;
    }
};

using Map = std::unordered_map<std::string_view, Keyword, Hash>;

// Fills the map from `entries` first and `skipped` second. emplace keeps what is already there, so
// a name put in both tables would stay a known word and not be dropped.
Map buildMap()
{
    Map map;
    // The two quotients are the element counts of the arrays. Reserving for their sum means that
    // no insertion has to rehash, and the sum follows by itself when a row is added.
    map.reserve(sizeof entries / sizeof entries[0] + sizeof skipped / sizeof skipped[0]);
    for (const Entry &e : entries)
        map.emplace(e.name, Keyword{e.id, e.kind});
    // The names all get the same id and kind, so a caller learns that the group is to be dropped,
    // but not which destination it was.
    for (const char *name : skipped)
        map.emplace(name, Keyword{Kw::Skip, S});
    return map;
}

} // namespace

// The whole name must match, including its case: "par" is found, "Par" is not, and "uldb" is never
// taken for "ul". The name is needed only during the call, so it may point into a buffer that is
// reused afterwards.
const Keyword *findKeyword(std::string_view name)
{
    // Built on the first call, and the language makes that initialisation safe when threads arrive
    // together. The map is const from then on, so concurrent lookups need no lock.
    static const Map map = buildMap();
    const auto it = map.find(name);
    // The pointer leads into the map itself. It stays valid because the map is not changed after
    // it is built; the caller must not delete it.
    return it == map.end() ? nullptr : &it->second;
}

} // namespace rtf
