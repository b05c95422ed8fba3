/*
 * Builds the buttons of the block and dragon menu, routes clicks and keys to the quick bar, and
 * turns finished videos into unlocks. Start builds the buttons and then derives the "everything
 * unlocked" flags; after that, clicks either use an unlocked entry or open a dialog that can lead
 * to a video request. A request captures the category or asking screen, and its callback returns
 * through VideoWatched, which either grants blocks or starts the egg hatching. blockCategory and
 * nextVideoCategory form a cursor shared by PlayVideo, FindBlock, GetBlockRender and the grant.
 * Update handles input and clears the two "asked from" flags at the end of each frame.
 */
#include "inventory/InventoryController.h"

#include <algorithm>

#include "blocks/BlockUIItem.h"
#include "creatures/CreatureManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "inventory/InventoryWidgets.h"
#include "inventory/VideoWatchReward.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerController.h"
#include "rewards/ADManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/GameConstants.h"

namespace ew {

using rewards::ADManager;
using rewards::ADName;

namespace {

// Tints that carry the lock state: white for unlocked, half-transparent for a locked block, black
// for a locked dragon, which leaves only its silhouette.
const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kHalf{1, 1, 1, 0.5f};
const Vector4 kBlack{0, 0, 0, 1};

// Kinds that need no video; SetupInventory records them as unlocked while it builds their buttons.
bool IsFree(BlockObj::BlockType t) {
    using T = BlockObj::BlockType;
    return t == T::GrassBlock || t == T::Sand || t == T::Gravel || t == T::GravelGrass;
}

ui::RawImage* PictureOf(GameObject* button) {
    return button ? button->GetComponentInChildren<ui::RawImage>(true) : nullptr;
}

void ClearText(GameObject* button) {
    if (!button) return;
    if (auto* text = button->GetComponentInChildren<ui::Text>(true)) text->text.clear();
}

// Does nothing for a null button or one without a picture, so callers can pass the result of a
// failed lookup straight in.
void SetColour(GameObject* button, const Vector4& colour) {
    if (ui::RawImage* raw = PictureOf(button)) raw->color = colour;
}

InventoryVideoIcon* BadgeOf(GameObject* button) {
    return button ? button->GetComponentInChildren<InventoryVideoIcon>(true) : nullptr;
}

// Shows a camera for the pictures made while it lives, and hides it again.
struct CameraOn {
    explicit CameraOn(Camera* camera) : object(camera ? camera->gameObject() : nullptr) {
        if (object) object->SetActive(true);
    }
    // Switches the camera object off whatever its state was before, so a second CameraOn for the
    // same camera inside the scope of the first would end the first one's work early.
    ~CameraOn() {
        if (object) object->SetActive(false);
    }
    // A copy would hide the camera when it is destroyed, while the original still needs it.
    CameraOn(const CameraOn&) = delete;
    CameraOn& operator=(const CameraOn&) = delete;
    GameObject* object;
};

}  // namespace

// The menu's pictures, kept by the running game beyond its scene: the menu of a game scene loaded
// again (after a visit to the start screen) shows them without drawing them anew. A picture is a
// texture of the renderer, which lives as long as the engine's window.
struct MenuPictures {
    std::map<BlockObj::BlockType, std::shared_ptr<RenderTexture>> blocks;
    std::map<Creature::CreatureType, std::shared_ptr<RenderTexture>> dragons;
};

InventoryController* InventoryController::Instance() { return Services::Current().Find<InventoryController>(); }

void InventoryController::Awake() { Services::Of(*this).Provide(this); }

void InventoryController::OnDestroy() { Services::Of(*this).Withdraw(this); }

void InventoryController::Start() {
    Serialization::SetVideosWatched(Serialization::GetVideosWatched(BlockCategory::None), BlockCategory::None);
    // Must run before the two flags are computed: it removes null entries, which
    // EveryBlockUnlocked would dereference, and it records the free kinds as unlocked.
    SetupInventory();
    // from the store, not false: the popup must know at once when nothing is left to give
    allBlocksUnlocked = EveryBlockUnlocked();
    allDragonsUnlocked = EveryCreatureUnlocked();
    Serialization::SavePrefs();
}

void InventoryController::SortBlockObjs() {
    // Stable, so entries with the same videosToUnlock keep their catalogue order. That order
    // decides which four are unlocked when more than four share a count, and which blocks fill the
    // quick bar at the start.
    std::stable_sort(blockObjs.begin(), blockObjs.end(),
                     [](const BlockObj* a, const BlockObj* b) { return a->videosToUnlock < b->videosToUnlock; });
    blockObjsList = blockObjs;
}

void InventoryController::SetupInventory() {
    rated = Serialization::GetBool(Serialization::keys::Rated, false);
    // Has to come before the sort, whose comparison dereferences both entries; the later loops
    // rely on it too.
    std::erase(blockObjs, nullptr);
    SortBlockObjs();
    ponyButtons.clear();
    blockButtons.clear();
    Scene& s = scene();
    MenuPictures& pictures = Services::Of(*this).Get<MenuPictures>();
    {
        // The block camera is on for this scope only and goes off before the dragon pictures start
        // with their own camera.
        CameraOn on(renderCam);
        for (BlockObj* entry : blockObjs) {
            Transform* holder = nullptr;
            switch (entry->category) {
                case BlockCategory::Basic: holder = basicBlockButtonHolder; break;
                case BlockCategory::Special: holder = specialBlockButtonHolder; break;
                case BlockCategory::Flower: holder = flowerBlockButtonHolder; break;
                case BlockCategory::House: holder = houseBlockButtonHolder; break;
                case BlockCategory::None: break;
            }
            // an entry of no category gets no button: it would belong to no tab
            if (!holder || !blockButtonTemplate) continue;
            GameObject* copy = s.Instantiate(blockButtonTemplate, Vector3(0), math::Identity(), holder->gameObject());
            // named apart from the catalogue entry of the same kind, which is not an interface object
            copy->name = std::string("Block ") + EnumName(entry->type);
            ClearText(copy);
            ui::RawImage* raw = PictureOf(copy);
            if (!entry->CheckIfUnlocked() && raw) raw->color = kHalf;
            auto* button = copy->GetComponent<ui::Button>();
            if (raw) {
                // A reference into the shared cache, empty the first time a kind is seen. A kept
                // picture is given to the entry before CreateMenuIcon runs, and whatever the entry
                // holds afterwards is stored for the next scene.
                std::shared_ptr<RenderTexture>& kept = pictures.blocks[entry->type];
                if (kept && !entry->rt) entry->rt = kept;
                entry->CreateMenuIcon(renderCam, raw);
                if (entry->rt) kept = entry->rt;
                if (button) button->SetTargetGraphic(raw);
            }
            if (button) {
                // The listeners hold handles instead of raw pointers, so a click that arrives
                // after the menu or badge is gone finds null and does nothing.
                Handle<InventoryController> self = handle<InventoryController>();
                InventoryVideoIcon* badge = BadgeOf(copy);
                Handle<InventoryVideoIcon> badgeHandle = badge ? badge->handle<InventoryVideoIcon>() : Handle<InventoryVideoIcon>();
                // selectedPos is read at the click, not now, so the block goes into whichever slot
                // is selected at that moment.
                button->onClick.AddListener([self, entry] {
                    if (InventoryController* menu = self.Get()) menu->SetSelectionButton(entry, nullptr, menu->selectedPos);
                });
                button->onClick.AddListener([badgeHandle] {
                    if (InventoryVideoIcon* b = badgeHandle.Get()) b->HideNewIcon();
                });
            }
            blockButtons[entry->type] = copy;
            // The tint above was chosen before this write, so the check that follows is what turns
            // a newly granted free kind white and removes its video badge.
            if (IsFree(entry->type)) Serialization::SetBlockUnlocked(*entry, true);
            if (entry->CheckIfUnlocked()) {
                if (InventoryVideoIcon* badge = BadgeOf(copy)) badge->HideVideoIcon();
                if (raw) raw->color = kWhite;
            }
        }
    }
    {
        CameraOn on(ponyRenderCam);
        // Relies on the dragon kinds being numbered from 0 to kCreatureTypeCount - 1 without gaps,
        // as EveryCreatureUnlocked does.
        for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
            const auto kind = static_cast<CreatureType>(i);
            if (!ponyButtonTemplate || !ponyBlockButtonHolder) break;
            GameObject* copy =
                s.Instantiate(ponyButtonTemplate, Vector3(0), math::Identity(), ponyBlockButtonHolder->gameObject());
            copy->name = std::string("Dragon ") + EnumName(kind);
            ClearText(copy);
            ui::RawImage* raw = PictureOf(copy);
            if (raw) raw->color = Serialization::GetCreatureUnlocked(kind) ? kWhite : kBlack;
            auto* button = copy->GetComponent<ui::Button>();
            if (button) {
                Handle<InventoryController> self = handle<InventoryController>();
                InventoryVideoIcon* badge = BadgeOf(copy);
                Handle<InventoryVideoIcon> badgeHandle = badge ? badge->handle<InventoryVideoIcon>() : Handle<InventoryVideoIcon>();
                button->onClick.AddListener([self, kind] {
                    if (InventoryController* menu = self.Get()) menu->CreatureIconPress(kind);
                });
                button->onClick.AddListener([badgeHandle] {
                    if (InventoryVideoIcon* b = badgeHandle.Get()) b->HideNewIcon();
                });
            }
            if (raw && creatureManager) {
                std::shared_ptr<RenderTexture>& kept = pictures.dragons[kind];
                // Pictures are reused and kept only while a renderer is active; without one,
                // CreateMenuIcon is called for the kind every time and the cache stays as it was.
                if (kept && Renderer::Active()) {
                    raw->texture = kept;
                } else {
                    creatureManager->CreateMenuIcon(ponyRenderCam, raw, Creature(kind));
                    // The manager has one rt for all kinds, so it is taken here, before the next
                    // turn of the loop asks for another picture.
                    if (Renderer::Active()) kept = creatureManager->rt;
                }
                if (button) button->SetTargetGraphic(raw);
            }
            ponyButtons[kind] = copy;
        }
    }
    // Runs downwards because SetSelectionButton also selects the slot it fills, so slot 0 ends up
    // selected. With two entries the start is min(3, 1) = 1 and slots 1 and 0 are filled; with no
    // entries it is -1 and the loop does not run.
    for (int i = std::min<int>(3, static_cast<int>(blockObjs.size()) - 1); i >= 0; --i) {
        if (static_cast<std::size_t>(i) < selectionButtons.size()) SetSelectionButton(blockObjs[static_cast<std::size_t>(i)], nullptr, i);
    }
}

