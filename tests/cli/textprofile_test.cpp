// tarnavel-cli textprofile against the text profile core on the same texts,
// in every form a document comes in; its JSON, carrier words, summary table,
// standard input and jobs. Runs plain and with UKR (passed on to the tool).
#include "clirun.h"

#include "normtext.h"
#include "textprofile.h"

#include "cp1251.h"
#include "language.h"
#include "normfreqlink.h"
#include "phonotables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The answer comes from this test program's own command line, so it stays the same for a whole
// run. Expected numbers that depend on the sound table (970 or 974, 10.543 or 11.136) branch on
// it.
bool ukrainianRun()
{
    return language::selectsUkrainian(language::processArguments());
}

// The tool run in this test's language.
CliRun textprofile(std::vector<std::string> args, const std::string &input = {})
{
    // The command name has to be the tool's first argument, while UKR goes behind the options and
    // files. Callers therefore pass neither of them.
    args.insert(args.begin(), "textprofile");
    if (ukrainianRun())
        args.push_back("UKR");
    return runCli(args, input);
}

// textprofile with `args` succeeds and prints the same with --jobs 1 and 2.
void sameOnOneAndTwoThreads(const std::vector<std::string> &args)
{
    // The jobs option goes behind whatever the caller gave, files included, so these calls also
    // cover options that follow file names. Only standard output is compared between the two runs.
    auto one = args;
    auto two = args;
    one.insert(one.end(), {"--jobs", "1"});
    two.insert(two.end(), {"--jobs", "2"});
    const CliRun first = textprofile(one);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(textprofile(two).out, first.out);
}

// Built at the first call and kept until the process ends, so the tests share one link. Callers
// check ok() themselves, since a reference comes back either way.
const sonprobe::NormFreqLink &link()
{
    static const sonprobe::NormFreqLink instance;
    return instance;
}

// Turns UTF-8 into UTF-16 one code point at a time; nextUtf8 moves pos forward. The cast keeps 16
// bits, so the text may hold only characters up to U+FFFF: a character beyond that would need a
// surrogate pair and come out wrong.
std::u16string u16(const std::string &utf8)
{
    std::u16string out;
    size_t pos = 0;
    while (pos < utf8.size())
        out += char16_t(cp1251::nextUtf8(utf8, pos));
    return out;
}

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// One instance for all in-process profiles, created on first use; coreProfile checks problem()
// before working with it.
const cli::Phonostat &library()
{
    static const cli::Phonostat instance;
    return instance;
}

// The reference result, computed in this process without the tool. The checks are EXPECT and not
// ASSERT because ASSERT returns without a value, which a function returning a profile cannot do.
// The lines from unmarkedLines are a temporary that lives until profileOf has returned.
textprobe::TextProfile coreProfile(const std::u16string &text)
{
    EXPECT_TRUE(link().ok()) << link().error();
    EXPECT_EQ(library().problem(), "");
    return textprobe::profileOf(library(), *textprobe::unmarkedLines(text));
}

// What the tool should print for a text, from the core.
std::string expectedLines(const std::u16string &text)
{
    // The order of the two checks matters: a text without sounds must give "no sounds", and only
    // one that has sounds can be reported as lacking leading ones.
    const textprobe::TextProfile p = coreProfile(text);
    if (!p.hasSounds())
        return "no sounds\n";
    if (!p.hasValues())
        return "no leading sounds\n";
    // Poles and Values run in parallel: entry i of one belongs to entry i of the other, already in
    // printing order. Pole names are kept in Windows-1251 and are decoded because the tool prints
    // UTF-8.
    std::string out;
    for (int i = 0; i < sonprobe::ScaleCount; ++i)
        out += cp1251::decode(sonprobe::PoleNames[p.Poles[size_t(i)]]) + "\t" +
               twoDecimals(p.Values[size_t(i)]) + "\n";
    return out;
}

