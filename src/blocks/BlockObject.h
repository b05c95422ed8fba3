// The scene object that gives a shaped block its look (door, ladder, torch flame, fire...): an
// empty holder on the chunk's object at the cell, carrying a copy of the kind's template. Blocks
// keep a weak handle to the holder; it reads as empty once the chunk (and so the holder) is gone,
// which is how a block knows to make a new one when it is meshed again after a reload.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

struct BlockObjectRequest {
    const char* templatePath = nullptr;  // resource path of the look
    const char* name = nullptr;          // the holder's name ("DOOR", "FIRE", ...)
    Vector3 localPosition{0, 0, 0};      // the holder's position in the chunk's object
    Vector3 copyEuler{0, 0, 0};          // the copy's local rotation in the holder, Euler degrees
    const char* ownerClass = "Block";    // for the warning about a missing template
};

// Makes the holder and its copy; returns the holder (null without a chunk object). A template
// that is not registered leaves the holder empty, with one warning per path.
GameObject* CreateBlockObject(MoxVoxel::Chunk* chunk, const BlockObjectRequest& request, GameObject** copy = nullptr);

// Destroys the holder (with its copy) if it still exists, and forgets it.
void DestroyBlockObject(Handle<GameObject>& holder);

}  // namespace ew