// An unlocked block is put into slot pos and becomes the held block. A locked one leaves the quick
// bar alone and offers a video for its category instead.
void InventoryController::SetSelectionButton(BlockObj* blockObj, ui::RawImage* /*raw*/, int pos) {
    if (!blockObj) return;
    if (blockObj->CheckIfUnlocked()) {
        if (auto* badge = blockObj->GetComponent<InventoryVideoIcon>()) badge->HideNewIcon();
        if (pos >= 0 && static_cast<std::size_t>(pos) < selectionButtons.size() && selectionButtons[static_cast<std::size_t>(pos)]) {
            selectionButtons[static_cast<std::size_t>(pos)]->SetBlock(blockObj);
            SelectBlockPress(pos);
        }
        return;
    }
    // Taken as a name by value because PlayVideo expects one and the answer to the dialog may come
    // later; ParseBlockCategory turns it back into the category.
    const std::string category = EnumName(blockObj->category);
    Handle<InventoryController> self = handle<InventoryController>();
    MoxMessageBox::Show("观看视频", "你想观看视频免费解锁方块嘛?", MoxMsgBoxType::ADVERT,
                        [self, category](MoxMsgBoxResponse response) {
                            if (response != MoxMsgBoxResponse::ADVERT) return;
                            if (InventoryController* menu = self.Get()) menu->PlayVideo(category);
                        });
}

