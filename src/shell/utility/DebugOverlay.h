// The F3 overlay at the top left of the game screen: how the game runs and where the player is,
// for a player reporting a problem and for the developer. The first line is the frame rate and
// the frame time (the average and the longest over the last half second of real time, so a
// paused game still shows how it draws); the lines after it come from the game (position,
// facing, chunk, loaded chunks, the block looked at), which wires `details`. F3 shows and hides
// it, also while a panel holds the game's input; the log console is the next key, F4.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class Text;
}

class DebugOverlay : public Component {
public:
    GameObject* panel = nullptr;
    ui::Text* text = nullptr;
    std::function<std::vector<std::string>()> details;
    float refreshSeconds = 0.5f;

    // The frame figures of the last finished stretch.
    float framesPerSecond() const { return fps_; }
    float averageMilliseconds() const { return averageMs_; }
    float longestMilliseconds() const { return longestMs_; }
    // What the overlay shows now, one line each.
    std::vector<std::string> Lines() const;

    void Update() override;

private:
    int frames_ = 0;
    double elapsed_ = 0;
    float longest_ = 0;
    float fps_ = 0, averageMs_ = 0, longestMs_ = 0;
};

// Builds the hidden overlay under `canvas`.
DebugOverlay* BuildDebugOverlay(Scene& scene, GameObject* canvas);

}  // namespace ew
