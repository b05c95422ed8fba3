// The cached activity of objects in the hierarchy follows every change of activeSelf and of
// parents, down whole subtrees, as walking the parents would answer.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew {
namespace {

// Compares the cached activeInHierarchy with a fresh walk up the parents, which needs every
// activeSelf on the way to be true. One scene is changed step by step, and after each step check
// compares all four objects, so the order of the steps matters.
bool Walked(const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
    }
    return true;
}

TEST(ActiveInHierarchy, FollowsActivationAndParentingDownTheSubtree) {
    Engine engine;
    Scene& s = engine.scene();
    GameObject* a = s.CreateObject("a");
    GameObject* b = s.CreateObject("b", a);
    GameObject* c = s.CreateObject("c", b);
    GameObject* off = s.CreateObject("off");
    off->SetActive(false);
    std::vector<GameObject*> all{a, b, c, off};
    auto check = [&](const char* step) {
        for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), Walked(o)) << step << ": " << o->name;
    };
    check("made");
    a->SetActive(false);
    check("root off");
    EXPECT_FALSE(c->activeInHierarchy());
    b->SetActive(false);
    a->SetActive(true);
    check("middle off, root on");
    // The root is on again, but b's own flag still blocks c.
    EXPECT_FALSE(c->activeInHierarchy());
    // Only the parent changes here, so SetParent itself must refresh the cache.
    c->transform().SetParent(&a->transform());
    check("grandchild moved under the active root");
    EXPECT_TRUE(c->activeInHierarchy());
    b->transform().SetParent(&off->transform());
    b->SetActive(true);
    check("middle under an inactive parent");
    EXPECT_FALSE(b->activeInHierarchy());
    c->transform().SetParent(&b->transform());
    // One switch must reach two levels down, through b to c.
    off->SetActive(true);
    check("the inactive parent comes on");
    EXPECT_TRUE(c->activeInHierarchy());
    b->transform().SetParent(nullptr);
    off->SetActive(false);
    check("middle back at the root");
    EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
}  // namespace ew
