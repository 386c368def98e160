// A document's text tallied for its phonosemantic profile: the letters in
// their forms and, when the carrier words are wanted, the distinct words.
// Large Windows-1251 texts are tallied on two threads when they may use them.
#pragma once

#include "document.h"

#include "textprofile.h"

#include <optional>

namespace cli {

struct TextTally
{
    textprobe::SoundTally sounds;
    std::optional<textprobe::WordTally> words; // with words only
};

TextTally tallyText(const MarkedText &text, bool words, int threads);

} // namespace cli
