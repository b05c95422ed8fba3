// MoxUtility's scene helpers: the scripted plane's exact mesh, the textured plane, and copies of
// templates.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "shell/utility/MoxUtility.h"

namespace {

// Runs the MoxUtility helpers that add objects to a scene and inspects what they built. Each test
// makes its own scene, so lookups and object counts are not disturbed by other tests. The plane
// helpers attach a mesh filter and a mesh renderer, and the tests read the geometry from the first
// and the material or texture from the second. The textured plane also asks the static
// textureExists hook, which the tests replace and must clear again.
TEST(MoxUtilityScene, CreatePlaneBuildsTheScriptedQuad) {
    ew::Scene scene;
    ew::GameObject* go = MoxUtility::CreatePlane(scene, 2.0f);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "New_Plane_Fom_Script");
    auto* filter = go->GetComponent<ew::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const ew::Mesh& m = *filter->mesh;
    EXPECT_EQ(m.name, "Scripted_Plane_New_Mesh");
    // The size is a half extent: 2 gives corners from -2 to 2, a quad 4 units wide, set at z 0.01.
    EXPECT_EQ(m.vertices, (std::vector<ew::Vector3>{{-2, -2, 0.01f}, {2, -2, 0.01f}, {2, 2, 0.01f}, {-2, 2, 0.01f}}));
    EXPECT_EQ(m.uv, (std::vector<ew::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // Both triangles share the diagonal from corner 0 to corner 2. The indices refer to the corner
    // order above, so vertices, uv and triangles have to change together.
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(m.normals.size(), 4u);
    for (const auto& n : m.normals) EXPECT_EQ(n, ew::Vector3(0, 0, 1));
    auto* renderer = go->GetComponent<ew::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material, "Default");
    EXPECT_EQ(scene.Find("New_Plane_Fom_Script"), go);
}

TEST(MoxUtilityScene, CreatePlaneWithTextureUsesTheTextureOnlyWhenItExists) {
    ew::Scene scene;
    MoxUtility::textureExists = [](const std::string& name) { return name == "Atlas"; };
    ew::GameObject* known = MoxUtility::CreatePlaneWithTexture(scene, "Atlas");
    ew::GameObject* unknown = MoxUtility::CreatePlaneWithTexture(scene, "Missing");
    ASSERT_TRUE(known && unknown);
    EXPECT_EQ(known->GetComponent<ew::MeshRenderer>()->mainTexture, "Atlas");
    EXPECT_EQ(unknown->GetComponent<ew::MeshRenderer>()->mainTexture, "");
    const ew::Mesh& m = *known->GetComponent<ew::MeshFilter>()->mesh;
    // 121 vertices are a grid of 11 by 11, which is 10 by 10 squares. Two triangles of three
    // indices for each square give 10 * 10 * 6 = 600.
    EXPECT_EQ(m.vertices.size(), 121u);
    EXPECT_EQ(m.triangles.size(), 600u);
    EXPECT_NEAR(m.normals[60].y, 1.0f, 1e-6f);  // faces up

    // A failure is logged with the texture's name and gives no object.
    MoxUtility::textureExists = [](const std::string&) -> bool { throw std::runtime_error("texture store gone"); };
    ew::LogCapture log;
    // Counted before the failing call, to show that no half-built plane stays in the scene.
    std::size_t before = scene.objectCount();
    EXPECT_EQ(MoxUtility::CreatePlaneWithTexture(scene, "Atlas"), nullptr);
    EXPECT_TRUE(log.Contains("MoxUtility: CreatePlaneWithTexture(Atlas) - * Exception occurred:\ntexture store gone*"));
    EXPECT_EQ(scene.objectCount(), before);
    // The hook is static and outlives this test, so a later caller would otherwise meet the
    // throwing one.
    MoxUtility::textureExists = nullptr;
}

TEST(MoxUtilityScene, InstantiateCopiesATemplate) {
    ew::Scene scene;
    scene.RegisterTemplate("Objects/Fire", [](ew::Scene& s) { return s.CreateObject("Fire"); });
    const ew::Template* fire = scene.LoadTemplate("Objects/Fire");
    ew::GameObject* a = MoxUtility::Instantiate(scene, fire);
    ew::GameObject* b = MoxUtility::Instantiate(scene, fire);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Fire");
    EXPECT_EQ(MoxUtility::Instantiate(scene, nullptr), nullptr);
    EXPECT_THROW(MoxUtility::CreatePlane(1.0f), std::logic_error);  // no engine running
}

}  // namespace