// An index out of range or an empty slot is ignored, leaving both the held block and selectedPos
// unchanged. Key presses and the wheel depend on this, as they do not check the slot themselves.
void InventoryController::SelectBlockPress(int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= selectionButtons.size() || !selectionButtons[static_cast<std::size_t>(pos)])
        return;
    if (PlayerController* player = PlayerController::PlayerCont())
        player->SetEquippedBlock(selectionButtons[static_cast<std::size_t>(pos)]->CurrentBlock);
    selectedPos = pos;
}

void InventoryController::PlaceCreature(CreatureType type) {
    if (creatureManager && playerTransform) creatureManager->PlaceCreature(*playerTransform, type);
}

// For a newly hatched kind this lights the button, saves, refreshes the flag and then places the
// dragon beside the player. For a locked kind it only blackens the picture. A kind without a
// button is still saved and placed.
void InventoryController::SetCreatureButton(CreatureType type, bool unlocked) {
    auto it = ponyButtons.find(type);
    GameObject* button = it == ponyButtons.end() ? nullptr : it->second;
    if (!unlocked) {
        SetColour(button, kBlack);
        return;
    }
    SetColour(button, kWhite);
    if (InventoryVideoIcon* badge = BadgeOf(button)) badge->ShowNewIcon();
    // the hatched kind is on disk before anything else happens
    Serialization::SavePrefs();
    allDragonsUnlocked = EveryCreatureUnlocked();
    PlaceCreature(type);
}

