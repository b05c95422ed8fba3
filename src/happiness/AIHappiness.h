// The happiness meter: a fill bar and one face picture out of several, saddest first. The world
// meter floats above the companion the player targets and faces the camera; the chat meter sits
// in the chat screen. The game manager tells both meters every frame which companion to show.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class GameObject;
class MoxAIController;
namespace ui {
class Image;
}

class AIHappiness : public Component {
public:
    Handle<ui::Image> fillBar;
    std::vector<Handle<GameObject>> emojiFaces;  // saddest to happiest; exactly one is shown
    Handle<GameObject> happinessMeter;
    bool goAboveCharacter = true;  // floats above the companion (world) or stays put (chat screen)
    Handle<MoxAIController> aiController;

    void SetPony(MoxAIController* controller);
    void SetHappiness(float happiness);
    void OnUpdate(float deltaTime);

    // The face shown for a happiness out of `faces` pictures: trunc((h + 0.1) × (faces − 1)),
    // kept inside the pictures for any h (above 1, below 0, not a number); −1 with no pictures.
    static int FaceIndex(float happiness, int faces);
    static constexpr float kHeightAbove = 2;
};

}  // namespace ew
