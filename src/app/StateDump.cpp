#include "app/StateDump.h"

#include <algorithm>

#include "app/scene/WorldScene.h"
#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "shell/loading/Loading.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew::app {
namespace {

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

std::size_t VertexCount(const MeshFilter* f) { return f && f->mesh ? f->mesh->vertices.size() : 0; }

void WriteEngineFields(JsonWriter& w, Engine& engine, bool objects) {
    w.Field("frame", engine.frameCount());
    w.Field("time", engine.time());
    w.Field("objectCount", engine.scene().objectCount());
    if (!objects) return;
    w.Key("objects").BeginArray();
    for (GameObject* root : engine.scene().roots()) WriteObject(w, root);
    w.EndArray();
}

void WriteWorld(JsonWriter& w, const World& world) {
    auto entries = world.chunks.Entries();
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

std::string DumpGameState(Engine& engine, const WorldScene& scene) {
    JsonWriter w;
    w.BeginObject();
    // the object tree would be thousands of chunk children long; the world section says it better
    WriteEngineFields(w, engine, false);
    if (scene.world) WriteWorld(w, *scene.world);
    WriteLoading(w, scene.loading);
    if (scene.centre) {
        Vector3 c = scene.centre->transform().position();
        w.Key("centre").BeginArray().Value(c.x).Value(c.y).Value(c.z).EndArray();
    }
    w.EndObject();
    return w.str();
}

void FrameStats::EndFrame() {
    auto end = std::chrono::steady_clock::now();
    millis_.push_back(std::chrono::duration<double, std::milli>(end - start_).count());
}

std::string FrameStats::ToJson() const {
    std::vector<double> sorted = millis_;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) {
        if (sorted.empty()) return 0.0;
        auto idx = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(idx, sorted.size() - 1)];
    };
    double total = 0;
    for (double m : millis_) total += m;
    JsonWriter w;
    w.BeginObject();
    w.Field("frames", millis_.size());
    w.Field("totalMs", total);
    w.Field("p50Ms", pct(0.50));
    w.Field("p99Ms", pct(0.99));
    w.Field("maxMs", sorted.empty() ? 0.0 : sorted.back());
    w.EndObject();
    return w.str();
}

}  // namespace ew::app