// Reads videoFromHatchScreen to tell the egg controller where the request came from, so the field
// must be right before the call. Nothing in this class switches the hidden layers and the light on
// again.
void InventoryController::ShowCreatureEgg() {
    if (directionalLight) directionalLight->SetActive(false);
    if (eggController) eggController->StartHatching(videoFromHatchScreen);
    for (GameObject* layer : {screenSpaceCanvas, worldSpaceCanvas, playerControls}) {
        if (layer) layer->SetActive(false);
    }
}

void InventoryController::PlayRewardScreenVideo(const std::string& category) {
    // The flag lasts only until the end of the next Update, which is enough because
    // RequestBlockVideo copies it during the call below.
    videoFromRewardScreen = true;
    PlayVideo(category);
}

void InventoryController::PlayHatchScreenVideo() {
    videoFromHatchScreen = true;
    WatchCreatureEggVideo();
}

// Picks the category and moves the cursor before looking for a locked block. A named category
// wins: "Flower" sets blockCategory to Flower and nextVideoCategory to House. With "None" or an
// unknown name the cursor decides: from Basic with Flower next, it takes Flower and makes House
// the next.
void InventoryController::PlayVideo(const std::string& category) {
    const std::optional<BlockCategory> asked = ParseBlockCategory(category);
    BlockCategory c = BlockCategory::None;
    if (asked && *asked != BlockCategory::None) {
        c = *asked;
        blockCategory = c;
        nextVideoCategory = FindNextCategory(c);
    } else if (blockCategory == BlockCategory::None) {
        blockCategory = BlockCategory::Basic;
        nextVideoCategory = BlockCategory::Flower;
    } else {
        c = nextVideoCategory;
        blockCategory = c;
        nextVideoCategory = FindNextCategory(c);
    }
    if (allBlocksUnlocked) {
        MoxMessageBox::Show("方块", "你已经解锁全部方块!", MoxMsgBoxType::OK);
    } else if (FindBlock(c)) {
        RequestBlockVideo();
    } else if (c != BlockCategory::None) {
        MoxMessageBox::Show("方块", "你已经解锁全部方块.", MoxMsgBoxType::OK);
    } else {
        bool found = false;
        for (int i = 0; i < 3 && !found; ++i) found = FindBlock(BlockCategory::None);
        if (found) {
            blockCategory = BlockCategory::None;
            nextVideoCategory = BlockCategory::None;
        } else {
            allBlocksUnlocked = true;
            MoxMessageBox::Show("方块", "你已经解锁全部方块!", MoxMsgBoxType::OK);
        }
    }
    // Recomputed from the store on every path, so the flag does not drift from what is saved.
    allBlocksUnlocked = EveryBlockUnlocked();
}

void InventoryController::RequestBlockVideo() {
    // what the video counts toward and which screen asked, as they are now: the host reports the
    // video in a later frame, after both may have changed
    const bool fromReward = videoFromRewardScreen;
    const BlockCategory category = blockCategory;
    Handle<InventoryController> self = handle<InventoryController>();
    ADManager::ShowAD(ADName::BlockVideo, ADManager::OnceOnly([self, fromReward, category] {
                          InventoryController* menu = self.Get();
                          if (!menu) return;
                          // BlockVideoWatched reads the category from this field, which another
                          // request may have moved since, so the captured one is put back first.
                          menu->blockCategory = category;
                          menu->VideoWatched(GameConstants::VoxelVideoId, fromReward, false);
                      }));
}

