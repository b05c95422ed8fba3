// Mesh data on scene objects: the vertex, triangle and texture-coordinate lists that the game
// builds, and the components that hold them for drawing. The renderer reads these; `version`
// rises on every change so that a mesh is uploaded only when its data changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<Vector3> normals;
    std::vector<Vector4> colors;
    std::uint64_t version = 0;

    void Clear();
    // Area-weighted normals of the triangles meeting at each vertex. A triangle is front-facing
    // when it looks clockwise through the left-handed camera, which makes its normal
    // (b - a) x (c - a) in plain vector math: the top face (-x,+z), (+x,+z), (+x,-z) points up.
    void RecalculateNormals();
    // The normals RecalculateNormals makes, written to `out` (for meshes that keep none).
    static void ComputeNormals(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                               std::vector<Vector3>& out);
    void MarkChanged() { ++version; }
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
public:
    std::string material = "Default";
    std::string mainTexture;
    Vector4 color{1, 1, 1, 1};
    // Added to the mesh's texture coordinates when drawing (the material's texture offset): one
    // model can show any strip of the atlas.
    Vector2 textureOffset{0, 0};
};

}  // namespace ew
