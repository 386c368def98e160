// The names of the program's settings and the type each is stored as: the
// one place that spells them, for the program, the plug-ins and the settings
// store (which seeds a new store with them). Plain C++, no Qt: a name converts
// to QString where a SettingsStore call wants one.
#pragma once

namespace settingskeys {

enum class Type
{
    Bool,
    Int,
    Float, // double
    String
};

// Remembering switches (the settings dialog); false at first.
inline constexpr char SaveFormPosition[] = "SaveFormPosition"; // Bool
inline constexpr char SaveRecentFiles[] = "SaveRecentFiles";   // Bool

// The main window's placement in pixels and its state (0 normal,
// 1 minimized, 2 maximized), stored at exit; 0 at first.
inline constexpr char FormWidth[] = "fmWidth";   // Int
inline constexpr char FormHeight[] = "fmHeight"; // Int
inline constexpr char FormTop[] = "fmTop";       // Int
inline constexpr char FormLeft[] = "fmLeft";     // Int
inline constexpr char WindowState[] = "WinStat"; // Int

// Initial folders of the open and save dialogs; empty at first.
inline constexpr char LastOpenDir[] = "LastOpenDir";   // String
inline constexpr char LastSavedDir[] = "LastSavedDir"; // String

// The recent-file list, newest first; empty at first.
inline constexpr char File1[] = "File1"; // String
inline constexpr char File2[] = "File2"; // String
inline constexpr char File3[] = "File3"; // String
inline constexpr char File4[] = "File4"; // String
inline constexpr const char *RecentFiles[] = {File1, File2, File3, File4};

// Default folder for automatic and temporary files, ending with '/' (or
// empty); the program's folder at first.
inline constexpr char DefSavePath[] = "DefSavePath"; // String
// The style sheet beside the program, written at every start.
inline constexpr char CSSPath[] = "CSSPath"; // String

// Page margins in centimetres (pagemargins.h); 2.0 at first.
inline constexpr char LeftMargin[] = "LeftMargin";     // Float
inline constexpr char RightMargin[] = "RightMargin";   // Float
inline constexpr char TopMargin[] = "TopMargin";       // Float
inline constexpr char BottomMargin[] = "BottomMargin"; // Float
inline constexpr const char *Margins[] = {LeftMargin, RightMargin, TopMargin, BottomMargin};

// Keys a new store does not hold: their absence has a meaning of its own.
// Spell checking as you type; on while the key is missing.
inline constexpr char SpellCheck[] = "SpellCheck"; // Bool
// The office program for Word and OpenDocument files; soffice on the PATH
// while the key is missing.
inline constexpr char OfficePath[] = "OfficePath"; // String
// The pole last chosen in the synonyms window or for the marks of a pole
// (its name); "Нежный" while the key is missing.
inline constexpr char WordPickPole[] = "WordPickPole"; // String

struct KeyType
{
    const char *name;
    Type type;
};

// Every key with its type, in the order above.
inline constexpr KeyType All[] = {
    {SaveFormPosition, Type::Bool}, {SaveRecentFiles, Type::Bool}, {FormWidth, Type::Int},
    {FormHeight, Type::Int},        {FormTop, Type::Int},          {FormLeft, Type::Int},
    {WindowState, Type::Int},       {LastOpenDir, Type::String},   {LastSavedDir, Type::String},
    {File1, Type::String},          {File2, Type::String},         {File3, Type::String},
    {File4, Type::String},          {DefSavePath, Type::String},   {CSSPath, Type::String},
    {LeftMargin, Type::Float},      {RightMargin, Type::Float},    {TopMargin, Type::Float},
    {BottomMargin, Type::Float},
};

} // namespace settingskeys
