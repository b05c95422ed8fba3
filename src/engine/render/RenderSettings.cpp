/*
 * Slices the component's plain values into a returned copy, so callers keep no pointer into the
 * scene.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/Scene.h"

namespace ew {

RenderSettingsValues RenderSettings::Current(const Scene& scene) {
    if (const RenderSettings* s = scene.FindObjectOfType<RenderSettings>()) {
        if (s->enabled()) return *s;
    }
    return RenderSettingsValues{};
}

}  // namespace ew
