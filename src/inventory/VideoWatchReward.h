// The reward screen after a block video: a banner, then the unlocked blocks one by one with a
// bounce, then either the way back or (once in a row) an offer of one more video for more blocks.
// A tap during the animation shows its end at once; the next tap closes the screen.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace ew {

class BlockObj;
class Camera;
class GameObject;
class InventoryController;
class ScaleBounce;
struct Template;

class VideoWatchReward : public Component {
public:
    GameObject* rewardScreen = nullptr;
    InventoryController* inventoryController = nullptr;
    GameObject* directionalLight = nullptr;
    GameObject* worldSpaceCanvas = nullptr;
    GameObject* screenSpaceCanvas = nullptr;
    GameObject* playerControls = nullptr;
    GameObject* blockHolder = nullptr;  // has a grid layout
    Camera* renderCamera = nullptr;
    const Template* blockButtonTemplate = nullptr;
    ScaleBounce* unlockMoreBlocksButton = nullptr;
    ScaleBounce* congratulations = nullptr;
    ScaleBounce* blockText = nullptr;
    GameObject* continueText = nullptr;
    GameObject* continueButton = nullptr;
    GameObject* darkPanel = nullptr;
    std::vector<GameObject*> blockButtons;
    std::vector<BlockObj*> blockObjs;
    bool firstClick = true;
    bool unlockButtonEnabled = true;
    bool secondVideo = false;
    bool videoFromRewardScreen = false;

    void Start() override;
    void OnEnable() override;

    void ShowRewardScreen(const std::vector<BlockObj*>& blocks, bool fromRewardScreen);
    void UnlockMoreBlocks();
    void CloseRewardScreen();
    void Reset();

private:
    Routine Bounce();
    Routine DimWhileTheVideoRuns();
    // Skips the showing's animation to its last picture.
    void ShowFinalState();
    void ShowLayers(bool shown);

    RoutineId bounceRoutine_ = 0;
    bool showingStarted_ = false;  // a ShowRewardScreen has run: Start must not undo its state
};

}  // namespace ew
