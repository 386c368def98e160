/*
 * Turns settings text into an ordered list of classified lines and back, so that comments and
 * foreign sections keep their place around edited entries. parse() cuts the bytes into lines and
 * hands each to parseLine(), which splits off key, type and text, unescapes them and checks that
 * the text reads as its type. find() and set() both search from the end, so they agree on which of
 * several duplicate keys counts. set() renders an entry through the escape functions, whose
 * notation unescape() reads, and serialize() joins the raw lines.
 */
#include "inifile.h"

#include <charconv>
#include <cstring>

namespace cfgvault {
namespace {

// Matched without regard to case. fresh() and insertionPoint() write the header as the literal
// "[Settings]", which must keep matching this name, or the entries under it would be read back as
// foreign.
constexpr std::string_view kSection = "Settings";
constexpr const char *kHex = "0123456789ABCDEF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the byte there
// starts none (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8Length(std::string_view s, size_t i)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    size_t n;
    // The second byte's range depends on the lead byte: after E0 it starts at A0, so E0 80 80 is
    // refused as overlong, and after ED it ends at 9F, which shuts out the surrogates.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
    return n;
}

void appendHex(std::string &out, unsigned char c)
{
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Escapes a field. `special` says which further ASCII bytes are escaped at a
// given position.
template <typename Special> std::string escape(std::string_view s, Special special)
{
    // Spaces before lead or from trail on are written as \x20, because parseLine() trims fields
    // and would lose them: " a b" becomes "\x20a b". In a text of spaces alone lead and trail meet
    // at the end and every space is escaped.
    size_t lead = 0, trail = s.size();
    while (lead < s.size() && s[lead] == ' ')
        ++lead;
    while (trail > lead && s[trail - 1] == ' ')
        --trail;

    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t n = utf8Length(s, i);
            // A byte that starts no valid sequence is escaped alone and the scan resumes at the
            // next one. FF followed by the letter A gives \xFFA, which reads back as the same two
            // bytes since \x takes exactly two digits.
            if (n == 0) {
                appendHex(out, c);
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F || (c == ' ' && (i < lead || i >= trail)) || special(c, i))
            appendHex(out, c);
        else
            out += char(c);
        ++i;
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Accepts a number just when it fills the whole text. from_chars takes no leading blank or plus
// sign and ignores the locale; "12px" fails because ptr stops before the end, and 2147483648 fails
// as int32_t with an out-of-range error.
template <typename T> std::optional<T> parseNumber(std::string_view text)
{
    T value{};
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

struct TypeName
{
    Type type;
    std::string_view name;
};
// Untyped has no row, as entryLine() writes no prefix for it. The names are part of the file
// format: renaming one would make its old lines read as untyped.
constexpr TypeName kTypeNames[] = {
    {Type::Bool, "bool"}, {Type::Int, "int"}, {Type::Float, "float"}, {Type::String, "string"}};

std::string_view typeName(Type type)
{
    for (const auto &t : kTypeNames)
        if (t.type == type)
            return t.name;
    return {};
}

// Splits "type:payload" when the text begins with a known type name.
Type splitType(std::string_view &text)
{
    // On a match the view is moved past the colon, so "int:5" returns Int and leaves "5";
    // "other:5" stays whole as Untyped.
    for (const auto &t : kTypeNames)
        if (text.size() > t.name.size() && text[t.name.size()] == ':' &&
            text.substr(0, t.name.size()) == t.name) {
            text.remove_prefix(t.name.size() + 1);
            return t.type;
        }
    return Type::Untyped;
}

// Puts the text through the same reader that callers use later, so an entry found in a parsed file
// converts to its own type.
bool wellFormed(const Entry &e)
{
    switch (e.type) {
    case Type::Bool:
        return asBool(e).has_value();
    case Type::Int:
        return asInt(e).has_value();
    case Type::Float:
        return asFloat(e).has_value();
    default:
        return true;
    }
}

} // namespace

std::optional<bool> asBool(const Entry &e)
{
    if (e.type != Type::Bool && e.type != Type::Untyped)
        return std::nullopt;
    if (equalsNoCase(e.text, "true") || e.text == "1")
        return true;
    if (equalsNoCase(e.text, "false") || e.text == "0")
        return false;
    return std::nullopt;
}

std::optional<int32_t> asInt(const Entry &e)
{
    if (e.type != Type::Int && e.type != Type::Untyped)
        return std::nullopt;
    return parseNumber<int32_t>(e.text);
}

std::optional<double> asFloat(const Entry &e)
{
    if (e.type != Type::Float && e.type != Type::Untyped)
        return std::nullopt;
    return parseNumber<double>(e.text);
}

std::optional<std::string> asString(const Entry &e)
{
    if (e.type != Type::String && e.type != Type::Untyped)
        return std::nullopt;
    return e.text;
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

std::string intText(int32_t value)
{
    return std::to_string(value);
}

std::string floatText(double value)
{
    char buf[64];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // result.ec needs no test.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string escapeKey(std::string_view key)
{
    // An '=' would end the key early for parseLine(), which splits at the first one, and a leading
    // ';', '#' or '[' would keep the line from being read as an entry. The key "a=b" is written
    // a\x3Db.
    return escape(key, [](unsigned char c, size_t i) {
        return c == '=' || (i == 0 && (c == ';' || c == '#' || c == '['));
    });
}

std::string escapeValue(std::string_view value)
{
    return escape(value, [](unsigned char, size_t) { return false; });
}

std::optional<std::string> unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\0')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // i stands on the x, so the digits must lie at i + 1 and i + 2. In "\x41" they give 4
            // * 16 + 1 = 65, the letter A; i then moves to the second digit and the loop's own
            // step passes it.
            if (i + 2 >= field.size())
                return std::nullopt;
            const int hi = hexDigit(field[i + 1]), lo = hexDigit(field[i + 2]);
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
                return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

Document Document::parse(std::string_view bytes)
{
    Document doc;
    // A UTF-8 byte order mark is dropped, or it would become part of the first line; it is not
    // kept for serialize().
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    bool inSettings = true; // lines before any section header are ours
    while (!bytes.empty()) {
        // The last line may lack its line feed: find() then gives npos and the rest is taken
        // whole. A final line feed adds no blank line.
        const size_t eol = bytes.find('\n');
        std::string_view raw = bytes.substr(0, eol);
        bytes.remove_prefix(eol == std::string_view::npos ? bytes.size() : eol + 1);
        // Raw lines hold no line ending, so a CR LF file comes out of serialize() with bare line
        // feeds.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        const std::string_view t = trim(raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
            inSettings = equalsNoCase(trim(t.substr(1, t.size() - 2)), kSection);
        Line line = parseLine(raw, inSettings);
        doc.m_damaged = doc.m_damaged || line.kind == Kind::Damaged;
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

Document::Line Document::parseLine(std::string_view raw, bool inSettings)
{
    Line line;
    line.raw = std::string(raw);
    const std::string_view t = trim(raw);
    if (t.empty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (t.front() == ';' || t.front() == '#') {
        line.kind = Kind::Comment;
        return line;
    }
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        line.kind = Kind::Section;
        return line;
    }
    // Outside our section the content is not examined, so odd lines there are kept as they are and
    // do not count as damaged.
    if (!inSettings) {
        line.kind = Kind::Foreign;
        return line;
    }

    // Damaged until proved otherwise: each early return below leaves the line so.
    line.kind = Kind::Damaged;
    // The first '=' separates, as escapeKey() hides those in a key; later ones belong to the
    // value.
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos || t.front() == '[')
        return line;
    std::string_view rest = trim(t.substr(eq + 1));
    // The type is split off before unescaping and the payload trimmed again after, so "Key = int:
    // 5" gives the key Key, type Int and text "5".
    const Type type = splitType(rest);
    const auto key = unescape(trim(t.substr(0, eq)));
    const auto text = unescape(trim(rest));
    if (!key || key->empty() || !text)
        return line;
    line.entry = {*key, type, *text};
    if (wellFormed(line.entry))
        line.kind = Kind::Entry;
    return line;
}

Document Document::fresh(const std::vector<Entry> &entries)
{
    Document doc;
    for (const char *text :
         {"; Tarnavel settings. One value a line: Key=type:value, the type one of bool, int,",
          "; float, string. In keys and strings \\\\ \\n \\r \\t and \\xHH stand for a",
          "; backslash, a line feed, a carriage return, a tab and the byte HH.", "[Settings]"}) {
        Line line;
        line.kind = text[0] == '[' ? Kind::Section : Kind::Comment;
        line.raw = text;
        doc.m_lines.push_back(line);
    }
    for (const Entry &e : entries)
        doc.set(e);
    return doc;
}

const Entry *Document::find(std::string_view key) const
{
    // The pointer leads into m_lines, so a later set() may change or invalidate it. Keys compare
    // byte for byte, case included.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (it->kind == Kind::Entry && it->entry.key == key)
            return &it->entry;
    return nullptr;
}

std::string Document::entryLine(const cfgvault::Entry &entry)
{
    std::string line = escapeKey(entry.key);
    line += '=';
    if (entry.type != Type::Untyped) {
        line += typeName(entry.type);
        line += ':';
    }
    line += escapeValue(entry.text);
    return line;
}

void Document::set(const cfgvault::Entry &entry)
{
    Line line;
    line.kind = Kind::Entry;
    line.entry = entry;
    line.raw = entryLine(entry);
    // Earlier duplicates of the key are left as they are, hidden behind the replaced line.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (it->kind == Kind::Entry && it->entry.key == entry.key) {
            *it = std::move(line);
            return;
        }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertionPoint()), std::move(line));
}

// After the last entry of the settings section; else right after its header;
// else before the first foreign section (where headerless lines are ours);
// else at the end under a new header.
size_t Document::insertionPoint()
{
    std::optional<size_t> lastEntry, header, firstSection;
    bool inSettings = true;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        if (l.kind == Kind::Section) {
            const std::string_view t = trim(l.raw);
            inSettings = equalsNoCase(trim(t.substr(1, t.size() - 2)), kSection);
            if (!firstSection)
                firstSection = i;
            if (inSettings && !header)
                header = i;
        } else if (l.kind == Kind::Entry && inSettings) {
            lastEntry = i;
        }
    }
    // With the lines [Settings], A=1, a blank and [Other], lastEntry is 1 and the new entry goes
    // to index 2, ahead of the blank line.
    if (lastEntry)
        return *lastEntry + 1;
    if (header)
        return *header + 1;
    if (firstSection)
        return *firstSection;
    Line h;
    h.kind = Kind::Section;
    h.raw = "[Settings]";
    m_lines.push_back(h);
    return m_lines.size();
}

std::string Document::serialize() const
{
    std::string out;
    for (const Line &l : m_lines)
        if (l.kind != Kind::Damaged) {
            out += l.raw;
            out += '\n';
        }
    return out;
}

} // namespace cfgvault
