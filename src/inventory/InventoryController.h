// The block menu: four block tabs and a dragon tab of buttons with rendered pictures, the quick
// bar whose selected slot is the held block, and the unlocking of blocks and dragon kinds by
// rewarded videos. Unlock state lives in the preference store and is written the moment a video
// grants it; the category cursor of videos asked for by name lives only in memory.
//
// Where the design's unlock rules would misbehave this does the sound thing:
// - the repeat of a block video that unlocked nothing stops when no locked entry of the category
//   can still be reached by a later count (an entry passed over by the four-a-video limit, or the
//   category None), instead of counting for ever; the video then shows no reward screen;
// - an entry whose count was reached but which stayed locked (the fifth of a pass) keeps its badge
//   and its half-transparent picture;
// - "the video came from the reward screen / the egg screen" is taken with the request, so a host
//   that reports the video in a later frame still grants what the asking screen meant;
// - each request's grant runs at most once, so a repeated or late report of the same video never
//   counts twice;
// - allBlocksUnlocked and allDragonsUnlocked are computed from the store at start.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "blocks/BlockObj.h"
#include "creatures/record/Creature.h"
#include "engine/scene/Component.h"

namespace ew {

class BlockUIItem;
class Camera;
class CreatureManager;
class EggController;
class GameObject;
class Transform;
class VideoWatchReward;
namespace ui {
class Button;
class RawImage;
}  // namespace ui

class InventoryController : public Component {
public:
    using BlockCategory = BlockObj::BlockCategory;
    using BlockType = BlockObj::BlockType;
    using CreatureType = Creature::CreatureType;

    std::function<void()> YesResponseAction;
    std::vector<BlockUIItem*> selectionButtons;  // the quick-bar slots
    std::vector<BlockObj*> blockObjs;            // sorted by videosToUnlock at start
    std::vector<BlockObj*> blockObjsList;
    const Template* blockButtonTemplate = nullptr;  // makes a button: Button, a RawImage, a Text, an InventoryVideoIcon
    const Template* ponyButtonTemplate = nullptr;
    Transform* basicBlockButtonHolder = nullptr;
    Transform* specialBlockButtonHolder = nullptr;
    Transform* flowerBlockButtonHolder = nullptr;
    Transform* houseBlockButtonHolder = nullptr;
    Transform* ponyBlockButtonHolder = nullptr;
    int selectedPos = 0;
    GameObject* InventoryPanel = nullptr;
    Camera* renderCam = nullptr;
    Camera* ponyRenderCam = nullptr;
    CreatureManager* creatureManager = nullptr;
    Transform* playerTransform = nullptr;
    std::map<CreatureType, GameObject*> ponyButtons;
    std::map<BlockType, GameObject*> blockButtons;
    EggController* eggController = nullptr;
    GameObject* screenSpaceCanvas = nullptr;
    GameObject* worldSpaceCanvas = nullptr;
    GameObject* playerControls = nullptr;
    GameObject* directionalLight = nullptr;
    GameObject* playerInteraction = nullptr;
    GameObject* exclamationMark = nullptr;
    VideoWatchReward* videoWatchReward = nullptr;
    bool isTutorial = false;
    BlockCategory nextVideoCategory = BlockCategory::None;
    BlockCategory blockCategory = BlockCategory::None;
    float timeSinceNews = 0;
    bool rated = false;
    bool videoFromRewardScreen = false;
    bool videoFromHatchScreen = false;
    bool allBlocksUnlocked = false;
    bool allDragonsUnlocked = false;
    // Whether headset mode is on (the escape key then belongs to it); none: never.
    std::function<bool()> headsetOn;

    // The block menu of the running game (its engine's services), or none.
    static InventoryController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetupInventory();
    void SortBlockObjs();
    void SetSelectionButton(BlockObj* blockObj, ui::RawImage* raw, int pos);
    void SelectBlockPress(int pos);
    void PlaceCreature(CreatureType type);
    void SetCreatureButton(CreatureType type, bool unlocked);
    void ShowCreatureEgg();
    // `category` is a BlockCategory name ("Basic" ... "None").
    void PlayVideo(const std::string& category);
    void PlayRewardScreenVideo(const std::string& category);
    void PlayHatchScreenVideo();
    void VideoWatched(const std::string& videoId);
    void CreatureIconPress(CreatureType type);
    void WatchCreatureEggVideo();
    void ToggleInventory();
    bool FindBlock(BlockCategory category);
    static BlockCategory FindNextCategory(BlockCategory category);
    int NumberBlocksInCategory(BlockCategory category) const;
    void GetBlockRender(GameObject* butt, int blockID);
    void GetCreatureRender(CreatureType type, Transform* sideIcon, GameObject* butt);
    void NoVideosAvailable(const std::string& meh);

    // Every entry unlocked in the store; every dragon kind unlocked in the store.
    bool EveryBlockUnlocked() const;
    static bool EveryCreatureUnlocked();

    // The grant of a watched video with the asking screens as they were at the request.
    void VideoWatched(const std::string& videoId, bool fromRewardScreen, bool fromHatchScreen);

private:
    void BlockVideoWatched(bool fromRewardScreen);
    // Whether a later count of `category` can still unlock a locked entry of it.
    bool CanStillUnlock(BlockCategory category) const;
    void RequestBlockVideo();
    void PaintBlockButton(BlockObj* entry);
};

}  // namespace ew
