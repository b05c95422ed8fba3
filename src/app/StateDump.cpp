/*
 * Writes the engine's state as JSON and gathers frame times for the statistics. The two dump
 * functions share WriteEngineFields: DumpEngineState adds the whole object tree, while
 * DumpGameState leaves it out and adds sections for the world, the loading overlay, the creatures
 * and the centre. FrameStats works apart from them: BeginFrame and EndFrame measure a frame, Add
 * files it in a histogram with logarithmic buckets, and Percentile reads that histogram back.
 */
#include "app/StateDump.h"

#include <algorithm>
#include <cmath>

#include "app/scene/WorldScene.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "shell/loading/Loading.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew::app {
namespace {

// Calls itself for each child, so the JSON nests as the scene does. A leaf object has no
// "children" key.
void WriteObject(JsonWriter& w, GameObject* go) {
    w.BeginObject();
    w.Field("name", go->name);
    w.Field("active", go->activeSelf());
    Vector3 p = go->transform().position();
    w.Key("position").BeginArray().Value(p.x).Value(p.y).Value(p.z).EndArray();
    w.Field("components", go->components().size());
    if (go->transform().childCount() > 0) {
        w.Key("children").BeginArray();
        for (Transform* child : go->transform().children()) WriteObject(w, child->gameObject());
        w.EndArray();
    }
    w.EndObject();
}

// A missing filter or mesh counts as 0, so each chunk still lists all four numbers.
std::size_t VertexCount(const MeshFilter* f) { return f && f->mesh ? f->mesh->vertices.size() : 0; }

void WriteEngineFields(JsonWriter& w, Engine& engine, bool objects) {
    w.Field("frame", engine.frameCount());
    w.Field("time", engine.time());
    w.Field("objectCount", engine.scene().objectCount());
    // The count above is written either way; the flag leaves out just the tree.
    if (!objects) return;
    w.Key("objects").BeginArray();
    for (GameObject* root : engine.scene().roots()) WriteObject(w, root);
    w.EndArray();
}

void WriteWorld(JsonWriter& w, const World& world) {
    auto entries = world.chunks.Entries();
    // Sorted by x and then z, so dumps of the same chunks list them in the same order; y is not
    // compared.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.z < b.first.z;
    });
    w.Key("world").BeginObject();
    w.Field("name", world.worldName);
    w.Field("chunkCount", entries.size());
    w.Key("chunks").BeginArray();
    for (const auto& [origin, chunk] : entries) {
        w.BeginObject();
        w.Key("origin").BeginArray().Value(origin.x).Value(origin.y).Value(origin.z).EndArray();
        w.Field("maxHeight", chunk->maxHeight);
        w.Field("nonEmptyCells", chunk->NonEmptyCells());
        w.Key("vertices").BeginObject();
        w.Field("opaque", VertexCount(chunk->filter));
        w.Field("water", VertexCount(chunk->waterFilter.Get()));
        w.Field("transparent", VertexCount(chunk->transparentFilter.Get()));
        w.Field("noWalk", VertexCount(chunk->transparentNoWalkFilter.Get()));
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Every creature the manager steps, in its order.
void WriteCreatures(JsonWriter& w, const CreatureManager& manager) {
    w.Key("creatures").BeginArray();
    for (const Handle<MoxAIController>& h : manager.ActiveAIControllers) {
        const MoxAIController* c = h.Get();
        // Skips handles that yield nothing and controllers without a creature, so the array can be
        // shorter than the manager's list.
        if (!c || !c->creature) continue;
        const char* type = EnumName(c->creature->Type);
        w.BeginObject();
        w.Field("type", type ? type : "");
        w.Field("name", c->creature->CreatureName);
        Vector3 p = c->transform().position();
        w.Key("position").BeginArray().Value(p.x).Value(p.y).Value(p.z).EndArray();
        w.Field("happiness", static_cast<double>(c->creature->happiness));
        w.Field("ridden", c->ridden);
        w.EndObject();
    }
    w.EndArray();
}

// Writes the same keys with or without an overlay object; without one the captions are empty and
// the count is 0.
void WriteLoading(JsonWriter& w, const Loading* loading) {
    w.Key("loading").BeginObject();
    w.Field("showing", Loading::Showing());
    GameObject* panel = loading ? loading->loadingPanel.Get() : nullptr;
    w.Field("panelActive", panel != nullptr && panel->activeSelf());
    const ui::Text* caption = loading ? loading->LoadingText.Get() : nullptr;
    const ui::Text* sub = loading ? loading->LoadingSubText.Get() : nullptr;
    w.Field("caption", caption ? caption->text : std::string());
    w.Field("subCaption", sub ? sub->text : std::string());
    w.Field("subCaptionsLeft", loading ? loading->loadingSubTextStrings.size() : 0);
    w.EndObject();
}

}  // namespace

