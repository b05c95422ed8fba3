// The creature models as built into a scene: the parts the animations name, hung from the right
// parents, standing on their feet at the pivot, symmetric, outward facing; and palettes that
// tell the 21 kinds apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "creatures/art/Models.h"
#include "creatures/art/Palettes.h"
#include "engine/anim/Animator.h"
#include "engine/render/Frustum.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace ew::creature_art {
namespace {

using Type = Creature::CreatureType;

// The box around every mesh of a model as it stands in the scene.
Bounds ModelBounds(GameObject& model) {
    // The union is built from the renderers' world boxes, so it depends on the poses and parents
    // the parts have at this moment. If no renderer gives a valid box, the union comes back
    // untouched, and the caller checks its valid flag before measuring anything.
    Bounds all;
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) {
        Bounds b = WorldBounds(*r);
        if (!b.valid)
            continue;
        // Two opposite corners are enough to take in an axis-aligned box.
        all.Encapsulate(b.min);
        all.Encapsulate(b.max);
    }
    return all;
}

// Searches the mesh renderers under the model, so a part without a renderer counts as missing. The
// search does not stop at a match: of two parts with the same name, the later one is judged.
std::string ParentName(GameObject& model, const std::string& part) {
    Transform* t = nullptr;
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject()->name == part)
            t = &r->transform();
    // A missing part needs an answer of its own. An empty string would read as "hung from the
    // model itself" and let a lost Body pass.
    if (!t)
        return "<missing>";
    return t->parent() == &model.transform() ? "" : t->parent()->gameObject()->name;
}

// One row of the model table: how to build the model, which part hangs from which, and the size
// range it must fall in. The sizes are deliberately loose, so small changes of shape do not break
// the test.
struct ModelCase {
    const char* name;
    GameObject* (*build)(Scene&);
    std::vector<std::pair<const char*, const char*>> parts;  // part, parent ("" for the model)
    Vector3 minSize, maxSize;                                // width, height, length in units
    // The largest allowed difference between the left and right extents. The dragon and pony rows
    // leave it out and get this default; the egg row sets 0.06.
    float asymmetry = 0.01f;                                 // the egg's spots are not mirrored
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// ModelCase. A new row must keep to that and pass fixed arguments, as the dragon row does with its
// kind.
std::vector<ModelCase> Cases() {
    return {
        {"dragon",
         [](Scene& s) { return BuildDragon(s, Type::GreenDragon); },
         {{"Body", ""},       {"Neck", "Body"},        {"Head", "Neck"},  {"Jaw", "Head"},
          {"EyeL", "Head"},   {"EyeR", "Head"},        {"LegFL", "Body"}, {"LegFLLower", "LegFL"},
          {"LegFR", "Body"},  {"LegFRLower", "LegFR"}, {"LegBL", "Body"}, {"LegBLLower", "LegBL"},
          {"LegBR", "Body"},  {"LegBRLower", "LegBR"}, {"Tail1", "Body"}, {"Tail2", "Tail1"},
          {"Tail3", "Tail2"}, {"Tail4", "Tail3"},      {"WingL", "Body"}, {"WingLTip", "WingL"},
          {"WingR", "Body"},  {"WingRTip", "WingR"}},
         {2.0f, 1.3f, 2.8f},
         {3.2f, 2.2f, 4.0f}},
        {"pony",
         [](Scene& s) { return BuildPony(s); },
         {{"Body", ""},
          {"Head", "Body"},
          {"Mane", "Head"},
          {"Tail", "Body"},
          {"LegFL", "Body"},
          {"LegFR", "Body"},
          {"LegBL", "Body"},
          {"LegBR", "Body"}},
         {0.5f, 1.3f, 1.2f},
         {0.8f, 2.0f, 2.3f}},
        {"egg",
         [](Scene& s) { return BuildEgg(s); },
         {{"Egg", ""}, {"EggBottom", "Egg"}, {"EggTop", "Egg"}},
         {0.9f, 1.2f, 0.9f},
         {1.2f, 1.4f, 1.2f},
         0.06f},
    };
}

TEST(CreatureModels, HaveTheirPartsStandAtThePivotAndAreSymmetric) {
    for (const ModelCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh engine, so no model shares a scene with the one before it.
        Engine engine;
        GameObject* model = c.build(engine.scene());
        for (const auto& [part, parent] : c.parts)
            EXPECT_EQ(ParentName(*model, part), parent) << part;
        // A model without an animator ends the whole test here, so the cases after it are not run.
        ASSERT_NE(ModelAnimator(*model), nullptr);
        Bounds b = ModelBounds(*model);
        ASSERT_TRUE(b.valid);
        EXPECT_NEAR(b.min.y, 0, 0.01f) << "the feet stand on the pivot";
        // Compares the outermost points on the two sides, not the shapes between them. Extents of
        // -1.20 and 1.25 differ by 0.05: too much for the default 0.01, but within the egg's 0.06.
        EXPECT_NEAR(b.min.x, -b.max.x, c.asymmetry) << "left and right mirror each other";
        Vector3 size = b.max - b.min;
        // Axes 0, 1 and 2 are width, height and length, matching the order in minSize and maxSize.
        // Both limits are inclusive: a dragon may be from 2.0 to 3.2 units wide.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.minSize[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], c.maxSize[axis]) << "axis " << axis;
        }
    }
}