// A text with sounds but none above its norm.
std::string ordinaryText()
{
    // link() is called first so that the link object exists before GetNormFreqProc is handed on.
    EXPECT_TRUE(link().ok()) << link().error();
    return normProportionedText(sonprobe::GetNormFreqProc);
}

// Files written for one test into a folder of their own.
class Folder
{
public:
    Folder()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/cli_textprofile_XXXXXX";
        m_path = mkdtemp(name);
    }
    // Removes the folder with everything in it, so the paths from write() are good only while the
    // Folder lives.
    ~Folder() { fs::remove_all(m_path); }
    // Returns the full path, ready to be an argument of the tool. Writing the same name again
    // replaces the earlier content.
    std::string write(const std::string &name, const std::string &bytes) const
    {
        const std::string path = (m_path / name).string();
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before the tool opens it. Binary mode keeps CRLF and
        // Windows-1251 bytes as given.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

private:
    fs::path m_path;
};

// The carrier test relies on this wording: "Мать" and "мать" are one word with 2 occurrences, "и"
// is a function word, and the other words occur once. It has 23 sounds, three of them м (Мать,
// мать, Дом).
const char kMother[] = "Мать и дочь, мать и сын. Дом на горе.\n";

// Prose of about `bytes` bytes in lines, CRLF or LF.
std::string prose(size_t bytes)
{
    // Line breaks alternate between CRLF and LF, and two-byte letters mix with a three-byte dash.
    // Every character also exists in Windows-1251, so encoding the text loses nothing; the
    // comparison of the two big files needs that.
    const char *lines[] = {"Мать и дочь, мать и сын.\r\n", "Дом на горе; лес за рекой.\n",
                           "Ніч і день, їжак і ґанок.\r\n", "Ты погружаешься в сон — медленно.\n"};
    std::string text;
    // Stops at the first whole line that reaches the size, so the result may be longer than asked
    // by less than one line and never ends inside a character.
    for (size_t i = 0; text.size() < bytes; ++i)
        text += lines[i % 4];
    return text;
}

TEST(TextProfile, EveryFormOfATextGivesTheCoresProfile)
{
    const Folder folder;
    const std::string rtfMarked = "{\\rtf1\\ansi\\ansicpg1251\\uc1 \\'cc\\'e0\\u769?\\'f2\\'fc "
                                  "\\'e8 \\'e4\\'ee\\'ec\\par \\'eb\\'e5\\'f1\\par}";
    struct Case
    {
        const char *name;
        std::string bytes;
        // Written out by hand where the form matters: without the byte-order mark, RTF markup or
        // final line break, but with the stress marks kept.
        std::u16string text; // what the core is given
    };
    const std::vector<Case> cases = {
        {"UTF-8", kMother, u16(kMother)},
        {"Windows-1251", cp1251::encode(kMother), u16(kMother)},
        {"marked stresses", "Ма\u0301ма мы\u0301ла ра\u0301му\r\n",
         u"Ма\u0301ма мы\u0301ла ра\u0301му"},
        {"marked stresses after a byte-order mark",
         "\xEF\xBB\xBF"
         "до\u0301м\n",
         u"до\u0301м"},
        {"one repeated word over lines", "дом дом\r\nдом\n\nДОМ", u"дом дом\nдом\n\nДОМ"},
        {"Ukrainian letters", "Ніч і день, їжак і ґанок.", u16("Ніч і день, їжак і ґанок.")},
        {"rich text with a marked stress", rtfMarked, u"Ма\u0301ть и дом\nлес"},
        {"no sounds", "123, abc! ь ъ\n", u16("123, abc! ь ъ\n")},
        {"empty", "", u""},
        {"no leading sounds", ordinaryText(), u16(ordinaryText())},
    };
    for (const Case &c : cases) {
        // The file name has no extension, so rich text has to be recognised by its content.
        const CliRun run = textprofile({folder.write("text", c.bytes)});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, expectedLines(c.text)) << c.name;
    }
    EXPECT_EQ(expectedLines(u"ма\u0301ть"), textprofile({folder.write("a", "ма\u0301ть")}).out);
    // Stress marks do not enter the method.
    EXPECT_EQ(textprofile({folder.write("b", "Ма\u0301ма мы\u0301ла ра\u0301му")}).out,
              textprofile({folder.write("c", "Мама мыла раму")}).out);
    // The loop accepts whatever the core says about this text; this line pins the actual answer,
    // so ordinaryText() cannot drift into having leading sounds unnoticed.
    EXPECT_EQ(textprofile({folder.write("d", ordinaryText())}).out, "no leading sounds\n");
}

