// tarnavel-cli word and words, run as the user runs them: the real program in
// the program's folder, with the real phonostat.so beside it.
#include "clirun.h"
#include "domprofile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const auto &kDom = kDomProfile;
const int kDomScales[] = {4,  2, 3,  8,  24, 22, 20, 17, 1,  16, 9,  7, 11,
                          25, 6, 13, 21, 18, 5,  14, 23, 12, 10, 15, 19};

std::string domLines()
{
    std::string text;
    for (const auto &[pole, value] : kDom)
        text += pole + "\t" + value + "\n";
    return text;
}

std::string domRow()
{
    std::string row;
    for (const auto &[pole, value] : kDom)
        row += "\t" + pole + "\t" + value;
    return row;
}

std::string domJson(const std::string &given)
{
    std::string json = "{\"word\":\"" + given + "\",\"stress\":2,\"profile\":[";
    for (size_t i = 0; i < kDom.size(); ++i) {
        const bool significant = std::stod(kDom[i].second) >= 3.4;
        json += (i ? ",{\"pole\":\"" : "{\"pole\":\"") + kDom[i].first +
                "\",\"scale\":" + std::to_string(kDomScales[i]) + ",\"value\":" + kDom[i].second +
                ",\"significant\":" + (significant ? "true}" : "false}");
    }
    return json + "]}";
}

const char kRefusal[] = "Слово не принадлежит русскому языку, или содержит недопустимые символы\n";

TEST(WordCommand, PrintsTheRankedProfile)
{
    // The stress: given, by default on the only vowel, or marked in the word.
    const std::vector<std::vector<std::string>> calls = {
        {"word", "дом", "--stress", "2"},
        {"word", "ДОМ"},
        {"word", "до\u0301м"},
        {"word", "д+ом"},
        {"word", "--stress=2", "Дом"},
        {"word", "дом", "RU"},
        {"word", "дом", "UKR"},
        {"word", "д+ом", "--stress", "2"},
        // Blanks and punctuation around the word, as a selection brings them.
        {"word", "дом "},
        {"word", "\u00abДом\u00bb,"},
        {"word", " \u2014 до\u0301м!\u2026"},
    };
    for (const auto &args : calls) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0) << args[1] << "\n" << run.err;
        EXPECT_EQ(run.out, domLines()) << args[1];
        EXPECT_EQ(run.err, "") << args[1];
    }
    // ё is е carrying the stress, unless another stress is marked or given.
    struct Yo
    {
        std::vector<std::string> args;
        std::vector<std::string> same;
    };
    const Yo yo[] = {
        {{"word", "тёплая"}, {"word", "теплая", "--stress", "2"}},
        {{"word", "ВЕДЁТ"}, {"word", "ведет", "--stress", "4"}},
        {{"word", "ЁЖ"}, {"word", "еж", "--stress", "1"}},
        {{"word", "тёпла\u0301я"}, {"word", "теплая", "--stress", "5"}},
        {{"word", "тёплая", "--stress", "5"}, {"word", "теплая", "--stress", "5"}},
        {{"word", "те\u0308плая"}, {"word", "теплая", "--stress", "2"}}, // a decomposed ё
    };
    for (const Yo &c : yo) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 0) << c.args[1] << "\n" << run.err;
        EXPECT_EQ(run.out, runCli(c.same).out) << c.args[1];
    }
    // A decomposed й (и and a combining breve) reads as й.
    const CliRun decomposed = runCli({"word", "вои\u0306на"});
    EXPECT_EQ(decomposed.status, 0);
    EXPECT_EQ(decomposed.out, runCli({"word", "война"}).out);
}

