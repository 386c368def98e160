/*
 * Runs one work function over a list of files and writes the results in the order of the list,
 * whatever order they finish in. With one job the calling thread computes and writes each file in
 * turn. With more, workers claim indexes from a shared counter and put each result in its own
 * slot, while the calling thread takes the slots from first to last and does all the writing. A
 * failed file or write does not stop the rest; both are only remembered for the exit code.
 */
#include "filebatch.h"

#include "command.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace cli {

namespace {

// Writes one file's result; false when standard output failed.
bool writeResult(const FileResult &result)
{
    if (!result.ok) {
        std::fprintf(stderr, "tarnavel-cli: %s\n", result.error.c_str());
        return true;
    }
    return std::fwrite(result.out.data(), 1, result.out.size(), stdout) == result.out.size();
}

// Results handed from the workers to the writer, which takes them in order.
class OrderedResults
{
public:
    explicit OrderedResults(size_t count) : m_results(count) {}

    void put(size_t index, FileResult result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results[index] = std::move(result);
        m_ready.notify_one();
    }

    FileResult take(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The slot is tested under the lock before sleeping, so a result put earlier is not
        // missed, and a wake-up for another index just waits again.
        m_ready.wait(lock, [&] { return m_results[index].has_value(); });
        FileResult result = std::move(*m_results[index]);
        m_results[index].reset();
        return result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::optional<FileResult>> m_results;
};

} // namespace

int runOverFiles(const std::vector<std::string> &files, int jobs, const FileWork &work)
{
    // Threads a file may use of its own: what the jobs leave over when there
    // are fewer files than jobs (a single large file gets them all).
    const int threadsPerFile = std::max(1, jobs / std::max<int>(1, int(files.size())));
    // With 8 jobs and 3 files, 3 workers run with 2 threads each. An empty list gives one job,
    // whose loop does nothing.
    jobs = std::max(1, std::min<int>(jobs, int(files.size())));
    bool failed = false, written = true;
    if (jobs == 1) {
        for (const std::string &path : files) {
            const FileResult result = work(path, threadsPerFile);
            failed = failed || !result.ok;
            // writeResult stands first so that it still runs after an earlier write has failed.
            written = writeResult(result) && written;
        }
    } else {
        OrderedResults results(files.size());
        std::mutex nextMutex;
        size_t next = 0;
        const auto worker = [&] {
            for (;;) {
                size_t index;
                {
                    // The lock covers only the claim of an index; the work itself runs outside it,
                    // in parallel.
                    std::lock_guard<std::mutex> lock(nextMutex);
                    if (next == files.size())
                        return;
                    index = next++;
                }
                results.put(index, work(files[index], threadsPerFile));
            }
        };
        std::vector<std::thread> workers;
        for (int i = 0; i < jobs; ++i)
            workers.emplace_back(worker);
        for (size_t i = 0; i < files.size(); ++i) {
            const FileResult result = results.take(i);
            failed = failed || !result.ok;
            written = writeResult(result) && written;
        }
        for (std::thread &t : workers)
            t.join();
    }
    // Buffered output may fail only here, so the flush comes before the verdict.
    written = std::fflush(stdout) == 0 && written;
    if (!written)
        std::fprintf(stderr, "tarnavel-cli: cannot write the output\n");
    return failed || !written ? Failure : Ok;
}

std::string tsvCell(std::string name)
{
    for (char &c : name)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return name;
}

bool jobsFrom(const Arguments &args, int *jobs, std::string *problem)
{
    *jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    return args.number(kJobsOption.name, 1, 1024, "a number of jobs from 1 to 1024", jobs,
                       problem);
}

} // namespace cli
