// Russian prose-like text in Windows-1251 for the benchmarks: words drawn
// from a small vocabulary, capitalised sentence starts, punctuation, lines of
// about 70 characters. The same seed gives the same text.
#pragma once

#include "cp1251.h"

#include <random>
#include <string>
#include <vector>

namespace bench {

// Lines (without breaks) until they hold at least `bytes` bytes.
inline std::vector<std::string> proseLines(size_t bytes, unsigned seed)
{
    const char *words[] = {
        "дом",   "мать",       "лес",        "жизнь",    "спокойно", "глубоко", "дыхание",
        "тепло", "расслабься", "чувствуешь", "медленно", "ты",       "и",       "в",
        "на",    "сейчас",     "всё",        "тело",     "мягкий",   "свет",    "погружаешься",
        "легко", "ощущение",   "приятное",   "веки",     "тяжелеют", "сон",     "голос"};
    std::vector<std::string> vocab;
    for (const char *w : words)
        vocab.push_back(cp1251::encode(w));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, vocab.size() - 1);
    std::vector<std::string> lines;
    std::string line;
    size_t total = 0;
    bool sentenceStart = true;
    while (total < bytes) {
        std::string w = vocab[pick(rng)];
        if (sentenceStart)
            w[0] = char(cp1251::toUpper(static_cast<unsigned char>(w[0])));
        sentenceStart = rng() % 9 == 0;
        line += w;
        line += sentenceStart ? ". " : (rng() % 7 == 0 ? ", " : " ");
        if (line.size() > 70) {
            total += line.size();
            lines.push_back(line); // a copy: GCC 12 misreads the move of a short string
            line.clear();
        }
    }
    return lines;
}

} // namespace bench
