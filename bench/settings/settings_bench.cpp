// Cost of one settings call through the access layer and the real
// cfgvault.so, and of parsing the settings file. Runs in a settings folder of
// its own.
#include "inifile.h"
#include "settingsstore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ConfigHome
{
    ConfigHome()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "settings_bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~ConfigHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_GetIntValue(benchmark::State &state)
{
    ConfigHome home;
    SettingsStore::SetIntValue(QStringLiteral("fmWidth"), 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsStore::GetIntValue(QStringLiteral("fmWidth")));
}
BENCHMARK(BM_GetIntValue);

void BM_GetStringValue(benchmark::State &state)
{
    ConfigHome home;
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsStore::GetStringValue(QStringLiteral("DefSavePath")));
}
BENCHMARK(BM_GetStringValue);

// Includes fsync() of the file and its folder: the disk's speed dominates.
void BM_SetIntValue(benchmark::State &state)
{
    ConfigHome home;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsStore::SetIntValue(QStringLiteral("fmWidth"), ++i));
}
BENCHMARK(BM_SetIntValue)->Unit(benchmark::kMicrosecond);

// A file of n keys, as a store used by many plug-ins might grow.
void BM_ParseFile(benchmark::State &state)
{
    cfgvault::Document doc = cfgvault::Document::fresh({});
    for (int i = 0; i < state.range(0); ++i)
        doc.set({"Key" + std::to_string(i), cfgvault::Type::String,
                 "/home/user/Документы/file " + std::to_string(i) + ".rtf"});
    const std::string text = doc.serialize();
    for (auto _ : state)
        benchmark::DoNotOptimize(cfgvault::Document::parse(text).find("Key0"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseFile)->Arg(25)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
