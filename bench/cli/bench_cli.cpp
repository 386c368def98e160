// tarnavel-cli text end to end (the program started, the file read, the
// statistics printed), side by side with a plain byte histogram of the same
// text in memory: a 100 MB Windows-1251 text, the same text in UTF-8, and a
// corpus of 1,000 files of 100 KB with --summary; textprofile on both texts. The inputs are written to a
// temporary folder when the benchmark starts and removed when it ends.
//
// The histogram reads the lines as the phonostat benchmark's does. Counters:
// x_histogram is the histogram's time over the program's (wall clock;
// x_histogram_cpu the same by processor time, steadier on a busy machine);
// peak_x_file the program's peak resident memory over the file's size;
// MB_per_s the file's size over the program's time.
#include "cp1251.h"
#include "phonostat.h"
#include "prose.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// The benchmarks' Russian prose (bench/prose.h) with CRLF line breaks.
std::string prose(size_t bytes, unsigned seed)
{
    std::string text;
    for (const std::string &line : bench::proseLines(bytes, seed))
        text += line + "\r\n";
    return text;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The inputs, made once and removed at exit.
struct Inputs
{
    fs::path folder;
    std::string text1251;
    fs::path file1251, fileUtf8;
    std::vector<std::string> corpus;

    Inputs()
    {
        char name[] = "/tmp/bench_cli_XXXXXX";
        folder = mkdtemp(name);
        text1251 = prose(size_t(100) << 20, 1251);
        file1251 = folder / "text-1251.txt";
        fileUtf8 = folder / "text-utf8.txt";
        writeFile(file1251, text1251);
        writeFile(fileUtf8, cp1251::decode(text1251));
        fs::create_directory(folder / "corpus");
        for (int i = 0; i < 1000; ++i) {
            const fs::path path = folder / "corpus" / ("part" + std::to_string(i) + ".txt");
            writeFile(path, prose(100 * 1024, unsigned(i)));
            corpus.push_back(path.string());
        }
    }
    ~Inputs() { fs::remove_all(folder); }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Times
{
    double wall = 0, cpu = 0;
};

// The text's lines, read as the phonostat benchmark's histogram reads them:
// through a LineList, one line at a time.
struct Lines
{
    std::vector<std::string> lines;

    explicit Lines(const std::string &text)
    {
        size_t start = 0;
        for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
            lines.push_back(text.substr(start, lf - start - (lf > start && text[lf - 1] == '\r')));
            start = lf + 1;
        }
    }
    static int32_t count(void *self) { return int32_t(static_cast<Lines *>(self)->lines.size()); }
    static const char *line(void *self, int32_t i, int32_t *length)
    {
        const std::string &l = static_cast<Lines *>(self)->lines[size_t(i)];
        *length = int32_t(l.size());
        return l.data();
    }
};

Lines &lines()
{
    static Lines l(inputs().text1251);
    return l;
}

void byteHistogram()
{
    Lines &l = lines();
    const LineList list{&l, &Lines::count, &Lines::line};
    std::array<uint64_t, 256> count{};
    const int32_t n = list.Count(list.Context);
    for (int32_t i = 0; i < n; ++i) {
        int32_t length = 0;
        const auto *p = reinterpret_cast<const unsigned char *>(list.Line(list.Context, i, &length));
        for (int32_t k = 0; k < length; ++k)
            count[p[k]]++;
    }
    benchmark::DoNotOptimize(count.data());
}

// The plain byte histogram over the Windows-1251 text: the best of five runs.
Times histogram()
{
    static const Times best = [] {
        Times t{1e9, 1e9};
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            byteHistogram();
            t.cpu = std::min(t.cpu, threadCpuSeconds() - cpuStart);
            t.wall = std::min(
                t.wall,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return t;
    }();
    return best;
}

struct Run
{
    Times times;
    long peakKb = 0;
    int status = -1;
};

// The program is started by a small process forked before the inputs are
// made: a child's peak memory counts from the memory of the process that
// starts it, which here holds the 100 MB text.
class Spawner
{
public:
    void start()
    {
        int toSpawner[2], fromSpawner[2];
        if (pipe(toSpawner) != 0 || pipe(fromSpawner) != 0)
            std::abort();
        if (fork() == 0) {
            close(toSpawner[1]);
            close(fromSpawner[0]);
            serve(toSpawner[0], fromSpawner[1]);
            _exit(0);
        }
        close(toSpawner[0]);
        close(fromSpawner[1]);
        m_to = toSpawner[1];
        m_from = fromSpawner[0];
    }

    Run run(const std::vector<std::string> &args)
    {
        std::string request;
        for (const auto &a : args)
            request += a + '\0';
        const uint64_t size = request.size();
        Run run;
        const auto start = std::chrono::steady_clock::now();
        if (!writeAll(m_to, &size, sizeof size) || !writeAll(m_to, request.data(), size) ||
            !readAll(m_from, &run, sizeof run))
            return {};
        run.times.wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    }

private:
    static bool writeAll(int fd, const void *data, size_t size)
    {
        const auto *p = static_cast<const char *>(data);
        while (size > 0) {
            const ssize_t n = write(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool readAll(int fd, void *data, size_t size)
    {
        auto *p = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t n = read(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }

    static void serve(int in, int out)
    {
        uint64_t size = 0;
        while (readAll(in, &size, sizeof size)) {
            std::string request(size, '\0');
            if (!readAll(in, request.data(), size))
                return;
            std::vector<char *> argv{const_cast<char *>(TARNAVEL_CLI)};
            for (size_t at = 0; at < request.size(); at = request.find('\0', at) + 1)
                argv.push_back(&request[at]);
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            Run run;
            pid_t pid = 0;
            if (posix_spawn(&pid, TARNAVEL_CLI, &actions, nullptr, argv.data(), environ) == 0) {
                int status = 0;
                rusage usage{};
                wait4(pid, &status, 0, &usage);
                run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                run.peakKb = usage.ru_maxrss;
                run.times.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
            }
            posix_spawn_file_actions_destroy(&actions);
            if (!writeAll(out, &run, sizeof run))
                return;
        }
    }

    int m_to = -1, m_from = -1;
};

Spawner &spawner()
{
    static Spawner s;
    return s;
}

void runAndReport(benchmark::State &state, const std::vector<std::string> &args, double fileBytes)
{
    Times total;
    long peakKb = 0;
    for (auto _ : state) {
        const Run run = spawner().run(args);
        if (run.status != 0) {
            state.SkipWithError("tarnavel-cli failed");
            return;
        }
        state.SetIterationTime(run.times.wall);
        total.wall += run.times.wall;
        total.cpu += run.times.cpu;
        peakKb = std::max(peakKb, run.peakKb);
    }
    const double n = double(state.iterations());
    state.counters["cpu_s"] = total.cpu / n;
    if (fileBytes > 0) {
        const Times h = histogram();
        state.counters["histogram_ms"] = h.wall * 1e3;
        state.counters["x_histogram"] = h.wall / (total.wall / n);
        state.counters["x_histogram_cpu"] = h.cpu / (total.cpu / n);
        state.counters["peak_x_file"] = double(peakKb) * 1024.0 / fileBytes;
        state.counters["peak_MB"] = double(peakKb) / 1024.0;
        state.counters["MB_per_s"] = fileBytes / double(1 << 20) / (total.wall / n);
    }
}

void Histogram(benchmark::State &state)
{
    lines();
    for (auto _ : state)
        byteHistogram();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inputs().text1251.size()));
}

void TextWindows1251(benchmark::State &state)
{
    const auto &in = inputs();
    runAndReport(state, {"text", in.file1251.string()}, double(fs::file_size(in.file1251)));
}

void TextUtf8(benchmark::State &state)
{
    const auto &in = inputs();
    runAndReport(state, {"text", in.fileUtf8.string()}, double(fs::file_size(in.fileUtf8)));
}

// textprofile on the same texts: at least 100 MB/s.
void TextProfileWindows1251(benchmark::State &state)
{
    const auto &in = inputs();
    runAndReport(state, {"textprofile", in.file1251.string()}, double(fs::file_size(in.file1251)));
}

void TextProfileUtf8(benchmark::State &state)
{
    const auto &in = inputs();
    runAndReport(state, {"textprofile", in.fileUtf8.string()}, double(fs::file_size(in.fileUtf8)));
}

void CorpusSummary(benchmark::State &state)
{
    std::vector<std::string> args = {"text", "--summary", "--jobs", "2"};
    args.insert(args.end(), inputs().corpus.begin(), inputs().corpus.end());
    runAndReport(state, args, 0);
}

BENCHMARK(Histogram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextWindows1251)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(TextUtf8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(TextProfileWindows1251)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(TextProfileUtf8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(CorpusSummary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    spawner().start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
