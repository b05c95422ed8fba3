// Creature models as data: rigid parts made of coloured voxel boxes, each part a child object with
// its own mesh, placed at a pivot in its parent part with a rest rotation. The models of the
// dragon, the pony and the egg (DragonModel.h and beside it) are written as such tables; this file
// turns a table and a palette into meshes and scene objects.
//
// Boxes are in voxel units relative to their part's pivot (+x right, +y up, +z forward); the
// model's size comes from `voxelSize`. Every face of a box carries its paint's colour in its
// vertex colours and one repeat of the "CreatureVoxel" texture per voxel, a bevelled square that
// shows the voxels a box is made of. Paints a palette bands (the rainbow kind) are cut into slabs
// along the model's length so that each slab takes its own colour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/Image.h"

namespace ew {
class GameObject;
class Scene;
struct Mesh;
}  // namespace ew

namespace ew::creature_art {

// The roles a colour plays on a model; palettes give each one a colour.
enum class Paint : std::uint8_t {
    Main,      // skin or coat
    Belly,     // underside, chest plates, muzzle
    Accent,    // spikes, horns, frills, tail spade
    Membrane,  // wing panels
    Bone,      // wing arms
    Eye,       // the white of the eye
    Pupil,
    Dark,  // nostrils, the inside of the mouth
    Teeth,
    Claw,   // claws and hooves
    Mane,   // mane and tail hair
    Shell,  // egg shell
    Spot,   // egg spots
    Spot2,
};
inline constexpr int kPaintCount = 14;
const char* PaintName(Paint paint);

struct VoxelBox {
    Vector3 min{0};
    Vector3 max{0};
    Paint paint = Paint::Main;
};

struct PartPlan {
    std::string name;
    std::string parent;  // empty: the model's root
    Vector3 pivot{0};    // in the parent part's voxels
    Vector3 rest{0};     // rest rotation, Euler degrees
    std::vector<VoxelBox> boxes;
};

struct ModelPlan {
    std::string name;
    float voxelSize = 0.08f;
    std::vector<PartPlan> parts;  // parents before their children

    const PartPlan* Find(const std::string& part) const;
    // The part's pivot in model voxels with every rest rotation applied.
    Vector3 ModelPivot(const std::string& part) const;
};

using Rgb = Vector3;

// A colour for every paint; `band`, when set, colours the paints it answers for by their place
// along the model (z in voxels from the back to the front): the rainbow kind's stripes.
struct Palette {
    std::string name;
    std::array<Rgb, kPaintCount> colours{};
    std::function<bool(Paint paint, float z, Rgb& out)> band;

    Rgb& operator[](Paint p) { return colours[static_cast<std::size_t>(p)]; }
    const Rgb& operator[](Paint p) const { return colours[static_cast<std::size_t>(p)]; }
};

Rgb Hex(std::uint32_t rgb);

// The box, mirrored to the other side of the model (x negated).
VoxelBox MirrorX(const VoxelBox& box);
// A box and its mirror image.
void AddMirrored(std::vector<VoxelBox>& boxes, const VoxelBox& box);

// The mesh of one part: every face of every box, outward facing (clockwise through the camera),
// flat normals, colours from the palette, one texture repeat per voxel.
std::shared_ptr<Mesh> BuildPartMesh(const ModelPlan& model, const PartPlan& part, const Palette& palette);

// The part objects under `root`, one per part with a MeshFilter and a MeshRenderer drawing the
// "CreatureVoxel" texture, at their pivots and rest rotations. Meshes come from `meshes` when it
// holds them already (one model's parts in table order), else are made and stored there.
void BuildParts(Scene& scene, GameObject& root, const ModelPlan& model, const Palette& palette,
                std::vector<std::shared_ptr<Mesh>>* meshes = nullptr);

// The bevelled voxel texture, and its registration under "CreatureVoxel".
Image PaintVoxelTexture();
void RegisterCreatureTextures();
inline constexpr const char* kVoxelTexture = "CreatureVoxel";

}  // namespace ew::creature_art
