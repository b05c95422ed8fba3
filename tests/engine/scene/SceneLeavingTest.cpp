// The notice that the active scene is being left: it comes before the old objects go, for every
// kind of scene change, only while its owner lives, and never for the engine's own shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace ew {
namespace {

// What a listener saw when it was told: the scene's name and whether its owner's object was
// still in the scene.
struct Heard {
    std::string scene;
    bool ownerPresent;
};

class Listens : public Component {
public:
    std::vector<Heard>* heard = nullptr;
    void Awake() override {
        engine().scenes().AddSceneLeavingListener(*this, [this](const std::string& leaving) {
            heard->push_back({leaving, engine().scene().Find(gameObject()->name) != nullptr});
        });
    }
};

struct TwoScenes {
    std::vector<Heard> heard;
    Engine engine;
    TwoScenes() {
        for (const char* name : {"Menu", "Game"}) {
            engine.scenes().Register(
                name, {[this, name](Scene& s, GameObject*) {
                    s.CreateObject(std::string(name) + " Listener")->AddComponent<Listens>()->heard = &heard;
                }});
        }
    }
};

TEST(SceneLeaving, EachChangeIsToldOnceBeforeTheOldSceneGoes) {
    for (bool inBackground : {false, true}) {
        TwoScenes t;
        auto load = [&](const char* name) {
            if (!inBackground) {
                ASSERT_TRUE(t.engine.scenes().LoadScene(name));
                return;
            }
            ASSERT_NE(t.engine.scenes().LoadSceneAsync(name), nullptr);
            for (int i = 0; i < 5 && t.engine.scenes().activeSceneName() != name; ++i)
                t.engine.Frame(0.016f);
            ASSERT_EQ(t.engine.scenes().activeSceneName(), name);
        };
        load("Menu");
        EXPECT_TRUE(t.heard.empty()) << "the new scene's listener wakes after the change";
        load("Game");
        load("Menu");
        ASSERT_EQ(t.heard.size(), 2u) << inBackground;
        EXPECT_EQ(t.heard[0].scene, "Menu");
        EXPECT_EQ(t.heard[1].scene, "Game");
        EXPECT_TRUE(t.heard[0].ownerPresent && t.heard[1].ownerPresent) << "told while the old scene still stands";
    }
}

TEST(SceneLeaving, AListenerGoesWithItsOwnerAndShutdownTellsNoOne) {
    std::vector<Heard> heard;
    {
        Engine engine;
        engine.scenes().Register("Next", {[](Scene&, GameObject*) {}});
        auto* gone = engine.scene().CreateObject("Gone")->AddComponent<Listens>();
        gone->heard = &heard;
        engine.scene().DestroyImmediate(gone->gameObject());
        ASSERT_TRUE(engine.scenes().LoadScene("Next"));
        EXPECT_TRUE(heard.empty()) << "a destroyed owner is not told";

        auto* staying = engine.scene().CreateObject("Staying")->AddComponent<Listens>();
        staying->heard = &heard;
    }
    EXPECT_TRUE(heard.empty()) << "the engine's shutdown is not a scene change";
}

}  // namespace
}  // namespace ew
