// Preference store figures: cached reads per second, durable writes per second (write + save
// now), writes per second inside a batch, and the latency of "save now" after a burst of writes.
// The file lives in a fresh folder under $TMPDIR (or /tmp); durable figures depend on that disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Measures what preference reads, writes and saves cost, with SQLite and with a plain in-memory
// store. Each SQLite benchmark declares its folder before its store, and locals are destroyed in
// reverse order, so the store handle goes before the folder is deleted. Filling keys happens ahead
// of the timed loop, except where the writes themselves are measured or a manual timer leaves them
// out. Benchmarks share no state, so they can be filtered or run in any order.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string of its
        // own.
        std::string pattern = (fs::temp_directory_path() / "ew-prefs-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File() const { return path_ / ew::kPreferenceFileName; }

private:
    fs::path path_;
};

// Callers index the result and take a remainder by its size, so n must be at least 1 there.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("BlockKind" + std::to_string(i));
    return keys;
}

void BM_CachedReadSqlite(benchmark::State& state) {
    BenchFolder folder;
    auto store = ew::SqlitePreferenceStore::Open(folder.File());
    auto keys = Keys(200);
    for (const auto& k : keys) store->SetInt(k, 1);
    store->Save();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i], 0));
        // Steps through the keys in a ring: with 200 keys, index 199 is followed by 0.
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedReadSqlite);

void BM_CachedReadString(benchmark::State& state) {
    BenchFolder folder;
    auto store = ew::SqlitePreferenceStore::Open(folder.File());
    store->SetString("timesincedragon", "2024-05-01 10:00:00");
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("timesincedragon", "dragontime"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedReadString);

void BM_DurableWrite(benchmark::State& state) {
    BenchFolder folder;
    auto store = ew::SqlitePreferenceStore::Open(folder.File());
    int v = 0;
    for (auto _ : state) {
        store->SetInt("creatures", ++v);
        store->Save();
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time sets the rate, because time spent waiting for the disk hardly shows as CPU time.
BENCHMARK(BM_DurableWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BatchedWrite(benchmark::State& state) {
    BenchFolder folder;
    ew::SqlitePreferenceStore::Options options;
    options.maxPendingSeconds = 1e9;
    options.maxPendingWrites = 1 << 30;
    auto store = ew::SqlitePreferenceStore::Open(folder.File(), options);
    auto keys = Keys(200);
    std::size_t i = 0;
    int v = 0;
    for (auto _ : state) {
        store->SetInt(keys[i], ++v);
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    // Runs after the timed loop has ended, so this save is not part of the figure.
    store->Save();
}
BENCHMARK(BM_BatchedWrite);

// "Save now" after `range(0)` writes, timed alone.
void BM_SaveNowLatency(benchmark::State& state) {
    BenchFolder folder;
    ew::SqlitePreferenceStore::Options options;
    options.maxPendingSeconds = 1e9;
    options.maxPendingWrites = 1 << 30;
    auto store = ew::SqlitePreferenceStore::Open(folder.File(), options);
    auto keys = Keys(static_cast<int>(state.range(0)));
    int v = 0;
    for (auto _ : state) {
        // The counter carries on across iterations, so each key's value changes: with 50 keys, the
        // first gets 1, then 51.
        for (const auto& k : keys) store->SetInt(k, ++v);
        auto start = std::chrono::steady_clock::now();
        store->Save();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SaveNowLatency)->Arg(1)->Arg(50)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CachedReadMemory(benchmark::State& state) {
    ew::MemoryPreferenceStore store;
    auto keys = Keys(200);
    for (const auto& k : keys) store.SetInt(k, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i], 0));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedReadMemory);

}  // namespace

int main(int argc, char** argv) {
    ew::Log::SetConsoleLevel(ew::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is a mistake and stops
    // the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
