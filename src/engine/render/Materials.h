// The fixed set of materials a MeshRenderer names. Each is a way of drawing, not a texture:
// - "Opaque":      solid blocks; texels with alpha below one half are cut out, so leaf holes
//                  show the sky (leaves are routed into a chunk's opaque mesh);
// - "Cutout":      the same cut, both sides drawn (plants, ladders, flat sprites);
// - "NoWalk":      a chunk's no-walk mesh (plants, doors, ladders): drawn as "Cutout";
// - "Transparent": blended glass and gems, drawn after solid things, far to near;
// - "Water":       the blended sea surface, seen from above and below, with its own moving
//                  texture laid out in world space (the surface tiles carry no picture of water);
// - "Unlit":       blended, not lit and not fogged (sun, moon, markers);
// - "Default":     lit, opaque, no cut.
#pragma once

#include <string_view>

namespace ew {

enum class MaterialKind { Default, Opaque, Cutout, NoWalk, Transparent, Water, Unlit };
const char* MaterialKindName(MaterialKind kind);

struct MaterialInfo {
    MaterialKind kind = MaterialKind::Default;
    bool blended = false;
    bool twoSided = false;
    float alphaCut = -1;  // texels below this alpha are dropped; negative: no cut
    bool lit = true;
    bool fogged = true;
    bool worldSpaceUv = false;
    int queue = 0;  // draw order: opaque things (< 2000) first, then blended ones far to near
};

// Unknown names draw as "Default" (and are logged once).
MaterialInfo MaterialFor(std::string_view name);

}  // namespace ew
