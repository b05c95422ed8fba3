// The particle effects that plants carry: "Particles/Fairy" (glittering motes around a fairy
// flower), "Particles/Fish" (small fish circling a seaweed) and "Particles/Seahorse".
#pragma once

namespace ew {
class Scene;
}

namespace ew {

void RegisterEffectTemplates(Scene& scene);

}  // namespace ew