TEST(TextProfile, JsonHoldsTheProfileAndTheCarriersOfEverySignificantPole)
{
    const Folder folder;
    const std::string path = folder.write("mother.txt", kMother);
    const auto lines = split(textprofile({path}).out, '\n');
    // 25 profile lines and the empty piece that split gives after the final newline.
    ASSERT_EQ(lines.size(), 26u);

    const CliRun run = textprofile({"--format", "json", "--carriers", "2", path});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(split(run.out, '\n').size(), 2u); // one object, one line
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(object["file"].toString().toStdString(), path);
    // The leading sounds, strongest excess first, in percentage points.
    const textprobe::TextProfile core = coreProfile(u16(kMother));
    EXPECT_EQ(object["sounds"].toInt(), int(core.Sounds));
    const QJsonArray leading = object["leading"].toArray();
    ASSERT_EQ(size_t(leading.size()), core.Leading.size());
    ASSERT_FALSE(leading.isEmpty());
    for (int i = 0; i < leading.size(); ++i) {
        EXPECT_EQ(leading[i]["sound"].toString().toStdString(),
                  cp1251::decode(core.Leading[size_t(i)].Code));
        // Weight is a fraction and the JSON holds percentage points with three decimals, so the
        // difference may reach half of the last digit. For м, 3/23 - 0.025 = 0.1054348 gives
        // 10.54348, printed as 10.543: off by 0.00048.
        EXPECT_NEAR(leading[i]["excess"].toDouble(), core.Leading[size_t(i)].Weight * 100, 5e-4);
    }
    // м: 3 of 23 sounds (of 22 under UKR, which lacks ы), 13.043 % (13.636 %)
    // against a norm of 2.5 %.
    EXPECT_EQ(leading[0]["sound"].toString(), QStringLiteral("м"));
    EXPECT_DOUBLE_EQ(leading[0]["excess"].toDouble(), ukrainianRun() ? 11.136 : 10.543);
    const QJsonArray profile = object["profile"].toArray();
    ASSERT_EQ(profile.size(), 25);
    std::vector<std::string> significant;
    for (int i = 0; i < 25; ++i) {
        const QJsonObject entry = profile[i].toObject();
        const std::string pole = entry["pole"].toString().toStdString();
        const double value = entry["value"].toDouble();
        // The JSON entries come in the same order as the lines of the text form, and each value
        // rounds to what that form prints.
        EXPECT_EQ(pole + "\t" + twoDecimals(value), lines[size_t(i)]);
        const int index = sonprobe::PoleIndex(cp1251::encode(pole));
        // Two neighbouring pole indexes make a scale, and scales are numbered from 1: indexes 6
        // and 7 both give 6 / 2 + 1 = 7 / 2 + 1 = 4.
        EXPECT_EQ(entry["scale"].toInt(), index / 2 + 1);
        EXPECT_EQ(entry["significant"].toBool(), value >= sonprobe::SignificanceThreshold);
        if (entry["significant"].toBool())
            significant.push_back(pole);
    }
    // With no significant pole the carrier checks below would pass without checking anything.
    ASSERT_FALSE(significant.empty()) << run.out;

    // Each carrier's value on its pole is that word's own, as "word" gives it,
    // and its occurrences are counted in the text.
    const QJsonArray carriers = object["carriers"].toArray();
    // One carriers entry per significant pole, in profile order. The equal sizes make the indexing
    // of significant in the loop valid.
    ASSERT_EQ(size_t(carriers.size()), significant.size());
    for (int i = 0; i < carriers.size(); ++i) {
        const QJsonObject pole = carriers[i].toObject();
        const std::string name = pole["pole"].toString().toStdString();
        EXPECT_EQ(name, significant[size_t(i)]);
        const QJsonArray words = pole["words"].toArray();
        // --carriers 2 sets an upper limit; a pole may list fewer words.
        EXPECT_LE(words.size(), 2);
        for (const QJsonValue &w : words) {
            const std::string word = w["word"].toString().toStdString();
            // The stress the profile used is handed to "word", so both values are computed for the
            // same stressed form.
            const std::string stress = std::to_string(w["stress"].toInt());
            std::vector<std::string> args = {"word", word, "--stress", stress};
            // This call goes through runCli directly, as textprofile() would put its own command
            // name first, so the language has to be added here.
            if (ukrainianRun())
                args.push_back("UKR");
            const std::string own = runCli(args).out;
            EXPECT_NE(own.find(name + "\t" + twoDecimals(w["value"].toDouble()) + "\n"),
                      std::string::npos)
                << word << " on " << name << ":\n"
                << own;
            EXPECT_EQ(w["occurrences"].toInt(), word == "мать" ? 2 : 1) << word;
            EXPECT_NE(word, "и") << "a function word carries nothing";
        }
    }

    // The text form lists the same carriers.
    const CliRun text = textprofile({"--carriers", "2", path});
    const auto textLines = split(text.out, '\n');
    // Skips the 25 profile lines in front and the empty piece behind the final newline; what is
    // left are the carrier lines.
    std::vector<std::string> carrierLines(textLines.begin() + 25, textLines.end() - 1);
    std::vector<std::string> fromJson;
    for (const QJsonValue &pole : carriers)
        for (const QJsonValue &w : pole["words"].toArray())
            fromJson.push_back("carrier\t" + pole["pole"].toString().toStdString() + "\t" +
                               w["word"].toString().toStdString() + "\t" +
                               std::to_string(w["stress"].toInt()) + "\t" +
                               twoDecimals(w["value"].toDouble()) + "\t" +
                               std::to_string(w["occurrences"].toInt()));
    EXPECT_EQ(carrierLines, fromJson);

    // A text without sounds has no profile.
    const CliRun none = textprofile({"--format", "json", "--carriers", "2", "-"}, "123\n");
    // The object has no "carriers" key although carriers were asked for: without a profile there
    // are no poles to list them under.
    EXPECT_EQ(none.out, "{\"file\":\"-\",\"sounds\":0,\"leading\":[],\"profile\":null}\n");
    // Nor has a text without leading sounds.
    const CliRun ordinary = textprofile({"--format", "json", "-"}, ordinaryText());
    EXPECT_EQ(ordinary.out,
              "{\"file\":\"-\",\"sounds\":" + std::to_string(ukrainianRun() ? 970 : 974) +
                  ",\"leading\":[],\"profile\":null}\n");
}

