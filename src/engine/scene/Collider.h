// Collider data on scene objects. The scene keeps what a collider is made of; the physics world
// (engine/physics) builds its own shapes from these components and rebuilds a mesh collider
// whenever its mesh's version changes. Without a physics world they are plain data.
#pragma once

#include <memory>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Services.h"

namespace ew {

class Collider : public Component {
public:
    bool isTrigger = false;
};

// How many times a collision mesh was replaced in an engine: the physics world syncs again before
// a query when it moved, so an edit's new collider answers in the frame it was made.
struct CollisionMeshEdits {
    std::uint64_t count = 0;
};

// A static triangle mesh (chunk terrain). Only vertices and triangles of `sharedMesh` are used.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // Replaces the mesh and tells the engine's physics world before its next query.
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        sharedMesh = std::move(mesh);
        ++Services::Of(*this).Get<CollisionMeshEdits>().count;
    }
};

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};

// Upright capsule along the object's y axis.
class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace ew
