// The actions of the creature panel that shows while the player looks at a companion near
// enough: ride it (when it is happy enough) and make it fully happy with a video. The panel's
// happiness meters and the chat belong to the chat and happiness screens, which are not part of
// this panel.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class CompanionTargeting;
class GameObject;
class MoxAIController;

class PonyMenu : public Component {
public:
    CompanionTargeting* gameManager = nullptr;
    Handle<GameObject> dismountButton;
    Handle<GameObject> fireButton;

    // Rides the target if its record allows it; shows the dismount button, and for a dragon the
    // fire button too.
    void MountPony();
    // Asks whether to watch the love video for the target, which stands still while asked.
    void LoveButton();
    // "Love": the creature asked about becomes fully happy. Other videos are not for this panel.
    void VideoWatched(const std::string& videoId);

private:
    Handle<MoxAIController> asked_;
};

}  // namespace ew