TEST(CreatureModels, FacesPointOutOfTheirBoxesAndRunClockwiseSeenFromOutside) {
    ModelPlan plan;
    plan.voxelSize = 0.5f;
    // The box runs from (-1, 0, -2) to (1, 3, 2), which is 2 by 3 by 4 voxels. At 0.5 units a
    // voxel it measures 1 by 1.5 by 2 units. Three different edge lengths keep a mixed-up axis
    // from going unnoticed.
    plan.parts.push_back(PartPlan{"Block", "", {0, 0, 0}, {0, 0, 0}, {VoxelBox{{-1, 0, -2}, {1, 3, 2}, Paint::Main}}});
    Palette palette;
    auto mesh = BuildPartMesh(plan, plan.parts[0], palette);
    // Six faces of four vertices make 24, and two triangles a face make 36 indices. Faces cannot
    // share corners, because a corner needs a different normal on each of the three faces that
    // meet there.
    ASSERT_EQ(mesh->vertices.size(), 24u);
    ASSERT_EQ(mesh->triangles.size(), 36u);
    // The box is centred on x and z but stands on y = 0, so its middle is at half of 3 × 0.5 = 1.5
    // units.
    const Vector3 centre(0, 0.75f, 0);
    std::set<std::tuple<int, int, int>> directions;
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const Vector3& a = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t])];
        const Vector3& b = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 1])];
        const Vector3& c = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 2])];
        Vector3 n = mesh->normals[static_cast<std::size_t>(mesh->triangles[t])];
        // The cross product of two edges follows the order of the corners. Swapping two corners
        // turns it round and makes the dot product negative.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0) << "triangle " << t / 3 << " is wound against its normal";
        // Agreement between winding and normal is not enough, since both could point inward
        // together. The line from the box's centre to the triangle's centroid settles which way is
        // out.
        EXPECT_GT(glm::dot((a + b + c) / 3.0f - centre, n), 0) << "triangle " << t / 3 << " faces into the box";
        // The casts suit unit normals along the axes, whose components are -1, 0 or 1. A slanted
        // normal would lose its fractions to zero and fail to give one of the six expected
        // directions.
        directions.insert({static_cast<int>(n.x), static_cast<int>(n.y), static_cast<int>(n.z)});
    }
    EXPECT_EQ(directions.size(), 6u);
    // one texture repeat per voxel: the 2 × 3 voxel side (of 0.5-unit voxels) spans uv 4 by 3
    float maxU = 0, maxV = 0;
    // The maxima are taken over the whole mesh, so both find the longest edge, 4 voxels. Mapping
    // the texture by units instead would give 2.
    for (const Vector2& uv : mesh->uv)
        maxU = std::max(maxU, uv.x), maxV = std::max(maxV, uv.y);
    EXPECT_FLOAT_EQ(maxU, 4);
    EXPECT_FLOAT_EQ(maxV, 4);

    // every triangle of every model agrees with its normal
    Engine engine;
    for (GameObject* model :
         {BuildDragon(engine.scene(), Type::RainbowDragon), BuildPony(engine.scene()), BuildEgg(engine.scene())}) {
        // Counted per model and checked once at the end, so a reversed model gives one failure
        // with a total, not one for every triangle.
        int wrong = 0;
        for (MeshFilter* f : model->GetComponentsInChildren<MeshFilter>()) {
            const Mesh& m = *f->mesh;
            // The bound t + 2 keeps the loop from reading past the end if the index count is not a
            // multiple of three.
            for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
                const Vector3& a = m.vertices[static_cast<std::size_t>(m.triangles[t])];
                const Vector3& b = m.vertices[static_cast<std::size_t>(m.triangles[t + 1])];
                const Vector3& c = m.vertices[static_cast<std::size_t>(m.triangles[t + 2])];
                // The test is <= 0, so a triangle with no area, whose cross product is zero,
                // counts as wrong too.
                if (glm::dot(glm::cross(b - a, c - a), m.normals[static_cast<std::size_t>(m.triangles[t])]) <= 0)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << model->GetComponentInChildren<MeshFilter>()->mesh->name;
    }
}

