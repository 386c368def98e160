// tarnavel-cli text over several files: the summary table, standard input,
// failures that let the other files go on, and the same output on any number
// of jobs.
#include "clirun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = CLI_FIXTURES;
const std::string kUtf8 = kFixtures + "/short-utf8.txt";
const std::string k1251 = kFixtures + "/short-1251.txt";
const std::string kBom = kFixtures + "/short-bom.txt";
const std::string kMissing = kFixtures + "/missing.txt";

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows "CODE COUNT FREQ Z" of the full output, as codes and z values.
std::vector<std::pair<std::string, std::string>> soundRows(const std::string &out)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string &line : split(out, '\n')) {
        const auto cells = split(line, '\t');
        if (cells.size() == 4)
            rows.emplace_back(cells[0], cells[3]);
    }
    return rows;
}

TEST(TextSummary, OneRowPerFileAndTheMissingOneOnStandardError)
{
    const CliRun single = runCli({"text", kUtf8});
    ASSERT_EQ(single.status, 0) << single.err;
    const auto rows = soundRows(single.out);
    ASSERT_EQ(rows.size(), 45u);

    const CliRun run = runCli({"text", "--summary", kUtf8, kMissing, k1251});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnavel-cli: cannot open " + kMissing + ": No such file or directory\n");
    const auto lines = split(run.out, '\n');
    ASSERT_EQ(lines.size(), 4u) << run.out; // header, two rows, the final newline
    EXPECT_EQ(lines[3], "");

    // The header names the sounds in table order; each row holds the same z
    // values as the full statistics of its file.
    std::string header = "file\tsounds\tvowels";
    std::string zValues;
    for (const auto &[code, z] : rows) {
        header += "\t" + code;
        zValues += "\t" + z;
    }
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1], kUtf8 + "\t9\t3" + zValues);
    EXPECT_EQ(lines[2], k1251 + "\t9\t3" + zValues);

    // With UKR the header and the rows have the Ukrainian 46 sounds.
    const CliRun ukr = runCli({"text", "--summary", kUtf8, "UKR"});
    EXPECT_EQ(split(split(ukr.out, '\n')[0], '\t').size(), 3u + 46u);
    EXPECT_EQ(split(split(ukr.out, '\n')[1], '\t').size(), 3u + 46u);
}

// A file the editor refuses gives no statistics of its bytes: it is named as
// what it is not, and the other files go on.
TEST(TextSummary, WhatIsNoDocumentIsRefused)
{
    const std::string folder = ::testing::TempDir();
    const std::vector<std::pair<std::string, std::string>> foreign{
        {"report.pdf", "%PDF-1.4\n% текст\n"},
        {"program", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) + "дом"},
        {"picture.png", "\x89PNG\r\n\x1a\n"}};
    for (const auto &[name, bytes] : foreign) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        for (const char *command : {"text", "textprofile"}) {
            const CliRun run = runCli({command, path, kUtf8});
            EXPECT_EQ(run.status, 1) << command << " " << name;
            EXPECT_EQ(run.err, "tarnavel-cli: cannot read " + path +
                                   ": not a document (a PDF, a picture, an archive or a program?)\n")
                << command << " " << name;
            EXPECT_NE(run.out.find("\t"), std::string::npos) << "the text file is still read";
        }
    }
}

TEST(TextSummary, StandardInputReadsAsAFile)
{
    for (const std::string &path : {kUtf8, k1251, kBom}) {
        const CliRun piped = runCli({"text", "-"}, contentOf(path));
        EXPECT_EQ(piped.status, 0) << path;
        EXPECT_EQ(piped.out, runCli({"text", path}).out) << path;
    }
    const CliRun summary = runCli({"text", "--summary", "-", k1251}, contentOf(kUtf8));
    EXPECT_EQ(summary.status, 0);
    const auto lines = split(summary.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(0, 6), "-\t9\t3\t");
    EXPECT_EQ(lines[1].substr(1), lines[2].substr(k1251.size()));

    const CliRun empty = runCli({"text", "-"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out.substr(0, 18), "sounds\t0\nvowels\t0\n");
}

TEST(TextSummary, AnyNumberOfJobsGivesTheSameOutput)
{
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i)
        for (const std::string &f : {kUtf8, kMissing, k1251, kBom, kFixtures + "/"})
            files.push_back(f);
    for (const bool summary : {false, true}) {
        std::vector<std::string> args = {"text"};
        if (summary)
            args.push_back("--summary");
        args.insert(args.end(), files.begin(), files.end());
        std::vector<CliRun> runs;
        for (const char *jobs : {"1", "2", "7"}) {
            auto withJobs = args;
            withJobs.insert(withJobs.begin() + 1, {"--jobs", jobs});
            runs.push_back(runCli(withJobs));
        }
        runs.push_back(runCli(args)); // the default: one job per core
        for (const CliRun &run : runs) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, runs[0].out) << "summary " << summary;
            EXPECT_EQ(run.err, runs[0].err) << "summary " << summary;
        }
        EXPECT_EQ(split(runs[0].err, '\n').size(), 8u + 1u) << runs[0].err;
    }
}

TEST(TextSummary, SeveralFilesWithoutSummaryNameEachFile)
{
    const CliRun single = runCli({"text", kUtf8});
    const CliRun two = runCli({"text", kUtf8, kBom});
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out, "file\t" + kUtf8 + "\n" + single.out + "file\t" + kBom + "\n" + single.out);
}

TEST(TextSummary, WrongCallsExitWithTwo)
{
    const std::vector<std::vector<std::string>> calls = {
        {"text"},
        {"text", "--summary"},
        {"text", "--jobs", "0", kUtf8},
        {"text", "--jobs", "x", kUtf8},
        {"text", "--jobs", kUtf8},
        {"text", "--summary=yes", kUtf8},
        {"text", "--bogus", kUtf8},
    };
    for (const auto &args : calls) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_NE(run.err.find("Usage: tarnavel-cli text FILE..."), std::string::npos) << run.err;
    }
    // After "--" a name that looks like an option is a file.
    EXPECT_EQ(runCli({"text", "--", "--summary"}).status, 1);
}

} // namespace
