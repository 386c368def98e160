// The settings file as a document: its lines in order, the typed entries of
// the [Settings] section, and the text escaping of keys and values. Knows
// nothing of files or locks. Qt-free. The format is described in README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfgvault {

enum class Type
{
    Bool,
    Int,
    Float,
    String,
    Untyped
};

// One value as the file holds it: its type and its text (unescaped; for the
// numeric types the canonical text that parses).
struct Entry
{
    std::string key;
    Type type = Type::Untyped;
    std::string text;
};

// Readers of an entry's value as a given type. An entry of another type, or an
// untyped one whose text does not parse as the type, gives nothing.
std::optional<bool> asBool(const Entry &e);
std::optional<int32_t> asInt(const Entry &e);
std::optional<double> asFloat(const Entry &e);
std::optional<std::string> asString(const Entry &e);

// Canonical texts of values: a double in the shortest form that reads back to
// the same bits ("1.55", "2", "-0", "inf", "nan"), locale-independent.
std::string boolText(bool value);
std::string intText(int32_t value);
std::string floatText(double value);

// Escaping of keys and string values so that any byte string survives a line
// of the file. Writes \\ \n \r \t and \xHH; see README.md for which bytes.
std::string escapeKey(std::string_view key);
std::string escapeValue(std::string_view value);
// The text of an escaped field, or nothing when the escapes are malformed or
// would give a NUL byte.
std::optional<std::string> unescape(std::string_view field);

class Document
{
public:
    // Reads the file's bytes. Never fails: lines that cannot be understood are
    // remembered as damaged and serve no value.
    static Document parse(std::string_view bytes);

    // A document holding the given entries under a short header comment.
    static Document fresh(const std::vector<Entry> &entries);

    // The value under the key: the last well-formed entry of the settings
    // section, or null.
    const Entry *find(std::string_view key) const;

    // Replaces the key's entry in place, or adds it at the end of the settings
    // section.
    void set(const Entry &entry);

    // True when some line could not be understood; serialize() drops those.
    bool damaged() const { return m_damaged; }

    // The file's new text: every understood line as it stood (comments,
    // blank lines and foreign sections included), changed entries rewritten.
    std::string serialize() const;

private:
    enum class Kind
    {
        Blank,
        Comment,
        Section,
        Entry,
        Foreign,
        Damaged
    };
    struct Line
    {
        Kind kind = Kind::Blank;
        std::string raw; // as read, or as written for changed entries
        cfgvault::Entry entry;
    };

    static Line parseLine(std::string_view raw, bool inSettings);
    static std::string entryLine(const cfgvault::Entry &entry);
    size_t insertionPoint();

    std::vector<Line> m_lines;
    bool m_damaged = false;
};

} // namespace cfgvault
