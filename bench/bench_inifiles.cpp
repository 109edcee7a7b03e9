// Writing 100,000 INI keys through one object and releasing it (into a new
// file, and again into the file that holds them all), against reading them
// all through a new object.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100000;

// Parallel vectors: names[i] belongs to values[i], so index 7 pairs "Key7" with "Value number 7".
struct Keys {
    std::vector<std::string> names, values;
    Keys() {
        for (int i = 0; i < kKeys; ++i) {
            names.push_back("Key" + std::to_string(i));
            values.push_back("Value number " + std::to_string(i));
        }
    }
};

// Built on the first call and shared from then on; a caller that times its work calls this
// beforehand, so that building 200,000 strings stays out of the measurement.
const Keys& TheKeys() {
    static const Keys keys;
    return keys;
}

// A fresh directory for the benchmark's files, removed at the end.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "bench-ini-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable
        // string and is read only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        FDir = pattern;
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(FDir, ec);
    }
    std::string File() const { return (FDir / "bench.ini").string(); }

private:
    fs::path FDir;
};

void Write(const std::string& file) {
    const Keys& k = TheKeys();
    // Destroyed on return, so a caller's timing covers the release of the object as well as the
    // writes.
    lanx::TIniFile ini(file);
    for (int i = 0; i < kKeys; ++i) ini.WriteString("Section", k.names[i], k.values[i]);
}

// The sum of the value lengths gives the callers a result to keep alive and to test for zero.
int64_t Read(const std::string& file) {
    const Keys& k = TheKeys();
    lanx::TIniFile ini(file);
    int64_t bytes = 0;
    for (int i = 0; i < kKeys; ++i) bytes += static_cast<int64_t>(ini.ReadString("Section", k.names[i], "").size());
    return bytes;
}

void BM_Write100kKeys(benchmark::State& state) {
    TheKeys();
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory per iteration means that no write meets keys left by the previous one;
        // creating and removing it is not timed.
        auto dir = std::make_unique<BenchDir>();
        state.ResumeTiming();
        Write(dir->File());
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Every key again, with another value, into the file that holds them: each
// write changes a line in place.
void BM_Rewrite100kKeys(benchmark::State& state) {
    const Keys& k = TheKeys();
    BenchDir dir;
    Write(dir.File());
    int round = 0;
    for (auto _ : state) {
        lanx::TIniFile ini(dir.File());
        // Alternates "1", "0", "1"..., so a round never repeats the values of the round before:
        // "Value number 5" becomes "Value number 51", then "Value number 50".
        const std::string suffix = std::to_string(++round % 2);
        for (int i = 0; i < kKeys; ++i) ini.WriteString("Section", k.names[i], k.values[i] + suffix);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Read100kKeys(benchmark::State& state) {
    BenchDir dir;
    Write(dir.File());
    int64_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = Read(dir.File()));
    if (bytes == 0) state.SkipWithError("nothing read");
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_WriteThenRead100kKeys(benchmark::State& state) {
    TheKeys();
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<BenchDir>();
        state.ResumeTiming();
        Write(dir->File());
        benchmark::DoNotOptimize(bytes = Read(dir->File()));
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    if (bytes == 0) state.SkipWithError("nothing read");
    // Counts keys, not calls: an iteration writes and reads each key but adds 100,000 items, not
    // 200,000.
    state.SetItemsProcessed(state.iterations() * kKeys);
}

}  // namespace

BENCHMARK(BM_Write100kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rewrite100kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read100kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteThenRead100kKeys)->Unit(benchmark::kMillisecond);
