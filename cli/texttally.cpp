#include "texttally.h"

#include <thread>

namespace cli {

namespace {

void addText(textprobe::SoundTally &tally, std::string_view text)
{
    tally.addCp1251(text);
}

void addText(textprobe::SoundTally &tally, std::u16string_view text)
{
    tally.addUtf16(text);
}

void addText(textprobe::WordTally &tally, std::string_view text)
{
    tally.addCp1251(text);
}

void addText(textprobe::WordTally &tally, std::u16string_view text)
{
    tally.addUtf16(text);
}

// Lines end in "\n" or "\r", neither of them a letter nor a softening one, so
// a whole text tallies as its lines one by one would.
template <typename Text>
void tallySounds(Text text, int threads, textprobe::SoundTally &tally)
{
    constexpr size_t kSplitFrom = size_t(4) << 20;
    const size_t lineBreak =
        threads > 1 && text.size() >= kSplitFrom ? text.find('\n', text.size() / 2) : text.npos;
    if (lineBreak == text.npos) {
        addText(tally, text);
        return;
    }
    // Two halves split after a line break, their tallies added.
    textprobe::SoundTally second;
    std::thread helper([&] { addText(second, text.substr(lineBreak + 1)); });
    addText(tally, text.substr(0, lineBreak + 1));
    helper.join();
    for (int letter = 0; letter < 256; ++letter)
        for (int form = 0; form < textprobe::SoundTally::FormCount; ++form) {
            const auto l = static_cast<unsigned char>(letter);
            const auto f = textprobe::SoundTally::Form(form);
            if (const uint64_t n = second.count(l, f))
                tally.add(l, f, n);
        }
}

// The sounds, and the words when wanted: the words take longer, so each has
// a thread of its own when the text may use two.
template <typename Text>
void tallyAll(Text text, int threads, TextTally &tally)
{
    if (!tally.words) {
        tallySounds(text, threads, tally.sounds);
        return;
    }
    if (threads > 1) {
        std::thread helper([&] { addText(tally.sounds, text); });
        addText(*tally.words, text);
        helper.join();
    } else {
        addText(tally.sounds, text);
        addText(*tally.words, text);
    }
}

} // namespace

TextTally tallyText(const MarkedText &text, bool words, int threads)
{
    TextTally tally;
    if (words)
        tally.words.emplace();
    if (text.lines)
        tallyAll(text.lines->bytes(), threads, tally);
    else
        tallyAll(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16.utf16()),
                                     size_t(text.utf16.size())),
                 threads, tally);
    return tally;
}

} // namespace cli
