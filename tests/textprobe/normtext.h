// A text in the proportions of ordinary speech: every sound of the active
// inventory round(1000 × its norm) times, so that no sound occurs more often
// than its norm by more than chance (every z value stays below 1). Hard
// consonants and vowels stand alone, a soft consonant is written with ь.
#pragma once

#include "cp1251.h"
#include "phonostat.h"

#include <cmath>
#include <sstream>
#include <string>

inline std::string normProportionedText(double (*normFreq)(const unsigned char *))
{
    std::istringstream codes("в с д р г п з м б х к т н ф л "
                             "в' с' д' р' г' п' з' м' б' х' к' т' н' ф' л' "
                             "а ж й ц ш э ы у ч щ о е ю я и ї і є");
    std::string text;
    for (std::string code; codes >> code;) {
        const std::string bytes = cp1251::encode(code);
        std::string buffer(1, char(bytes.size()));
        buffer += bytes;
        const double norm = normFreq(reinterpret_cast<const unsigned char *>(buffer.data()));
        const std::string form =
            bytes.size() == 2 ? bytes.substr(0, 1) + cp1251::encode("ь") : bytes;
        for (long n = std::lround(norm * 1000); n > 0; --n)
            text += form + ' ';
    }
    return cp1251::decode(text);
}
