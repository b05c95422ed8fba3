// The dragon's parts, in voxels of 0.08 units: about 1.8 units from the feet to the horns and
// 3.4 from the snout to the spade of the tail, wings spread at rest (the clips fold them).
#include <string>

#include "creatures/art/Models.h"

namespace ew::creature_art {
namespace {

// Both corners are in voxels from the pivot of the part that holds the box, the low corner first
// and +z to the front.
VoxelBox B(float x0, float y0, float z0, float x1, float y1, float z1, Paint paint = Paint::Main) {
    return VoxelBox{Vector3(x0, y0, z0), Vector3(x1, y1, z1), paint};
}

// A left part and its mirror image on the right, under the right-hand copy of its parent when
// the parent is a left part too.
void AddSidePair(ModelPlan& model, PartPlan left, const std::string& rightName, const std::string& rightParent = "") {
    // The copy must be taken before `left` is moved into the list at the end. Sizes, paints and
    // the turn about x carry over unchanged.
    PartPlan right = left;
    right.name = rightName;
    // With no name given, the copy keeps the left part's parent, which suits parts hung from the
    // middle line: EyeR stays on Head. A lower leg has to name "LegFR", or it would hang from the
    // left leg.
    if (!rightParent.empty())
        right.parent = rightParent;
    // Mirroring across x = 0 flips the pivot's x and the turns about y and z, but not a turn about
    // x. A wing at x = -3.5 gets its twin at 3.5.
    right.pivot.x = -left.pivot.x;
    right.rest.y = -left.rest.y;
    right.rest.z = -left.rest.z;
    for (VoxelBox& b : right.boxes)
        b = MirrorX(b);
    model.parts.push_back(std::move(left));
    model.parts.push_back(std::move(right));
}

}  // namespace

// Works outwards from the body, adding each parent before its children. Parts go into the list by
// copy, so a box added to a local part after its push would not reach the model.
ModelPlan DragonPlan() {
    ModelPlan m;
    m.name = "Dragon";
    m.voxelSize = 0.08f;

    // The root, as its parent is empty. Its height puts the soles on the ground: 7.5 up to the
    // body, then 1 down to the leg, 3 to the lower leg and 3.5 to the sole leaves 0. Change a
    // leg's length and this must follow.
    PartPlan body{"Body", "", {0, 7.5f, 0}, {0, 0, 0}, {}};
    body.boxes = {
        B(-4, -3, -6, 4, 4, 6),                            // torso
        B(-3.5f, -2.5f, 6, 3.5f, 3.5f, 7.5f),              // chest
        B(-3, -3.75f, -5, 3, -2.5f, 6, Paint::Belly),      // belly
        B(-2.5f, -3, 7.5f, 2.5f, 2, 8.25f, Paint::Belly),  // chest plate
        B(-4.5f, -2, -5.5f, 4.5f, 2.5f, -1),               // haunches
        B(-4.5f, -1.5f, 2.5f, 4.5f, 2, 6),                 // shoulders
    };
    // Each pair is where a spike starts along z and how high it ends; all stand on the torso's top
    // at y = 4.
    const float spikes[][2] = {{-5, 5.5f}, {-2, 6.5f}, {1, 6.5f}, {4, 5.5f}};
    for (const auto& s : spikes)
        body.boxes.push_back(B(-0.5f, 4, s[0], 0.5f, s[1], s[0] + 1.5f, Paint::Accent));
    m.parts.push_back(body);

    // Leans forward by 25 degrees, which the head's -25 takes back so that the face looks level.
    // The box starts one voxel below the pivot, so the joint stays covered when it bends.
    PartPlan neck{"Neck", "Body", {0, 2.5f, 6.5f}, {25, 0, 0}, {}};
    neck.boxes = {
        B(-2, -1, -2, 2, 7, 2),
        B(-1.5f, -0.5f, 2, 1.5f, 6.5f, 2.6f, Paint::Belly),
        B(-0.5f, 1.5f, -2.75f, 0.5f, 3, -2, Paint::Accent),
        B(-0.5f, 4.5f, -2.75f, 0.5f, 6, -2, Paint::Accent),
    };
    m.parts.push_back(neck);

    PartPlan head{"Head", "Neck", {0, 7, 0.25f}, {-25, 0, 0}, {}};
    head.boxes = {
        B(-3, -1.5f, -2.5f, 3, 3.5f, 3),              // skull
        B(-2, -1.5f, 3, 2, 1.5f, 7),                  // snout
        B(-3.25f, 2.5f, 1.75f, 3.25f, 3.25f, 3.25f),  // brow
    };
    AddMirrored(head.boxes, B(-1.5f, 0.5f, 7, -0.5f, 1, 7.25f, Paint::Dark));              // nostrils
    AddMirrored(head.boxes, B(-2.5f, 3.5f, -1.5f, -1.25f, 5.25f, -0.25f, Paint::Accent));  // horns
    AddMirrored(head.boxes, B(-2.5f, 4.5f, -3.5f, -1.25f, 5.5f, -1.5f, Paint::Accent));
    AddMirrored(head.boxes, B(-3.75f, 0, -2.25f, -3, 2.25f, -0.5f, Paint::Accent));     // cheek frills
    AddMirrored(head.boxes, B(-1.75f, -2, 5.25f, -1.25f, -1.5f, 5.75f, Paint::Teeth));  // fangs
    m.parts.push_back(head);

    // Hinged at the back of the skull's underside (y = -1.5). The dark lining and the lower teeth
    // rise above the hinge, so they sit hidden inside the snout until the jaw turns open.
    PartPlan jaw{"Jaw", "Head", {0, -1.5f, -0.5f}, {0, 0, 0}, {}};
    jaw.boxes = {
        B(-1.75f, -1.75f, 0, 1.75f, 0, 7.25f),
        B(-1.25f, 0, 0.75f, 1.25f, 0.25f, 6.75f, Paint::Dark),  // the inside of the mouth
        B(-1.5f, -2, 0.5f, 1.5f, -1.75f, 6.75f, Paint::Belly),
    };
    AddMirrored(jaw.boxes, B(-1.5f, 0, 6.25f, -1, 0.5f, 6.75f, Paint::Teeth));
    m.parts.push_back(jaw);

    // The pivot lies on the skull's side at x = -3. The white stands out half a voxel and the
    // pupil a quarter more, so neither shares a face with the skull.
    PartPlan eye{"EyeL", "Head", {-3, 1.25f, 1.25f}, {0, 0, 0}, {}};
    eye.boxes = {B(-0.5f, -1, -1, 0.25f, 1, 1, Paint::Eye),
                 B(-0.75f, -0.75f, -0.25f, -0.25f, 0.75f, 0.75f, Paint::Pupil)};
    AddSidePair(m, eye, "EyeR");

    PartPlan frontLeg{"LegFL", "Body", {-3.25f, -1, 4.25f}, {0, 0, 0}, {B(-1.25f, -3, -1.5f, 1.25f, 1, 1.5f)}};
    PartPlan frontLower{"LegFLLower",
                        "LegFL",
                        {0, -3, 0},
                        {0, 0, 0},
                        {B(-1, -2.5f, -1.25f, 1, 0, 1.25f), B(-1.25f, -3.5f, -1.25f, 1.25f, -2.5f, 2)}};
    PartPlan backLeg{"LegBL", "Body", {-3.5f, -1, -3.5f}, {0, 0, 0}, {B(-1.5f, -3, -2, 1.5f, 1.5f, 2)}};
    PartPlan backLower{"LegBLLower",
                       "LegBL",
                       {0, -3, -0.25f},
                       {0, 0, 0},
                       {B(-1.1f, -2.5f, -1.25f, 1.1f, 0, 1.25f), B(-1.4f, -3.5f, -1.25f, 1.4f, -2.5f, 2.25f)}};
    // Three claws half a voxel wide, at -1.25, -0.25 and 0.75, spread evenly over the front foot
    // from -1.25 to 1.25. They must be added before the pairs are made, or both sides would lack
    // them.
    for (float x : {-1.25f, -0.25f, 0.75f}) {
        frontLower.boxes.push_back(B(x, -3.5f, 2, x + 0.5f, -3, 2.75f, Paint::Claw));
        backLower.boxes.push_back(B(x, -3.5f, 2.25f, x + 0.5f, -3, 3, Paint::Claw));
    }
    AddSidePair(m, frontLeg, "LegFR");
    AddSidePair(m, frontLower, "LegFRLower", "LegFR");
    AddSidePair(m, backLeg, "LegBR");
    AddSidePair(m, backLower, "LegBRLower", "LegBR");

    // Each segment hangs at z = -4, where the one before it ends, and reaches a little forward
    // into it to hide the joint. The turns add up along the chain: -12 droops, 6 and 6 bring it
    // level, and the last 5 lifts the tip.
    PartPlan tail1{"Tail1", "Body", {0, 0.5f, -6}, {-12, 0, 0}, {}};
    tail1.boxes = {B(-2.5f, -2, -4, 2.5f, 2.5f, 0.5f), B(-2, -2.5f, -3.5f, 2, -2, 0.5f, Paint::Belly),
                   B(-0.5f, 2.5f, -3, 0.5f, 3.75f, -1.5f, Paint::Accent)};
    PartPlan tail2{"Tail2", "Tail1", {0, 0.25f, -4}, {6, 0, 0}, {}};
    tail2.boxes = {B(-2, -1.5f, -4, 2, 2, 0.25f), B(-1.5f, -2, -3.5f, 1.5f, -1.5f, 0.25f, Paint::Belly),
                   B(-0.5f, 2, -3, 0.5f, 3, -1.5f, Paint::Accent)};
    PartPlan tail3{"Tail3", "Tail2", {0, 0.25f, -4}, {6, 0, 0}, {}};
    tail3.boxes = {B(-1.5f, -1.25f, -4, 1.5f, 1.5f, 0.25f), B(-0.5f, 1.5f, -3, 0.5f, 2.25f, -1.75f, Paint::Accent)};
    PartPlan tail4{"Tail4", "Tail3", {0, 0, -4}, {5, 0, 0}, {}};
    // The flat spade narrows in three steps, 4.5, 2.5 and 1 voxels wide.
    tail4.boxes = {B(-1, -1, -3.5f, 1, 1, 0.25f), B(-2.25f, -0.5f, -6, 2.25f, 0.5f, -3.5f, Paint::Accent),
                   B(-1.25f, -0.5f, -7.25f, 1.25f, 0.5f, -6, Paint::Accent),
                   B(-0.5f, -0.5f, -8, 0.5f, 0.5f, -7.25f, Paint::Accent)};
    m.parts.insert(m.parts.end(), {tail1, tail2, tail3, tail4});

    PartPlan wing{"WingL", "Body", {-3.5f, 3.5f, 3}, {0, 0, 0}, {}};
    wing.boxes = {
        B(-6, -0.75f, -0.75f, 0, 0.75f, 0.75f, Paint::Bone),
        B(-6, -0.25f, -6.5f, -0.5f, 0.25f, -0.75f, Paint::Membrane),
        B(-4, -0.25f, -8, -0.5f, 0.25f, -6.5f, Paint::Membrane),
        B(-6.5f, 0.75f, -0.5f, -5.5f, 1.75f, 0.5f, Paint::Claw),
    };
    // Starts at x = -6, the outer end of the arm, so turning WingL carries the tip along and
    // turning this part folds only the outer half.
    PartPlan wingTip{"WingLTip", "WingL", {-6, 0, 0}, {0, 0, 0}, {}};
    wingTip.boxes = {
        B(-6, -0.6f, -0.6f, 0, 0.6f, 0.6f, Paint::Bone),
        B(-6, -0.2f, -5.5f, 0, 0.2f, -0.6f, Paint::Membrane),
        B(-3, -0.2f, -7, 0, 0.2f, -5.5f, Paint::Membrane),
        B(-5.5f, -0.35f, -5.5f, -4.75f, 0.35f, -0.6f, Paint::Bone),  // a finger strut
        B(-7.5f, -0.5f, -0.5f, -6, 0.5f, 0.5f, Paint::Bone),
    };
    AddSidePair(m, wing, "WingR");
    AddSidePair(m, wingTip, "WingRTip", "WingR");
    return m;
}

}  // namespace ew::creature_art
