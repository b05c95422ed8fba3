// The in-game loading overlay: a panel with an animated caption ("建造世界中" and up to three
// dots) and playful sub-captions, none repeated during one load. Chunk streaming asks it to hide
// from its first frame on; the panel goes one second after the first request.
//
// Showing and Instance are process-wide, as the game expects: Showing starts true and is never set
// back to true, so after the first game scene the caption no longer animates. ResetStatics gives
// tests (and a fresh run in the same process) the start-of-process state.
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

    Handle<ui::Text> LoadingText;
    Handle<ui::Text> LoadingSubText;
    float timeBetweenLoadingTextUpdate = 0.6f;
    float timeSinceLoadingTextUpdate = 0;
    int loadingCycleCount = 0;
    Handle<GameObject> loadingPanel;
    std::vector<std::string> loadingSubTextStrings = DefaultSubCaptions();

    static inline bool Showing = true;
    static inline Handle<Loading> Instance;

    static void Hide();
    static void ResetStatics();

    void Start() override;
    void Update() override;

private:
    Routine HidePanelAfterDelay();
    void SetSubCaption(const std::string& text);
};

}  // namespace ew
