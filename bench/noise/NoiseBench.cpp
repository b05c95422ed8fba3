// Perlin noise throughput: samples per second, in the pattern terrain generation uses
// (one 10 x 10 chunk footprint of columns at the flat-land frequency) and scattered.
#include <benchmark/benchmark.h>

#include "engine/noise/PerlinNoise.h"

namespace {

void BM_PerlinNoiseChunkColumns(benchmark::State& state) {
    int origin = 0;
    for (auto _ : state) {
        float acc = 0;
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z) {
                acc += ew::PerlinNoise(static_cast<float>(origin + x + 1337) * 0.008f,
                                       static_cast<float>(z + 1337) * 0.008f);
            }
        }
        benchmark::DoNotOptimize(acc);
        origin += 10;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PerlinNoiseChunkColumns);

void BM_PerlinNoiseScattered(benchmark::State& state) {
    float x = 0.123f, y = 7.77f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ew::PerlinNoise(x, y));
        x += 13.37f;
        y -= 3.71f;
        if (x > 1e5f) x = 0.123f;
        if (y < -1e5f) y = 7.77f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerlinNoiseScattered);

}  // namespace

BENCHMARK_MAIN();
