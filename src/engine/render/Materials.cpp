/*
 * Maps a material name to its drawing settings. Each branch changes only what differs from the
 * MaterialInfo defaults, so a field it leaves out keeps its header value. The shared state is the
 * set of unknown names already reported.
 */
#include "engine/render/Materials.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace ew {

const char* MaterialKindName(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Default: return "Default";
        case MaterialKind::Opaque: return "Opaque";
        case MaterialKind::Cutout: return "Cutout";
        case MaterialKind::NoWalk: return "NoWalk";
        case MaterialKind::Transparent: return "Transparent";
        case MaterialKind::Water: return "Water";
        case MaterialKind::Unlit: return "Unlit";
    }
    return "Default";
}

MaterialInfo MaterialFor(std::string_view name) {
    MaterialInfo m;
    // An empty name counts as a plain Default and gives no warning.
    if (name == "Default" || name.empty()) {
        m.queue = 1000;
    } else if (name == "Opaque") {
        m.kind = MaterialKind::Opaque;
        m.alphaCut = 0.5f;
        m.queue = 1000;
    } else if (name == "Cutout" || name == "NoWalk") {
        m.kind = name == "Cutout" ? MaterialKind::Cutout : MaterialKind::NoWalk;
        m.alphaCut = 0.5f;
        m.twoSided = true;
        m.queue = 1500;
    } else if (name == "Transparent") {
        m.kind = MaterialKind::Transparent;
        m.blended = true;
        // Drops almost clear texels: 0.02 × 255 is 5.1, so alpha bytes 0 to 5 are cut.
        m.alphaCut = 0.02f;
        m.queue = 3000;
    } else if (name == "Water") {
        m.kind = MaterialKind::Water;
        m.blended = true;
        m.twoSided = true;
        m.worldSpaceUv = true;
        m.queue = 2500;
    } else if (name == "Unlit") {
        m.kind = MaterialKind::Unlit;
        m.blended = true;
        m.twoSided = true;
        m.lit = false;
        m.fogged = false;
        // 2000 is the first queue number outside the opaque range, and lies below Water and
        // Transparent.
        m.queue = 2000;
    } else {
        static std::mutex mutex;
        static std::set<std::string, std::less<>> warned;
        // The lock covers the lookup and the insertion together, so two threads meeting the same
        // new name log it once. Known names never reach this lock.
        std::lock_guard lock(mutex);
        if (warned.insert(std::string(name)).second) {
            Log::Warning("Renderer: unknown material '" + std::string(name) + "', drawing it as Default");
        }
        m.queue = 1000;
    }
    return m;
}

}  // namespace ew
