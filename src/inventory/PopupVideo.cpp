// The free-gift button's offers and what its rewarded video grants.
//
// Decisions of this implementation:
// - the stamp is written as local time "YYYY-MM-DD hh:mm:ss" and read back with the same
//   format; text that does not read back as a date and time (the "never" default, a damaged or
//   foreign value) counts as due and is replaced by the next stamp, so it can never stop the game;
// - the clock is the component's `now`, so the day can be moved in tests;
// - the video's grant is wrapped to run once per press: a host that reports the same video
//   twice does not grant twice;
// - the refresh starts again whenever the popup is shown again: the screens that hide the
//   heads-up display stop its routines, and a refresh stopped for good would never offer the
//   next day's dragon nor take the popup away.
#include "inventory/PopupVideo.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "rewards/ADManager.h"
#include "shell/GameManager.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

constexpr const char* kNeverStamped = "dragontime";
constexpr const char* kNewDragon = "获得新的 \n龙!";
constexpr const char* kFreeBlocks = "获取免费 \n方块!";
constexpr const char* kNewBlocks = "获得新的 \n方块!";
constexpr float kRefreshSeconds = 5;

void RegisterTexts() {
    texts::Register(
        {{kNewDragon, "Get a new \ndragon!"}, {kFreeBlocks, "Free \nblocks!"}, {kNewBlocks, "Get new \nblocks!"}});
}

std::string FormatLocal(PopupVideo::Clock::time_point when) {
    const std::time_t t = PopupVideo::Clock::to_time_t(when);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return kNeverStamped;
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return n ? std::string(buffer, n) : std::string(kNeverStamped);
}

// The moment a stamp written by FormatLocal stands for; none for any other text.
std::optional<PopupVideo::Clock::time_point> ParseLocal(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
        6)
        return std::nullopt;
    if (static_cast<std::size_t>(used) != text.size() || text.size() != 19)
        return std::nullopt;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever the zone's rule was on that day
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    // a day past the month's end (the 31st of April) is not a date this code wrote
    if (local.tm_mday != day || local.tm_mon != month - 1)
        return std::nullopt;
    return PopupVideo::Clock::from_time_t(t);
}

}  // namespace

void PopupVideo::Start() {
    RegisterTexts();
    if (Serialization::GetString(Serialization::keys::TimeSinceDragon, kNeverStamped) == kNeverStamped) {
        StartDragonTimer();
        CreatureImage();
    } else {
        BlockImage();
    }
    started_ = true;
    StartRoutine(Refresh());
}

void PopupVideo::OnEnable() {
    if (!started_)
        return;
    StopAllRoutines();
    StartRoutine(Refresh());
}

Routine PopupVideo::Refresh() {
    for (;;) {
        co_await Seconds{kRefreshSeconds};
        const bool allDragons = inventoryController && inventoryController->allDragonsUnlocked;
        const bool allBlocks = inventoryController && inventoryController->allBlocksUnlocked;
        if (DragonDue() && !allDragons)
            showCreature = true;
        if (allBlocks) {
            if (allDragons) {
                scene().Destroy(gameObject());
                co_return;
            }
            CreatureImage();
        }
    }
}

bool PopupVideo::DragonDue() const {
    const std::optional<Clock::time_point> stamp =
        ParseLocal(Serialization::GetString(Serialization::keys::TimeSinceDragon, kNeverStamped));
    if (!stamp)
        return true;
    const std::chrono::duration<double> since = now() - *stamp;
    return since.count() >= kSecondsBetweenDragons;
}

void PopupVideo::StartDragonTimer() {
    Serialization::SetString(Serialization::keys::TimeSinceDragon, FormatLocal(now()));
    Serialization::SavePrefs();
}

void PopupVideo::CreatureImage() {
    if (!eggController || eggController->availableCreatureTypes.empty())
        return;
    const std::vector<Creature::CreatureType>& kinds = eggController->availableCreatureTypes;
    showCreature = true;
    creatureType = kinds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kinds.size())))];
    if (textBox)
        SetLocalizedText(textBox, kNewDragon);
}

void PopupVideo::BlockImage() {
    showCreature = false;
    if (inventoryController)
        inventoryController->GetBlockRender(button, -1);
    if (textBox)
        SetLocalizedText(textBox, kFreeBlocks);
}

void PopupVideo::SpawnCreature() {
    showCreature = false;
    if (eggController)
        eggController->Spawner(creatureType);
    if (inventoryController)
        inventoryController->GetBlockRender(button, -1);
    if (textBox)
        SetLocalizedText(textBox, kNewBlocks);
}

void PopupVideo::PlayVideo() {
    Handle<PopupVideo> self = handle<PopupVideo>();
    rewards::ADManager::ShowAD(rewards::ADName::PlayVideo, rewards::ADManager::OnceOnly([self] {
                                   if (PopupVideo* popup = self.Get())
                                       popup->PlayVideo_CallBack();
                               }));
}

void PopupVideo::PlayVideo_CallBack() {
    InventoryController* menu = inventoryController;
    if (menu)
        menu->YesResponseAction = nullptr;
    if (DragonDue()) {
        StartDragonTimer();
        if (menu)
            menu->PlayVideo("None");
        CreatureImage();
    } else if (showCreature) {
        if (menu)
            menu->WatchCreatureEggVideo();
        SpawnCreature();
    } else if (menu && menu->allBlocksUnlocked) {
        menu->WatchCreatureEggVideo();
        CreatureImage();
    } else {
        if (menu)
            menu->PlayVideo("None");
        BlockImage();
    }
    if (gameManager)
        gameManager->StartDragonTutorial();
}

}  // namespace ew
