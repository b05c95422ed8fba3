// The egg, in voxels of 0.08 units: a shell of stacked rounded slabs, wider below than above,
// with spots, split at two fifths of its height into a bottom half and a lid whose jagged rim and
// dark inside show once it opens.
#include <algorithm>
#include <cmath>

#include "creatures/art/Models.h"

namespace ew::creature_art {
namespace {

constexpr float kSplit = 7;    // height of the crack
constexpr float kHeight = 16;  // of the whole egg
constexpr float kWidest = 6.5f;

// Half the width of the slab at height y (its middle), rounded to half voxels.
float Radius(float y) {
    const float centre = 6.5f;
    float h = y < centre ? 7.0f : 9.5f;  // a rounder bottom and a taller, narrower top
    float u = (y - centre) / h;
    float r = kWidest * std::sqrt(std::max(0.0f, 1.0f - u * u));
    return std::max(1.0f, std::round(r * 2) / 2);
}

// One slab as three crossing boxes, which reads as round from every side.
void AddSlab(std::vector<VoxelBox>& boxes, float y0, float y1, float r, float base, Paint paint) {
    const float ys[2] = {y0 - base, y1 - base};
    boxes.push_back({Vector3(-r, ys[0], -0.5f * r), Vector3(r, ys[1], 0.5f * r), paint});
    boxes.push_back({Vector3(-0.8f * r, ys[0], -0.8f * r), Vector3(0.8f * r, ys[1], 0.8f * r), paint});
    boxes.push_back({Vector3(-0.5f * r, ys[0], -r), Vector3(0.5f * r, ys[1], r), paint});
}

// A spot on the shell: on the face of the slab's widest box that looks along (dx, dz).
void AddSpot(std::vector<VoxelBox>& boxes, float y, float size, int dx, int dz, float along, float base, Paint paint) {
    float r = Radius(y + 0.5f);
    float c = along / kWidest * 0.45f * r;  // within the half-width face of the widest box
    float lo = c - size * 0.5f, hi = c + size * 0.5f;
    float y0 = y - base, y1 = y + size - base;
    if (dx != 0) {
        float x = static_cast<float>(dx) * r;
        float x0 = std::min(x, x + dx * 0.3f), x1 = std::max(x, x + dx * 0.3f);
        boxes.push_back({Vector3(x0, y0, lo), Vector3(x1, y1, hi), paint});
    } else {
        float z = static_cast<float>(dz) * r;
        float z0 = std::min(z, z + dz * 0.3f), z1 = std::max(z, z + dz * 0.3f);
        boxes.push_back({Vector3(lo, y0, z0), Vector3(hi, y1, z1), paint});
    }
}

}  // namespace

ModelPlan EggPlan() {
    ModelPlan m;
    m.name = "Egg";
    m.voxelSize = 0.08f;
    m.parts.push_back(PartPlan{"Egg", "", {0, 0, 0}, {0, 0, 0}, {}});

    PartPlan bottom{"EggBottom", "Egg", {0, 0, 0}, {0, 0, 0}, {}};
    for (float y = 0; y < kSplit; ++y)
        AddSlab(bottom.boxes, y, y + 1, Radius(y + 0.5f), 0, Paint::Shell);
    {
        // the inside, just below the crack, and the shell's teeth around the rim (inside the lid when closed)
        float r = Radius(kSplit - 0.5f) - 1;
        AddSlab(bottom.boxes, kSplit - 0.5f, kSplit + 0.05f, r, 0, Paint::Dark);
        const float teeth[][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                  {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& t : teeth) {
            Vector3 c(t[0] * (r + 0.25f), kSplit, t[1] * (r + 0.25f));
            bottom.boxes.push_back({c - Vector3(0.6f, 0, 0.6f), c + Vector3(0.6f, 1, 0.6f), Paint::Shell});
        }
    }
    // spots all round: (height, size, side x, side z, place along the side, paint)
    const struct {
        float y, size;
        int dx, dz;
        float along;
        Paint paint;
    } lower[] = {{1.5f, 2, 0, 1, -3, Paint::Spot},     {3.5f, 2.5f, 0, 1, 3.5f, Paint::Spot2},
                 {2.5f, 2.5f, 1, 0, 1, Paint::Spot2},  {1, 2, -1, 0, -3, Paint::Spot},
                 {4, 2.5f, -1, 0, 3.5f, Paint::Spot2}, {3, 2.5f, 0, -1, 0, Paint::Spot},
                 {4.5f, 2, 1, 0, -4, Paint::Spot},     {1.5f, 2, 0, -1, 4.5f, Paint::Spot2}};
    for (const auto& s : lower)
        AddSpot(bottom.boxes, s.y, s.size, s.dx, s.dz, s.along, 0, s.paint);
    m.parts.push_back(bottom);

    PartPlan top{"EggTop", "Egg", {0, kSplit, 0}, {0, 0, 0}, {}};
    for (float y = kSplit; y < kHeight; ++y)
        AddSlab(top.boxes, y, y + 1, Radius(y + 0.5f), kSplit, Paint::Shell);
    AddSlab(top.boxes, kSplit - 0.05f, kSplit + 0.5f, Radius(kSplit + 0.5f) - 1, kSplit, Paint::Dark);
    const struct {
        float y, size;
        int dx, dz;
        float along;
        Paint paint;
    } upper[] = {{8.5f, 2.5f, 0, 1, 1, Paint::Spot}, {11.5f, 2, 0, 1, -3, Paint::Spot2},
                 {8, 2, 1, 0, -3.5f, Paint::Spot},   {10.5f, 2.5f, -1, 0, 1, Paint::Spot},
                 {10, 2, 0, -1, 3, Paint::Spot2},    {12.5f, 1.5f, 1, 0, 2, Paint::Spot2},
                 {9, 2, -1, 0, -4, Paint::Spot2},    {13, 1.5f, 0, -1, -2, Paint::Spot}};
    for (const auto& s : upper)
        AddSpot(top.boxes, s.y, s.size, s.dx, s.dz, s.along, kSplit, s.paint);
    m.parts.push_back(top);
    return m;
}

}  // namespace ew::creature_art