TEST(CreatureModels, CopiesOfAKindShareTheirMeshesAndKindsDoNot) {
    Engine engine;
    GameObject* a = BuildDragon(engine.scene(), Type::RedDragon);
    GameObject* b = BuildDragon(engine.scene(), Type::RedDragon);
    GameObject* c = BuildDragon(engine.scene(), Type::BlueDragon);
    // Reaches the mesh through the child named Body, so renaming that part breaks this helper as
    // well as the part table.
    auto bodyMesh = [](GameObject* m) {
        return m->transform().Find("Body")->gameObject()->GetComponent<MeshFilter>()->mesh;
    };
    // This compares the mesh handles, not the vertices: two equal but separate meshes would fail.
    EXPECT_EQ(bodyMesh(a), bodyMesh(b));
    EXPECT_NE(bodyMesh(a), bodyMesh(c));
    // The controller is shared even between kinds whose meshes differ, so changing it for one
    // dragon changes it for the others.
    EXPECT_EQ(ModelAnimator(*a)->controller, ModelAnimator(*c)->controller);
    Engine other;  // another engine makes its own
    // The first engine and its dragon are still alive here, so the new mesh cannot happen to reuse
    // the old one's address.
    EXPECT_NE(bodyMesh(BuildDragon(other.scene(), Type::RedDragon)), bodyMesh(a));
}

// Straight-line distance in RGB: from (1, 0, 0) to (0, 0, 1) it is about 1.41.
float Distance(const Rgb& a, const Rgb& b) {
    return glm::length(a - b);
}

TEST(CreaturePalettes, EveryKindLooksDifferent) {
    std::vector<Palette> all;
    // Casting the index works because the kinds are numbered from 0 without gaps.
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i)
        all.push_back(DragonPalette(static_cast<Type>(i)));
    // the colours one sees first: skin, belly, wings, spikes; two kinds must differ in some of them
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // The four distances are added up, so one strong difference can make up for three
            // paints that match.
            float d = 0;
            for (Paint p : {Paint::Main, Paint::Belly, Paint::Membrane, Paint::Accent})
                d += Distance(all[i][p], all[j][p]);
            EXPECT_GT(d, 0.5f) << all[i].name << " and " << all[j].name << " look alike";
            // Skin and wings must differ by themselves as well. Two kinds told apart by belly and
            // spikes alone would pass the first check and fail this one.
            EXPECT_GT(Distance(all[i][Paint::Main], all[j][Paint::Main]) +
                          Distance(all[i][Paint::Membrane], all[j][Paint::Membrane]),
                      0.25f)
                << all[i].name << " and " << all[j].name;
        }
    // the two-tone kinds wear a second colour on belly and wings that is far from the first
    for (Type t : {Type::BlueOrangeDragon, Type::RedBlackDragon}) {
        Palette p = DragonPalette(t);
        EXPECT_GT(Distance(p[Paint::Main], p[Paint::Belly]), 0.6f) << p.name;
        EXPECT_GT(Distance(p[Paint::Main], p[Paint::Membrane]), 0.6f) << p.name;
    }
    // the rainbow kind is banded from red at the snout to violet at the tail
    Palette rainbow = DragonPalette(Type::RainbowDragon);
    ASSERT_TRUE(rainbow.band);
    Rgb snout, middle, tail, eye;
    // The band function gets a paint and a position along the body, larger towards the snout. It
    // returns whether it coloured that paint and writes the colour through its last argument.
    ASSERT_TRUE(rainbow.band(Paint::Main, 16, snout));
    ASSERT_TRUE(rainbow.band(Paint::Main, -7, middle));
    ASSERT_TRUE(rainbow.band(Paint::Main, -30, tail));
    EXPECT_FALSE(rainbow.band(Paint::Eye, 0, eye)) << "eyes are not banded";
    EXPECT_GT(snout.r, snout.g + 0.4f);
    EXPECT_GT(middle.g, middle.r);
    EXPECT_GT(tail.b, tail.g + 0.3f);
}

TEST(CreaturePalettes, TheRainbowModelWearsManyHues) {
    Engine engine;
    GameObject* model = BuildDragon(engine.scene(), Type::RainbowDragon);
    std::set<int> hues;
    for (MeshFilter* f : model->GetComponentsInChildren<MeshFilter>())
        for (const Vector4& c : f->mesh->colors) {
            float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // Besides dropping pale colours, this keeps the divisions below from dividing by zero
            // when the three channels are equal.
            if (hi - lo < 0.3f)
                continue;  // whites and greys
            // The usual hue formula on a scale of six: red lies at 0, green at 2, blue at 4.
            // Orange (1, 0.5, 0) gives 0.5.
            float h = hi == c.r   ? (c.g - c.b) / (hi - lo)
                      : hi == c.g ? 2 + (c.b - c.r) / (hi - lo)
                                  : 4 + (c.r - c.g) / (hi - lo);
            // Hues between magenta and red come out negative and are wrapped: (1, 0, 0.5) gives
            // -0.5, then 5.5, and lands in bin 11. Orange at 0.5 lands in bin 1.
            hues.insert(static_cast<int>((h < 0 ? h + 6 : h) * 2));  // twelve bins round the wheel
        }
    EXPECT_GE(hues.size(), 7u);
}

}  // namespace
}  // namespace ew::creature_art