TEST(TextProfile, SummaryHasARowPerReadableFile)
{
    const Folder folder;
    const std::string mother = folder.write("mother.txt", kMother);
    const std::string none = folder.write("none.txt", "42\n");
    const std::string ordinary = folder.write("ordinary.txt", ordinaryText());
    // Only "x" is created; the name with "-missing" added lies in the same folder and does not
    // exist.
    const std::string missing = folder.write("x", "") + "-missing";
    const CliRun run = textprofile({"--summary", mother, missing, none, ordinary});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnavel-cli: cannot open " + missing + ": No such file or directory\n");
    const auto rows = split(run.out, '\n');
    // Header, three rows for the readable files and the empty piece at the end. The missing file
    // leaves no row, only the error message and status 1.
    ASSERT_EQ(rows.size(), 5u) << run.out;

    const auto header = split(rows[0], '\t');
    // The file name, the sound count and one column for each of the 25 scales.
    ASSERT_EQ(header.size(), 27u);
    EXPECT_EQ(header[2], "Хороший/Плохой");
    EXPECT_EQ(header[26], "Подвижный/Медлительный");

    // Each scale's cell is the mean the profile's line turns into its pole.
    std::vector<std::string> cells(25);
    for (const std::string &line : split(textprofile({mother}).out, '\n')) {
        const auto parts = split(line, '\t');
        // Passes over the empty piece after the last newline.
        if (parts.size() != 2)
            continue;
        const int pole = sonprobe::PoleIndex(cp1251::encode(parts[0]));
        const double value = std::stod(parts[1]);
        // Profile lines are not taken to be in scale order; pole / 2 finds the column. A pole with
        // an odd index shows the mean itself, one with an even index shows it mirrored around 3: a
        // printed 3.80 on an even pole means a mean of 6 - 3.80 = 2.20.
        cells[size_t(pole / 2)] = twoDecimals(pole % 2 ? value : 6 - value);
    }
    std::string expected = mother + "\t" + std::to_string(coreProfile(u16(kMother)).Sounds);
    for (const std::string &cell : cells)
        expected += "\t" + cell;
    EXPECT_EQ(rows[1], expected);
    // Each of the 25 tabs opens an empty cell, so the row keeps its 27 columns.
    EXPECT_EQ(rows[2], none + "\t0" + std::string(25, '\t'));
    // A text without leading sounds still reports its sound count; only the scale cells stay
    // empty.
    EXPECT_EQ(rows[3],
              ordinary + "\t" + std::to_string(ukrainianRun() ? 970 : 974) + std::string(25, '\t'));
}

