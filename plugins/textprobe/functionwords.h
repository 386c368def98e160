// The function words of each language: prepositions, conjunctions, particles
// and pronouns, words that carry no meaning of their own and so no sound
// colouring of a text's content. The text profile leaves them out of its
// carrier words. Qt-free.
#pragma once

#include <string_view>

namespace textprobe {

// Whether a lower-case Windows-1251 word (ё written as е) is a function word
// of Russian, or with `ukrainian` of Ukrainian.
bool isFunctionWord(std::string_view word, bool ukrainian);

} // namespace textprobe
