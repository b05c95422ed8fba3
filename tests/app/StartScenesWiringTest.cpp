// The start screen and the loading scene as the game assembles them: every control reaches its
// handler and every reference their components need is set.
#include <gtest/gtest.h>

#include "WiringChecks.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "rewards/ADManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"
#include "shell/startup/StartScreens.h"
#include "shell/startup/StartupScenes.h"

namespace ew {
namespace {

TEST(StartScreenWiring, EveryControlReachesItsHandler) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    Scene& s = engine.scene();

    for (const char* name : {"Play", "Settings", "Contact"}) EXPECT_GT(test::ButtonListeners(s, name), 0) << name;
    EXPECT_NE(s.Find("Play Button Logic"), nullptr);
    EXPECT_NE(rewards::ADManager::Instance(), nullptr) << "the contact advert needs the manager";
    test::ExpectSettingsWired(s.FindObjectOfType<shell::SettingsController>(true));
    test::ExpectMessageBoxWired(s.FindObjectOfType<MoxMessageBox>(true));  // the erase confirmation asks it
}

TEST(LoadingSceneWiring, TheLoaderHasItsCaptionAndBar) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kLoadingSceneName));
    auto* loader = engine.scene().FindObjectOfType<MainGameLoader>(true);
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->progressText, nullptr);
    EXPECT_NE(loader->fillBar, nullptr);
}

}  // namespace
}  // namespace ew
