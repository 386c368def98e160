// The benchmarks' text: generated Russian prose of a few thousand distinct
// words that repeat as in real prose, in Windows-1251 and as UTF-16.
#pragma once

#include "cp1251.h"

#include <random>
#include <string>
#include <vector>

namespace {

inline std::string makeText(size_t characters)
{
    const std::string consonants = cp1251::encode("бвгджзйклмнпрстфхцчшщ");
    const std::string vowels = cp1251::encode("аеиоуыэюя");
    std::mt19937 random(1234);
    auto pick = [&](const std::string &from) { return from[random() % from.size()]; };
    std::vector<std::string> vocabulary;
    for (int i = 0; i < 8000; ++i) {
        std::string word;
        for (int s = 1 + int(random() % 4); s > 0; --s) {
            word += pick(consonants);
            word += pick(vowels);
            if (random() % 3 == 0)
                word += pick(consonants);
        }
        vocabulary.push_back(word);
    }
    std::string text;
    text.reserve(characters + 64);
    std::geometric_distribution<int> rank(0.002); // a few words are frequent
    while (text.size() < characters) {
        text += vocabulary[std::min<size_t>(rank(random), vocabulary.size() - 1)];
        text += random() % 12 == 0 ? ".\n" : " ";
    }
    text.resize(characters);
    return text;
}

inline std::u16string utf16Of(const std::string &cp)
{
    std::u16string out;
    out.reserve(cp.size());
    for (unsigned char c : cp)
        out += cp1251::toUnicode(c);
    return out;
}

} // namespace
