// The animator's cost per creature, printed, never asserted: 32 dragons in one engine, each in a
// different state (standing, walking, swimming, flying, gliding, resting into its idle actions)
// and changing parameters now and then so that cross-fades run, stepped as the frame steps them.
// Target: at most 5 µs per creature per update.
//
// Run: build/<folder>/bench/creatures/bench_creatures_anim
#include <benchmark/benchmark.h>

#include <vector>

#include "creatures/art/Models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace ew;

constexpr int kCreatures = 32;

void Vary(anim::Animator& a, int i, int step) {
    switch ((i + step / 90) % 6) {
        case 0:
            a.SetFloat("Vertical", 0), a.SetBool("Stand", true), a.SetBool("Fly", false), a.SetBool("Swim", false);
            break;
        case 1:
            a.SetFloat("Vertical", 8), a.SetBool("Stand", false);
            break;
        case 2:
            a.SetBool("Swim", true), a.SetFloat("Vertical", 5.6f);
            break;
        case 3:
            a.SetBool("Swim", false), a.SetBool("Fly", true), a.SetFloat("DragoFloat", 0);
            break;
        case 4:
            a.SetFloat("DragoFloat", 1);
            break;
        default:
            a.SetBool("Fly", false), a.SetFloat("Vertical", 4);
            break;
    }
}

void BM_AnimatorUpdate32Dragons(benchmark::State& state) {
    Random::InitState(7);
    Engine engine;
    std::vector<anim::Animator*> animators;
    for (int i = 0; i < kCreatures; ++i) {
        GameObject* model = creature_art::BuildDragon(
            engine.scene(), static_cast<Creature::CreatureType>(i % Creature::kCreatureTypeCount));
        animators.push_back(creature_art::ModelAnimator(*model));
    }
    int step = 0;
    for (int i = 0; i < kCreatures; ++i)
        animators[static_cast<std::size_t>(i)]->Advance(1.0f / 60);
    for (auto _ : state) {
        for (int i = 0; i < kCreatures; ++i) {
            anim::Animator* a = animators[static_cast<std::size_t>(i)];
            if (step % 90 == i % 90)
                Vary(*a, i, step);
            a->Advance(1.0f / 60);
        }
        ++step;
    }
    state.SetItemsProcessed(state.iterations() * kCreatures);
    // seconds per creature update, shown in the unit that suits it (ns, us)
    state.counters["per_creature"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCreatures,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["parts_per_dragon"] = animators[0]->boundPartCount();
}
BENCHMARK(BM_AnimatorUpdate32Dragons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
