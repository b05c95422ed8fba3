/*
 * Builds small object trees and checks what the scene reports about them: poses after reparenting,
 * sibling order, lookup by path and by component type, destruction, and instances made from
 * templates. Most tests share a fixture with a fresh engine and its scene, and compare poses
 * through a helper with a small tolerance. Two groups stand apart: one computes mesh normals
 * without an engine, the other destroys a component between its creation and its first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Mesh.h"

namespace ew {
namespace {

// Rotations by 90 degrees leave tiny rounding errors in sines and cosines, so poses are compared
// per axis within 1e-4 rather than for equality.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Marker and Other are empty because only their types matter: the component searches tell them
// apart by type.
class Marker : public Component {};
class Other : public Component {};

class Hierarchy : public testing::Test {
protected:
    Engine engine;
    // Must stay declared after the engine: members are initialised in declaration order, and this
    // reference is bound through it.
    Scene& scene = engine.scene();
};

TEST_F(Hierarchy, ParentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = math::Euler(0, 90, 0);
    GameObject* kept = scene.CreateObject("kept");
    kept->transform().localPosition = {0, 0, 1};
    // Keeping the world pose means solving for the local one. The offset from the parent is (-10,
    // 0, 1); the parent's +z points along world +x and its +x along world -z, which gives (-1, 0,
    // -10).
    kept->transform().SetParent(&parent->transform(), true);
    ExpectNear(kept->transform().position(), {0, 0, 1});
    ExpectNear(kept->transform().localPosition, {-1, 0, -10});  // the offset seen from the turned parent

    GameObject* moved = scene.CreateObject("moved");
    moved->transform().localPosition = {0, 0, 1};
    moved->transform().SetParent(&parent->transform(), false);
    ExpectNear(moved->transform().position(), {11, 0, 0});  // local +z is the parent's +x
    ExpectNear(moved->transform().forward(), {1, 0, 0});
    EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(Hierarchy, SiblingOrderAndLookup) {
    GameObject* root = scene.CreateObject("root");
    GameObject* a = scene.CreateObject("a", root);
    GameObject* b = scene.CreateObject("b", root);
    GameObject* c = scene.CreateObject("c", root);
    scene.CreateObject("leaf", b);
    // The order starts as a, b, c and becomes c, a, b here, then c, b, a, and finally b, c, a.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    a->transform().SetAsLastSibling();
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(root->transform().Find("b/leaf")->gameObject()->name, "leaf");
    EXPECT_EQ(root->transform().Find("nope"), nullptr);
    // A scene lookup takes either a path from a root or a bare name, which matches at any depth.
    EXPECT_EQ(scene.Find("root/b/leaf")->name, "leaf");
    EXPECT_EQ(scene.Find("leaf")->name, "leaf");
    b->SetActive(false);
    EXPECT_EQ(scene.Find("leaf"), nullptr);  // lookups see active objects only
    EXPECT_FALSE(scene.CreateObject("under", b)->activeInHierarchy());
}

TEST_F(Hierarchy, ComponentsFoundOnTheObjectItsChildrenOrItsAncestors) {
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", root);
    GameObject* leaf = scene.CreateObject("leaf", mid);
    Marker* onLeaf = leaf->AddComponent<Marker>();
    Other* onRoot = root->AddComponent<Other>();
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Other>(), onRoot);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), onLeaf);
    // The leaf itself stays active, but an inactive ancestor is enough to hide its components
    // unless the search is told to include inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), onLeaf);
}

TEST_F(Hierarchy, DestroyingAParentDestroysItsChildren) {
    GameObject* root = scene.CreateObject("root");
    GameObject* child = scene.CreateObject("child", root);
    Handle<GameObject> hc = child->handle();
    scene.DestroyImmediate(root);
    EXPECT_FALSE(hc);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(Hierarchy, TemplatesAreInstantiatedAtAPose) {
    scene.RegisterTemplate("Objects/Fire", [](Scene& s) {
        // The builder makes its object without a parent and returns the top one; Instantiate then
        // applies the pose and the parent to it.
        GameObject* go = s.CreateObject("Fire");
        go->AddComponent<Marker>();
        s.CreateObject("Flames", go);
        return go;
    });
    const Template* t = scene.LoadTemplate("Objects/Fire");
    ASSERT_NE(t, nullptr);
    GameObject* parent = scene.CreateObject("chunk");
    parent->transform().localPosition = {10, 0, 0};
    // The pose is given in world space, so under a parent at x 10 the local x becomes 12 - 10 = 2.
    GameObject* fire = scene.Instantiate(t, {12, 5, 3}, math::Euler(0, 90, 0), parent);
    ExpectNear(fire->transform().position(), {12, 5, 3});
    ExpectNear(fire->transform().localPosition, {2, 5, 3});
    ExpectNear(fire->transform().forward(), {1, 0, 0});
    EXPECT_NE(fire->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(fire->transform().childCount(), 1);
    LogCapture logs;
    // Muting silences the console only; the capture still receives the messages checked below. It
    // is switched back afterwards because the setting is not tied to this test's objects.
    Log::SetConsoleMuted(true);
    EXPECT_EQ(scene.LoadTemplate("Objects/Missing"), nullptr);
    EXPECT_EQ(scene.Instantiate("Objects/Missing", {}, math::Identity()), nullptr);
    Log::SetConsoleMuted(false);
    EXPECT_TRUE(logs.Contains("Objects/Missing"));
}

TEST(Mesh, NormalsFaceOutOfClockwiseTriangles) {
    Mesh m;
    // the top face of a block, in the order the chunk mesher writes it
    m.vertices = {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    auto before = m.version;
    // For triangle 0, 1, 2 the edges from the first corner are (1, 0, 0) and (1, 0, -1), whose
    // cross product is (0, 1, 0). The opposite winding would point the normal down. The version
    // must also grow, so that a change of normals can be noticed.
    m.RecalculateNormals();
    for (const auto& n : m.normals) ExpectNear(n, {0, 1, 0});
    EXPECT_GT(m.version, before);
}

}  // namespace
}  // namespace ew

namespace ew {
namespace {

class Starter : public Component {
public:
    bool started = false;
    void Start() override { started = true; }
};

TEST(Destroy, AComponentDestroyedBeforeItsStartIsForgotten) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("o");
    // Two components of the same type wait for Start on one object, so the test shows that
    // dropping one leaves the other's start in place.
    Starter* doomed = go->AddComponent<Starter>();
    Starter* kept = go->AddComponent<Starter>();
    engine.scene().DestroyImmediate(doomed);  // freed now; the next frame's starts must not touch it
    engine.Frame(0.016f);
    EXPECT_TRUE(kept->started);
    EXPECT_EQ(go->GetComponents<Starter>().size(), 1u);
}

}  // namespace
}  // namespace ew
