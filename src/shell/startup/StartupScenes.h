// The start screen's play button and the "Loading" scene's loader: the game scene is loaded in the
// background from the moment the start screen opens, so that pressing play usually switches at
// once; pressed early, play goes through the small "Loading" scene.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace ew {
struct AsyncOperation;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace ew

inline constexpr const char* kGameSceneName = "Game Scene";
inline constexpr const char* kLoadingSceneName = "Loading";

class PlayButton : public ew::Component {
public:
    bool menu = true;

    void Click() { menu = false; }
    void ShowSetting();
    void Contact();

    void Start() override;

    const std::shared_ptr<ew::AsyncOperation>& operation() const { return op_; }

private:
    ew::Routine LoadGame();
    std::shared_ptr<ew::AsyncOperation> op_;
};

class MainGameLoader : public ew::Component {
public:
    ew::ui::Image* fillBar = nullptr;
    ew::ui::Text* progressText = nullptr;
    float startProgress = -1;

    void Start() override;

private:
    ew::Routine LoadGame();
};
