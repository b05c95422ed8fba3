/*
 * Starts loading the game scene as soon as a component starts and decides when the engine may
 * switch to it. PlayButton holds the switch back until Click clears menu, while MainGameLoader
 * lets it happen as soon as the scene is ready.
 */
#include "shell/startup/StartupScenes.h"

#include "engine/scene/Engine.h"
#include "persistence/prefs/Serialization.h"
#include "rewards/ADManager.h"

using namespace ew;

void PlayButton::ShowSetting() { rewards::ADManager::ShowAD(rewards::ADName::SettingAD, nullptr); }

void PlayButton::Contact() { rewards::ADManager::ShowAD(rewards::ADName::ContactAD, nullptr); }

void PlayButton::Start() { StartRoutine(LoadGame()); }

Routine PlayButton::LoadGame() {
    SceneManager& scenes = engine().scenes();
    op_ = scenes.LoadSceneAsync(kGameSceneName);
    if (!op_) co_return;
    op_->allowSceneActivation = false;
    while (menu) co_await NextFrame{};
    op_->allowSceneActivation = true;
    // A load stopped at 0.4 stores 0.4 under LevelLoad and opens the Loading scene; at 0.9 or more
    // the routine only waits for isDone.
    if (op_->progress < 0.9f) {
        Serialization::SetFloat(Serialization::keys::LevelLoad, op_->progress);
        // This object goes with the start screen; the background load goes on by itself.
        scenes.LoadScene(kLoadingSceneName);
        co_return;
    }
    auto op = op_;
    auto done = [op] { return op->isDone; };
    co_await Until{done};
}

void MainGameLoader::Start() { StartRoutine(LoadGame()); }

Routine MainGameLoader::LoadGame() {
    auto op = engine().scenes().LoadSceneAsync(kGameSceneName);
    if (!op) co_return;
    op->allowSceneActivation = true;
    auto done = [op] { return op->isDone; };
    co_await Until{done};
}
