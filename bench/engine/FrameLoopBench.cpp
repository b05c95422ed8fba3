// Cost of the frame loop itself: an empty frame, and a frame over many components.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"

namespace {

// A component whose Update does almost nothing, so the measured time is mostly the engine's cost
// of reaching it.
class Counter : public ew::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

void BM_EmptyFrame(benchmark::State& state) {
    ew::Engine engine;
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithComponents(benchmark::State& state) {
    ew::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = engine.scene().CreateObject("o");
        go->AddComponent<Counter>();
    }
    // One frame outside the timed loop, so that work done only once for new components is not
    // measured.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["components"] = n;
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never finishes: each pass suspends until the next frame. Without the co_await the loop would
// never give control back.
ew::Routine Ticker() {
    for (;;) co_await ew::NextFrame{};
}

class RoutineOwner : public ew::Component {
public:
    void Start() override { StartRoutine(Ticker()); }
};

void BM_FrameWithRoutines(benchmark::State& state) {
    ew::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.scene().CreateObject("r")->AddComponent<RoutineOwner>();
    // Lets every Start run and launch its routine before timing begins, so the loop below measures
    // resuming 1000 suspended routines and not creating them.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["routines"] = n;
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