TEST(TextProfile, StandardInputAndJobsChangeNothing)
{
    const Folder folder;
    const std::string big = prose(size_t(5) << 20); // large enough to be split
    // The order matters below, where files are picked by index: 0, 1 and 4 are the large ones, 2
    // is the text also sent through standard input. The last one has a single stress mark, in its
    // first line, ahead of 5 MiB without any.
    const std::vector<std::string> files = {
        folder.write("big-utf8.txt", big), folder.write("big-1251.txt", cp1251::encode(big)),
        folder.write("small.txt", kMother), folder.write("marked.txt", "до\u0301м\n"),
        folder.write("big-marked.txt", "до\u0301м\n" + big)};
    const CliRun piped = textprofile({"-", "--carriers", "3"}, kMother);
    EXPECT_EQ(piped.status, 0);
    // The outputs can be equal because the text form for one file does not print its name; the
    // JSON form would differ in "file".
    EXPECT_EQ(piped.out, textprofile({files[2], "--carriers", "3"}).out);

    for (const std::vector<std::string> &options :
         {std::vector<std::string>{}, {"--carriers", "3"}, {"--summary"}, {"--format", "json"}}) {
        // One large file alone, on one thread and on two.
        for (const std::string &file : {files[0], files[1], files[4]}) {
            auto args = options;
            args.push_back(file);
            sameOnOneAndTwoThreads(args);
        }
        // All of them at once.
        auto args = options;
        // With several files the output must also keep the same file order whatever the number of
        // jobs.
        args.insert(args.end(), files.begin(), files.end());
        sameOnOneAndTwoThreads(args);
    }
    // The big text read in either code page gives one profile.
    EXPECT_EQ(textprofile({files[0]}).out, textprofile({files[1]}).out);
}

TEST(TextProfile, WrongCallsExitWithTwo)
{
    // In a Ukrainian run the empty call still receives UKR, so a language alone must not count as
    // a file.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"--carriers", "0", "a.txt"},
        {"--carriers", "x", "a.txt"},
        {"--summary", "--format", "json", "a.txt"},
        {"--summary", "--carriers", "3", "a.txt"},
        {"--format", "xml", "a.txt"},
    };
    for (const auto &args : calls) {
        const CliRun run = textprofile(args);
        // No a.txt is written here. A file that cannot be opened gives status 1, so 2 shows that
        // the arguments themselves were refused.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Usage: tarnavel-cli textprofile FILE..."), std::string::npos)
            << run.err;
    }
}

} // namespace