std::string DumpEngineState(Engine& engine) {
    JsonWriter w;
    w.BeginObject();
    WriteEngineFields(w, engine, true);
    w.EndObject();
    return w.str();
}

// The "world", "creatures" and "centre" keys appear when the scene has those parts, so a reader
// must expect them to be absent; "loading" is written regardless.
std::string DumpGameState(Engine& engine, const WorldScene& scene) {
    JsonWriter w;
    w.BeginObject();
    // the object tree would be thousands of chunk children long; the world section says it better
    WriteEngineFields(w, engine, false);
    if (scene.world) WriteWorld(w, *scene.world);
    WriteLoading(w, scene.loading);
    if (const CreatureManager* creatures = engine.services().Find<CreatureManager>()) WriteCreatures(w, *creatures);
    if (scene.centre) {
        Vector3 c = scene.centre->transform().position();
        w.Key("centre").BeginArray().Value(c.x).Value(c.y).Value(c.z).EndArray();
    }
    w.EndObject();
    return w.str();
}

// Needs a BeginFrame before it, which sets start_. The steady clock keeps changes of the system
// time out of the result.
void FrameStats::EndFrame() {
    auto end = std::chrono::steady_clock::now();
    Add(std::chrono::duration<double, std::milli>(end - start_).count());
}

void FrameStats::Add(double millis) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(millis >= 0)) millis = 0;
    int bucket = 0;
    // Times up to kSmallestMs stay in bucket 0, which also keeps 0 away from the logarithm. For 16
    // ms, log2(16000) is about 13.966, times 16 is 223.45, so the frame lands in bucket 223. Times
    // beyond the range go into the last bucket.
    if (millis > kSmallestMs) {
        bucket = static_cast<int>(std::log2(millis / kSmallestMs) * kBucketsPerOctave);
        bucket = std::clamp(bucket, 0, kBuckets - 1);
    }
    // A full bucket stops counting instead of wrapping to 0.
    if (buckets_[static_cast<std::size_t>(bucket)] < UINT32_MAX) ++buckets_[static_cast<std::size_t>(bucket)];
    // minMs_ starts at 0, which no later time could undercut, so the first frame sets it outright.
    minMs_ = frames_ == 0 ? millis : std::min(minMs_, millis);
    maxMs_ = std::max(maxMs_, millis);
    totalMs_ += millis;
    ++frames_;
}

double FrameStats::Percentile(double p) const {
    if (frames_ == 0) return 0.0;
    // the frame of rank round(p * (n - 1)) in time order, as a sorted list would give it
    const auto rank = static_cast<std::uint64_t>(std::clamp(p, 0.0, 1.0) * static_cast<double>(frames_ - 1) + 0.5);
    // With 100 frames and p = 0.99 the rank is 0.99 * 99 + 0.5 = 98.51, cut to 98. Ranks start at
    // 0, so the search ends at the bucket where the running count reaches 99. Bucket 223 would
    // answer with about 16.03 ms.
    std::uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<std::size_t>(b)];
        if (seen > rank) {
            // the bucket's middle (on the log scale), never outside what was measured
            const double mid = kSmallestMs * std::exp2((b + 0.5) / kBucketsPerOctave);
            return std::clamp(mid, minMs_, maxMs_);
        }
    }
    // Reached when a full bucket has stopped counting and the sum of the buckets falls short of
    // the rank.
    return maxMs_;
}

// A run without frames gives 0 in each field.
std::string FrameStats::ToJson() const {
    JsonWriter w;
    w.BeginObject();
    w.Field("frames", frames_);
    w.Field("totalMs", totalMs_);
    w.Field("p50Ms", Percentile(0.50));
    w.Field("p99Ms", Percentile(0.99));
    w.Field("maxMs", maxMs_);
    w.EndObject();
    return w.str();
}

}  // namespace ew::app
