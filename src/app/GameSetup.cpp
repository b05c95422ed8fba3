#include "app/GameSetup.h"

#include "app/GameRun.h"
#include "app/Options.h"
#include "shell/startup/StartScreens.h"
#include "persistence/prefs/Serialization.h"
#include "engine/host/HostBridge.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "player/GameBindings.h"

namespace ew::app {

GameSetup::GameSetup(const Options& options, bool windowed) : options_(options), physics_(engine_) {
    Input::Attach(engine_);
    LoadInputBindings(GameDefaultBindings());
    HostBridge::Attach(engine_);
    GameSceneSettings settings;
    settings.world.centre = Vector3(options.centre[0], options.centre[1], options.centre[2]);
    settings.world.centreVelocity = Vector2(options.centreVelocity[0], options.centreVelocity[1]);
    settings.world.worldName = options.worldName;
    settings.world.saveFiles = true;
    settings.quality = options.quality;
    settings.withMusic = windowed;
    settings.touch = options.touch;
    settings.startSceneName = kStartSceneName;
    if (options.qualityGiven) {
        // the command line's level becomes the player's setting, as if chosen on the settings screen
        const int level = options.quality == "low" ? 0 : options.quality == "medium" ? 1 : 2;
        Serialization::SaveSettings(Serialization::GetSoundOn(), level, Serialization::GetSensitivity());
        Serialization::SetFloat(Serialization::keys::ChunkDistanceDivider, options.chunkDistanceDivider);
    }
    RegisterStartupScenes(engine_);
    RegisterGameScene(engine_, settings, physics_, [this](GameScene& built) {
        game_ = built;
        gameBuilt_ = true;
    });
}

GameSetup::~GameSetup() = default;

bool GameSetup::Start(bool startScreen, std::string* error) {
    if (startScreen) return engine_.scenes().LoadScene(kStartSceneName);
    if (!engine_.scenes().LoadScene(kGameScene)) return false;
    if (!options_.scriptFile.empty() && !InstallScript(engine_, game_, options_.scriptFile, error)) return false;
    return true;
}

}  // namespace ew::app