// Uses the flags as they stand now. Update clears them every frame, so a report that arrives in a
// later frame needs the overload that takes them as arguments.
void InventoryController::VideoWatched(const std::string& videoId) {
    VideoWatched(videoId, videoFromRewardScreen, videoFromHatchScreen);
}

// Dispatches on the video's id; an id that is neither of the two is ignored.
void InventoryController::VideoWatched(const std::string& videoId, bool fromRewardScreen, bool fromHatchScreen) {
    if (videoId == GameConstants::EggVideoId) {
        if (eggController) eggController->StopAllRoutines();
        // ShowCreatureEgg takes the origin from the field, so the captured value is swapped in for
        // the call and the current one restored, keeping a newer request's flag intact.
        const bool before = videoFromHatchScreen;
        videoFromHatchScreen = fromHatchScreen;
        ShowCreatureEgg();
        videoFromHatchScreen = before;
    } else if (videoId == GameConstants::VoxelVideoId) {
        BlockVideoWatched(fromRewardScreen);
    }
}

// The comparison is strict because the grant needs the count to equal videosToUnlock, and the
// count only rises. At a count of 5, a locked entry that needs 8 can still be reached, while one
// that needs 5 has been passed.
bool InventoryController::CanStillUnlock(BlockCategory category) const {
    if (category == BlockCategory::None) return false;
    const int watched = Serialization::GetVideosWatched(category);
    return std::any_of(blockObjs.begin(), blockObjs.end(), [&](const BlockObj* e) {
        return e->category == category && e->videosToUnlock > watched && !e->CheckIfUnlocked();
    });
}

// Sets the video badge and tint from the current lock state; an entry without a button, such as
// one of no category, is skipped.
void InventoryController::PaintBlockButton(BlockObj* entry) {
    auto it = blockButtons.find(entry->type);
    if (it == blockButtons.end()) return;
    const bool unlocked = entry->CheckIfUnlocked();
    if (InventoryVideoIcon* badge = BadgeOf(it->second)) {
        if (badge->icon) badge->icon->SetActive(!unlocked);
    }
    SetColour(it->second, unlocked ? kWhite : kHalf);
}

// Counts one video and, if that unlocks nothing, keeps raising the stored count until something
// does. With a count of 2 and the next locked entry at 5, the passes store 3, 4 and 5, and the
// third unlocks it. So one video gives at least one block for as long as the category has one
// within reach.
void InventoryController::BlockVideoWatched(bool fromRewardScreen) {
    const BlockCategory category = blockCategory;
    if (category == BlockCategory::None) {
        Log::Warning("a block video finished with no category to count toward; nothing was unlocked");
        return;
    }
    std::vector<BlockObj*> unlockedNow;
    for (;;) {
        Serialization::SetVideosWatched(Serialization::GetVideosWatched(category) + 1, category);
        int newUnlocks = 0;
        for (BlockObj* entry : blockObjs) {
            const int w = Serialization::GetVideosWatched(entry->category);
            // Entries whose count has not been reached keep their look. Those of other categories
            // that have reached theirs are only repainted below.
            if (w < entry->videosToUnlock) continue;
            // At most four entries per pass, in sorted order. If five share the reached count, the
            // first four are unlocked and the fifth stays locked.
            if (newUnlocks < 4 && entry->category == category && w == entry->videosToUnlock && !entry->CheckIfUnlocked()) {
                auto it = blockButtons.find(entry->type);
                if (it != blockButtons.end()) {
                    if (InventoryVideoIcon* badge = BadgeOf(it->second)) badge->ShowNewIcon();
                }
                unlockedNow.push_back(entry);
                Serialization::SetBlockUnlocked(*entry, true);
                ++newUnlocks;
            }
            // Comes after the unlock, so a newly granted entry is painted as unlocked.
            PaintBlockButton(entry);
        }
        // CanStillUnlock ends the loop when no higher count can help; without it the count would
        // rise for ever once the category is used up.
        if (!unlockedNow.empty() || !CanStillUnlock(category)) break;
    }
    // what the video granted is on disk before anything else happens
    Serialization::SavePrefs();
    allBlocksUnlocked = EveryBlockUnlocked();
    if (unlockedNow.empty() || !videoWatchReward) return;
    videoWatchReward->gameObject()->SetActive(true);
    videoWatchReward->StopAllRoutines();
    videoWatchReward->ShowRewardScreen(unlockedNow, fromRewardScreen);
}