TEST(WordCommand, Json)
{
    const CliRun run = runCli({"word", "ДОМ", "--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, domJson("ДОМ") + "\n");

    const CliRun refused = runCli({"word", "Д\"ОМ", "--format=json"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.out, "{\"word\":\"Д\\\"ОМ\",\"refused\":true}\n");
    EXPECT_EQ(refused.err, kRefusal);
}

TEST(WordCommand, RefusedWordsExitWithThree)
{
    const std::vector<std::vector<std::string>> calls = {
        {"word", "ДОМ1"},     {"word", "ЇЖАК"},        {"word", "ЭХО", "UKR"}, {"word", "ЬЬ"},
        {"word", "dom"},      {"word", "МЫШЬ", "ukr"}, {"word", "д😀м"},        {"word", "ОБЪЕМ"},
        {"word", "\xff\xfe"}, {"word", "ДО М"},        {"word", "КТО-ТО"},     {"word", "«ОБЪЁМ»"},
        {"word", "..."},      {"word", "1дом"},
    };
    for (const auto &args : calls) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 3) << args[1];
        EXPECT_EQ(run.out, "") << args[1];
        EXPECT_EQ(run.err, kRefusal) << args[1];
    }
    EXPECT_EQ(runCli({"word", "ЇЖАК", "UKR"}).status, 0);
    EXPECT_EQ(runCli({"word", "ЭХО"}).status, 0);
}

TEST(WordCommand, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> calls = {
        {"word"},
        {"word", "дом", "кот"},
        {"word", "дом", "--stress", "1"},  // д is no vowel
        {"word", "дом", "--stress", "4"},  // behind the word
        {"word", "дом", "--stress", "0"},  // the word has a vowel
        {"word", "дом", "--stress", "-2"}, // not a position
        {"word", "дом", "--stress"},
        {"word", "+дом"},                  // the mark is on д
        {"word", "до+"},                   // a mark at the end
        {"word", "\u0301дом"},             // a mark before any letter
        {"word", "д+о\u0301м"},            // two marks
        {"word", "д+ом", "--stress", "3"}, // the mark and the option disagree
        {"word", "дом", "--format", "xml"},
        {"word", "дом", "--bogus"},
    };
    for (const auto &args : calls) {
        const CliRun run = runCli(args);
        std::string shown;
        for (const auto &a : args)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err.find("Usage: tarnavel-cli word"), std::string::npos) << shown;
    }
    // A word without vowels takes no stress, and 0 says so.
    EXPECT_EQ(runCli({"word", "ВСТ", "--stress", "0"}).status, 0);
}

TEST(WordsCommand, GoesOnAfterARefusedWord)
{
    const std::string list = "дом\nДОМ1\r\n\n  до\u0301м \nм+ама\n+дом\nвст\n";
    const CliRun run = runCli({"words", "-"}, list);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string expectedStart =
        "дом\t2" + domRow() + "\nДОМ1\trefused\nдо\u0301м\t2" + domRow() + "\nм+ама\t2\t";
    EXPECT_EQ(run.out.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(run.out.find("\n+дом\trefused\nвст\t0\tКороткий\t3.84\t"), std::string::npos);
    size_t lines = 0;
    for (char c : run.out)
        lines += c == '\n';
    EXPECT_EQ(lines, 6u);
    // Only the misplaced mark is explained; a refused word is not an error.
    EXPECT_EQ(run.err, "tarnavel-cli: line 6: the stress mark is not on a vowel\n");
}

TEST(WordsCommand, Json)
{
    const CliRun run = runCli({"words", "-", "--format", "json"}, "ДОМ\nДОМ1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "[\n" + domJson("ДОМ") + ",\n{\"word\":\"ДОМ1\",\"refused\":true}\n]\n");

    const CliRun empty = runCli({"words", "-", "--format", "json"}, "\n");
    EXPECT_EQ(empty.out, "[]\n");
}

TEST(WordsCommand, ReadsWindows1251AndTheUkrainianInventory)
{
    const CliRun run = runCli({"words", "-"}, "\xC4\xCE\xCC\n"); // ДОМ in Windows-1251
    EXPECT_EQ(run.out, "ДОМ\t2" + domRow() + "\n");

    const CliRun ukrainian = runCli({"words", "-", "UKR"}, "їжак\nэхо\n");
    EXPECT_EQ(ukrainian.out.rfind("їжак\t1\t", 0), 0u);
    EXPECT_NE(ukrainian.out.find("\nэхо\trefused\n"), std::string::npos);
}

TEST(WordsCommand, Failures)
{
    EXPECT_EQ(runCli({"words"}).status, 2);
    EXPECT_EQ(runCli({"words", "a", "b"}).status, 2);
    EXPECT_EQ(runCli({"words", "-", "--stress", "2"}).status, 2);
    const CliRun missing = runCli({"words", "/nonexistent/words.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/words.txt"), std::string::npos);
}

} // namespace
