#include "texttally.h"

#include <thread>

namespace cli {

namespace {

// Lines end in "\n" or "\r", neither of them a letter nor a softening one, so
// a whole text tallies as its lines one by one would.
void tallySounds(std::string_view bytes, int threads, textprobe::SoundTally &tally)
{
    constexpr size_t kSplitFrom = size_t(4) << 20;
    const size_t lineBreak =
        threads > 1 && bytes.size() >= kSplitFrom ? bytes.find('\n', bytes.size() / 2) : bytes.npos;
    if (lineBreak == bytes.npos) {
        tally.addCp1251(bytes);
        return;
    }
    // Two halves split after a line break, their tallies added.
    textprobe::SoundTally second;
    std::thread helper([&] { second.addCp1251(bytes.substr(lineBreak + 1)); });
    tally.addCp1251(bytes.substr(0, lineBreak + 1));
    helper.join();
    for (int letter = 0; letter < 256; ++letter)
        for (int form = 0; form < textprobe::SoundTally::FormCount; ++form) {
            const auto l = static_cast<unsigned char>(letter);
            const auto f = textprobe::SoundTally::Form(form);
            if (const uint64_t n = second.count(l, f))
                tally.add(l, f, n);
        }
}

} // namespace

TextTally tallyText(const MarkedText &text, bool words, int threads)
{
    TextTally tally;
    if (words)
        tally.words.emplace();
    if (!text.lines) {
        tally.sounds.addUtf16(text.utf16);
        if (words)
            tally.words->addUtf16(text.utf16);
        return tally;
    }
    const std::string_view bytes = text.lines->bytes();
    if (!words) {
        tallySounds(bytes, threads, tally.sounds);
        return tally;
    }
    // The words take longer than the sounds: each has a thread when it can.
    if (threads > 1) {
        std::thread helper([&] { tally.sounds.addCp1251(bytes); });
        tally.words->addCp1251(bytes);
        helper.join();
    } else {
        tally.sounds.addCp1251(bytes);
        tally.words->addCp1251(bytes);
    }
    return tally;
}

} // namespace cli