// The pressed kind matters only when it is already unlocked and can be placed. For a locked one
// the video request does not carry the kind, so the press does not choose which dragon comes out
// of the egg.
void InventoryController::CreatureIconPress(CreatureType type) {
    Handle<InventoryController> self = handle<InventoryController>();
    if (Serialization::GetCreatureUnlocked(type)) {
        MoxMessageBox::Show("召唤飞龙", "你想要召唤飞龙立马到身边嘛?", MoxMsgBoxType::YES_NO,
                            [self, type](MoxMsgBoxResponse response) {
                                if (response != MoxMsgBoxResponse::YES) return;
                                if (InventoryController* menu = self.Get()) menu->PlaceCreature(type);
                            });
        return;
    }
    MoxMessageBox::Show("观看视频", "你想要观看视频解锁一条飞龙嘛?", MoxMsgBoxType::ADVERT,
                        [self](MoxMsgBoxResponse response) {
                            if (response != MoxMsgBoxResponse::ADVERT) return;
                            if (InventoryController* menu = self.Get()) menu->WatchCreatureEggVideo();
                        });
}

void InventoryController::WatchCreatureEggVideo() {
    if (eggController && !eggController->availableCreatureTypes.empty()) {
        // Copied now because Update clears the field before a host that reports in a later frame
        // calls back.
        const bool fromHatch = videoFromHatchScreen;
        Handle<InventoryController> self = handle<InventoryController>();
        ADManager::ShowAD(ADName::DragonVideo, ADManager::OnceOnly([self, fromHatch] {
                              if (InventoryController* menu = self.Get())
                                  menu->VideoWatched(GameConstants::EggVideoId, false, fromHatch);
                          }));
        return;
    }
    MoxMessageBox::Show("恭喜!", "你已经解锁全部飞龙了!", MoxMsgBoxType::OK);
    allDragonsUnlocked = true;
}

// The ad is requested only when opening. The player's interaction object is on exactly when the
// panel is off, and either direction clears the news mark.
void InventoryController::ToggleInventory() {
    if (!InventoryPanel) return;
    const bool opening = !InventoryPanel->activeSelf();
    if (opening) ADManager::ShowAD(ADName::BagAD, nullptr);
    InventoryPanel->SetActive(opening);
    if (playerInteraction) playerInteraction->SetActive(!opening);
    if (exclamationMark) exclamationMark->SetActive(false);
}

// For a real category this is a plain query. For None, a miss also advances the cursor: from Basic
// with Flower next it becomes Flower with House next. Callers must expect blockCategory to change.
bool InventoryController::FindBlock(BlockCategory category) {
    for (const BlockObj* entry : blockObjs) {
        if (entry->category == category && !entry->CheckIfUnlocked()) return true;
    }
    if (category == BlockCategory::None) {
        if (blockCategory == BlockCategory::None) {
            blockCategory = BlockCategory::Basic;
            nextVideoCategory = BlockCategory::Flower;
        } else {
            blockCategory = nextVideoCategory;
            nextVideoCategory = FindNextCategory(blockCategory);
        }
    }
    return false;
}

// The cycle is Basic, Flower, House, Special and back to Basic, so repeated steps visit all four
// tabs. None maps to itself and never enters the cycle.
InventoryController::BlockCategory InventoryController::FindNextCategory(BlockCategory category) {
    switch (category) {
        case BlockCategory::Basic: return BlockCategory::Flower;
        case BlockCategory::Special: return BlockCategory::Basic;
        case BlockCategory::Flower: return BlockCategory::House;
        case BlockCategory::House: return BlockCategory::Special;
        case BlockCategory::None: break;
    }
    return category;
}

int InventoryController::NumberBlocksInCategory(BlockCategory category) const {
    if (category == BlockCategory::None) return 0;
    return static_cast<int>(std::count_if(blockObjs.begin(), blockObjs.end(),
                                          [category](const BlockObj* e) { return e->category == category; }));
}

