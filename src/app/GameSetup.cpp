#include "app/GameSetup.h"

#include "app/GameGlyphs.h"
#include "app/GameRun.h"
#include "app/Netplay.h"
#include "app/Options.h"
#include "shell/startup/StartScreens.h"
#include "persistence/prefs/Serialization.h"
#include "engine/host/HostBridge.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "player/GameBindings.h"
#include "blocks/BlockDisplayNames.h"
#include "creatures/record/CreatureNames.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/startup/WorldChoice.h"
#include "shell/ui/Texts.h"

namespace ew::app {

GameSetup::GameSetup(const Options& options, bool windowed) : options_(options), physics_(engine_) {
    Input::Attach(engine_);
    LoadInputBindings(GameDefaultBindings());
    HostBridge::Attach(engine_);
    // the interface in the stored language or the system's; the names of the kinds in both
    texts::Register(BlockNameTexts());
    texts::Register(CreatureNameTexts());
    shell::ApplyStartLanguage();
    shell::ChosenWorld().name = options.worldName;
    GameSceneSettings settings;
    settings.world.centre = Vector3(options.centre[0], options.centre[1], options.centre[2]);
    settings.world.centreVelocity = Vector2(options.centreVelocity[0], options.centreVelocity[1]);
    settings.world.worldName = options.worldName;
    settings.world.saveFiles = true;
    settings.quality = options.quality;
    settings.withMusic = windowed;
    settings.touch = options.touch;
    // a new player's lessons, in play at the window only: scripts and the spectator see the game
    settings.tutorial = windowed && options.scriptFile.empty() && !options.spectator;
    settings.startSceneName = kStartSceneName;
    if (options.qualityGiven) {
        // the command line's level becomes the player's setting, as if chosen on the settings screen
        const int level = options.quality == "low" ? 0 : options.quality == "medium" ? 1 : 2;
        Serialization::SaveSettings(Serialization::GetSoundOn(), level, Serialization::GetSensitivity());
        Serialization::SetFloat(Serialization::keys::ChunkDistanceDivider, options.chunkDistanceDivider);
    }
    // the interface font holds every text of the game from its first frame (GameGlyphs.h)
    RegisterGameGlyphs();
    RegisterStartupScenes(engine_);
    RegisterGameScene(engine_, settings, physics_, [this](GameScene& built) {
        game_ = built;
        gameBuilt_ = true;
        StartNetplayWhenChosen(engine_, built, options_);  // --host, --join, or Host and Join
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
