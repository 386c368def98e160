#include "soundtable.h"

#include "language.h"
#include "soundcode.h"

namespace phonostat {
namespace {

// Codes are Windows-1251; the apostrophe marks the soft partner.
constexpr SoundRow row(const char *code, double norm)
{
    SoundRow r{};
    soundcode::set(r, code);
    r.Value = norm;
    return r;
}

constexpr std::array<SoundRow, kRows> kStored = {{
    // 1..15: paired consonants, hard
    row("\xE2", 0.028), row("\xF1", 0.032), row("\xE4", 0.020), row("\xF0", 0.024),
    row("\xE3", 0.012), row("\xEF", 0.020), row("\xE7", 0.013), row("\xEC", 0.025),
    row("\xE1", 0.013), row("\xF5", 0.008), row("\xEA", 0.030), row("\xF2", 0.055),
    row("\xED", 0.040), row("\xF4", 0.002), row("\xEB", 0.020),
    // 16..30: their soft partners, in the same order
    row("\xE2'", 0.011), row("\xF1'", 0.017), row("\xE4'", 0.017), row("\xF0'", 0.014),
    row("\xE3'", 0.003), row("\xEF'", 0.006), row("\xE7'", 0.002), row("\xEC'", 0.007),
    row("\xE1'", 0.005), row("\xF5'", 0.001), row("\xEA'", 0.003), row("\xF2'", 0.020),
    row("\xED'", 0.024), row("\xF4'", 0.001), row("\xEB'", 0.017),
    // 31..48: vowels and unpaired consonants, one letter each
    row("\xE0", 0.093), // а
    row("\xE6", 0.008), // ж
    row("\xE9", 0.015), // й
    row("\xF6", 0.004), // ц
    row("\xF8", 0.012), // ш
    row("\xFD", 0.005), // э
    row("\xFB", 0.018), // ы
    row("\xF3", 0.029), // у
    row("\xF7", 0.020), // ч
    row("\xF9", 0.003), // щ
    row("\xEE", 0.102), // о
    row("\xE5", 0.089), // е
    row("\xFE", 0.006), // ю
    row("\xFF", 0.024), // я
    row("\xE8", 0.056), // и
    row("\xBF", 0.019), // ї
    row("\xB3", 0.019), // і
    row("\xBA", 0.005), // є
}};

LetterSet makeSet(std::initializer_list<unsigned char> members)
{
    LetterSet s;
    for (unsigned char m : members)
        s.set(m);
    return s;
}

} // namespace

const LetterSet &softeningLetters()
{
    static const LetterSet s = makeSet({0xE5, 0xE8, 0xFC, 0xFE, 0xFF, 0xB3, 0xBA, 0xBF});
    return s;
}

const LetterSet &vowels()
{
    static const LetterSet s =
        makeSet({0xE0, 0xE5, 0xE8, 0xEE, 0xF3, 0xFB, 0xFD, 0xFE, 0xFF, 0xB3, 0xBA, 0xBF});
    return s;
}

const LetterSet &unpairedConsonants()
{
    static const LetterSet s = makeSet({0xE6, 0xE9, 0xF6, 0xF7, 0xF8, 0xF9});
    return s;
}

const std::array<SoundRow, kRows> &storedTable()
{
    return kStored;
}

Inventory selectLanguage(const std::vector<std::string> &words)
{
    const bool ukrainian = language::selectsUkrainian(words);
    Inventory inv{kStored, 45};
    if (ukrainian) {
        inv.activeCount = 46;
        inv.rows[35] = inv.rows[47]; // є over э
        inv.rows[36] = inv.rows[46]; // і over ы
        inv.rows[44].Value = inv.rows[44].Value - inv.rows[35].Value - inv.rows[36].Value; // и
    }
    return inv;
}

const Inventory &inventory()
{
    static const Inventory inv = selectLanguage(language::processArguments());
    return inv;
}

// The selection runs when the library is loaded, before any export is called.
__attribute__((constructor)) static void selectOnLoad()
{
    (void)inventory();
}

} // namespace phonostat