// blockID is an index into blockObjs after sorting, so it is not stable across changes to the
// catalogue; an index out of range draws nothing.
void InventoryController::GetBlockRender(GameObject* butt, int blockID) {
    CameraOn on(renderCam);
    // Happens before blockID is checked, so even a call that draws nothing seeds the cursor. With
    // Basic as the next category, a later PlayVideo without a name asks for Basic first.
    if (blockCategory == BlockCategory::None) {
        blockCategory = BlockCategory::Basic;
        nextVideoCategory = BlockCategory::Basic;
    }
    if (blockID == -1 || !butt || blockID < 0 || static_cast<std::size_t>(blockID) >= blockObjs.size()) return;
    ui::RawImage* raw = PictureOf(butt);
    if (!raw) return;
    blockObjs[static_cast<std::size_t>(blockID)]->CreateMenuIcon(renderCam, raw);
    if (auto* button = butt->GetComponentInChildren<ui::Button>(true)) button->SetTargetGraphic(raw);
}

void InventoryController::GetCreatureRender(CreatureType type, Transform* sideIcon, GameObject* butt) {
    if (!butt) return;
    CameraOn on(ponyRenderCam);
    // A caller may pass the button's own transform as sideIcon; the test keeps the button from
    // being made its own parent.
    if (sideIcon && &butt->transform() != sideIcon) butt->transform().SetParent(sideIcon, false);
    ui::RawImage* raw = PictureOf(butt);
    if (!raw || !creatureManager) return;
    creatureManager->CreateMenuIcon(ponyRenderCam, raw, Creature(type));
    if (auto* button = butt->GetComponentInChildren<ui::Button>(true)) button->SetTargetGraphic(raw);
}

void InventoryController::NoVideosAvailable(const std::string& /*meh*/) {
    MoxMessageBox::Show("Video Ads", "No Videos available, please try again later", MoxMsgBoxType::OK);
}

// True for an empty catalogue, since all_of over nothing holds. Entries missing from the store
// count as locked through the false default.
bool InventoryController::EveryBlockUnlocked() const {
    return std::all_of(blockObjs.begin(), blockObjs.end(), [](const BlockObj* e) {
        return Serialization::GetBlockUnlocked(*e, false);
    });
}

bool InventoryController::EveryCreatureUnlocked() {
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        if (!Serialization::GetCreatureUnlocked(static_cast<Creature::CreatureType>(i))) return false;
    }
    return true;
}

void InventoryController::Update() {
    const float dt = Engine::Current() ? Engine::Current()->deltaTime() : 0.0f;
    timeSinceNews += dt;
    // The timer keeps running while the panel is open but is not reset, so an overdue mark appears
    // soon after the panel is closed.
    if (timeSinceNews >= GameConstants::TimeBetweenNews && InventoryPanel && !InventoryPanel->activeSelf()) {
        timeSinceNews = 0;
        if (exclamationMark) exclamationMark->SetActive(true);
    }
    if (Input::GetButtonDown("Inventory")) ToggleInventory();
    const bool headset = headsetOn && headsetOn();
    // Escape only closes the panel, never opens it, and is ignored in headset mode and in the
    // tutorial.
    if (Input::GetKeyDown("escape") && !headset && !isTutorial && InventoryPanel && InventoryPanel->activeSelf())
        ToggleInventory();
    // the quick bar from the keyboard: 1 to 4 pick a slot, the wheel steps through them
    const int slots = static_cast<int>(selectionButtons.size());
    // Slot changes wait while a dialog is showing, and the modulo below needs at least one slot.
    if (slots > 0 && !MoxMessageBox::IsShowingDialog()) {
        static constexpr const char* kNumberKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < slots && i < 9; ++i) {
            if (Input::GetKeyDown(kNumberKeys[i])) SelectBlockPress(i);
        }
        const bool menuOpen = InventoryPanel && InventoryPanel->activeSelf();
        const float wheel = menuOpen ? 0.0f : Input::mouseScrollDelta();
        // Wheel up goes to the previous slot, down to the next, wrapping at both ends. Adding
        // slots corrects the negative remainder: with four slots, up from 0 gives -1 % 4 = -1,
        // then 3; down from 3 gives 4 % 4 = 0.
        if (wheel != 0) SelectBlockPress(((selectedPos + (wheel > 0 ? -1 : 1)) % slots + slots) % slots);
    }
    // Cleared each frame so that a request made elsewhere does not inherit the origin of an
    // earlier one.
    videoFromRewardScreen = false;
    videoFromHatchScreen = false;
}

}  // namespace ew
