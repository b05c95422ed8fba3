// The in-game loading overlay: a panel with an animated caption ("建造世界中" and up to three
// dots) and playful sub-captions, none repeated during one load. Chunk streaming asks it to hide
// from its first frame on; the panel goes one second after the first request.
//
// Showing and Instance belong to the running game (its engine's services), as the game expects
// of statics: Showing starts true and only a new world (ResetStatics, called when a world scene
// is built) sets it back to true.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ew {

class Loading : public Component {
public:
    static constexpr const char* kCaption = "建造世界中";
    static const std::vector<std::string>& DefaultSubCaptions();
    // The caption without dots in the player's language (the captions are shown through Tr).
    static std::string Caption();

    Handle<ui::Text> LoadingText;
    Handle<ui::Text> LoadingSubText;
    float timeBetweenLoadingTextUpdate = 0.6f;
    float timeSinceLoadingTextUpdate = 0;
    int loadingCycleCount = 0;
    Handle<GameObject> loadingPanel;
    std::vector<std::string> loadingSubTextStrings = DefaultSubCaptions();

    static bool& Showing();
    static Handle<Loading>& Instance();

    static void Hide();
    static void ResetStatics();

    void Start() override;
    void Update() override;

private:
    Routine HidePanelAfterDelay();
    void SetSubCaption(const std::string& text);
};

}  // namespace ew
