// The pony's parts, in voxels of 0.1 units: a round body on four legs with hooves, a head on a
// leaning neck with a muzzle, big eyes and ears, a mane down the neck and a tail.
#include "creatures/art/Models.h"

namespace ew::creature_art {
namespace {

// The low corner comes first and the high corner second. Later steps take this order as given:
// AddBox sizes faces from hi - lo, and banded slabs run from min.z up to max.z.
VoxelBox B(float x0, float y0, float z0, float x1, float y1, float z1, Paint paint = Paint::Main) {
    return VoxelBox{Vector3(x0, y0, z0), Vector3(x1, y1, z1), paint};
}

}  // namespace

ModelPlan PonyPlan() {
    ModelPlan m;
    m.name = "Pony";
    m.voxelSize = 0.1f;

    // The pivot height puts the soles on the ground: 7 up to the body, 2 down to a leg's pivot and
    // 5 down its boxes gives y = 0.
    PartPlan body{"Body", "", {0, 7, 0}, {0, 0, 0}, {}};
    body.boxes = {B(-2.75f, -2.25f, -5, 2.75f, 2.5f, 5), B(-2.25f, -2.75f, -4, 2.25f, -2, 4, Paint::Belly),
                  B(-2.25f, -1.75f, 5, 2.25f, 2, 5.5f)};
    m.parts.push_back(body);

    // The mane is a child of this part, so it takes on the 15 degree tilt as well.
    PartPlan head{"Head", "Body", {0, 2, 4.25f}, {15, 0, 0}, {}};
    head.boxes = {B(-1.5f, -1, -1.5f, 1.5f, 5, 1.5f), B(-2, 4, -1.5f, 2, 7.5f, 3),
                  B(-1.5f, 4, 3, 1.5f, 6.25f, 5.25f, Paint::Belly)};
    AddMirrored(head.boxes, B(-1.25f, 5.25f, 5.25f, -0.5f, 5.75f, 5.5f, Paint::Dark));  // nostrils
    AddMirrored(head.boxes, B(-2.25f, 5.5f, 0.75f, -1.75f, 7, 2.5f, Paint::Eye));
    // The pupil reaches x = -2.5 and the white stops at -2.25, so the pupil stands proud of it
    // instead of being buried.
    AddMirrored(head.boxes, B(-2.5f, 5.75f, 1.5f, -2, 6.75f, 2.5f, Paint::Pupil));
    AddMirrored(head.boxes, B(-1.75f, 7.5f, -1, -0.75f, 9, 0.25f));  // ears
    AddMirrored(head.boxes, B(-1.5f, 7.5f, 0.25f, -1, 8.5f, 0.5f, Paint::Accent));
    m.parts.push_back(head);

    PartPlan mane{"Mane", "Head", {0, 4, -1.5f}, {0, 0, 0}, {}};
    mane.boxes = {B(-0.75f, -4.5f, -1, 0.75f, 4.5f, 0.25f, Paint::Mane),
                  B(-1.25f, 3.5f, 0.25f, 1.25f, 4.5f, 2.5f, Paint::Mane), B(-1, -3, -1.75f, 1, 3.5f, -1, Paint::Mane)};
    m.parts.push_back(mane);

    // The first box runs 0.5 forward of the pivot into the body's back, which keeps the joint
    // closed under the tail's tilt.
    PartPlan tail{"Tail", "Body", {0, 1.5f, -5}, {-20, 0, 0}, {}};
    tail.boxes = {B(-1, -1, -2.5f, 1, 1, 0.5f, Paint::Mane), B(-1.25f, -5, -3.5f, 1.25f, -0.5f, -1.5f, Paint::Mane),
                  B(-1, -7, -3.25f, 1, -5, -1.75f, Paint::Mane)};
    m.parts.push_back(tail);

    const struct {
        const char* name;
        float x, z;
    } legs[] = {{"LegFL", -1.6f, 3.5f}, {"LegFR", 1.6f, 3.5f}, {"LegBL", -1.6f, -3.5f}, {"LegBR", 1.6f, -3.5f}};
    for (const auto& l : legs) {
        PartPlan leg{l.name, "Body", {l.x, -2, l.z}, {0, 0, 0}, {}};
        // The leg's top at y = -2 in the body's voxels lies 0.25 above the body's underside at
        // -2.25, so no gap shows.
        leg.boxes = {B(-1, -4.25f, -1, 1, 0, 1), B(-1.2f, -5, -1.2f, 1.2f, -4.25f, 1.2f, Paint::Claw)};
        m.parts.push_back(leg);
    }
    return m;
}

}  // namespace ew::creature_art
