#include "app/StateDump.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"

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

}  // namespace

std::string DumpEngineState(Engine& engine) {
    JsonWriter w;
    w.BeginObject();
    w.Field("frame", engine.frameCount());
    w.Field("time", engine.time());
    w.Field("objectCount", engine.scene().objectCount());
    w.Key("objects").BeginArray();
    for (GameObject* root : engine.scene().roots()) WriteObject(w, root);
    w.EndArray();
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
