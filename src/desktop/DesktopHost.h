// The host application of the desktop game, standing in for the phone application's activity.
//
// - A rewarded placement (one of `rewardedPlacements`, which the game passes at set-up) shows a
//   short full-screen reward panel, "视频广告" with a countdown (`videoSeconds`, 2 by default: a
//   desktop has no advert to play, so the player is not kept waiting); once it has run out a
//   close button appears, and closing the panel posts the completion message (Video_CallBack to
//   "ADManager") back into the game, so the game's reward screen comes up after the panel is
//   gone. With `videoSkippable` (the default) a skip button, Escape or Enter end it
//   at once with the same completion: skipping grants what watching grants. Other placements
//   (interstitials) show nothing.
// - While the panel shows it holds the game's input (an InputCapture on it), as a phone's video
//   holds the touch screen: the game reads its buttons, axes, toggles and mouse look as idle, so
//   nothing the player presses meanwhile sends another placement, which would take the
//   completion away from the video's own reward. The panel's close button is interface, which
//   gets the pointer before the game's input, so it still works.
// - "SetEmail", "SetMoreGame" and "SetPolicy" answer the asking object with the configured
//   address, or "-1" when there is none (the game then hides the line or button).
// - "MoreGame" and "Policy" open the configured page in the player's browser.
// - "CleanPackageData" asks the game's own confirmation (`confirmErase`; without one nothing is
//   erased) and, at the next frame start, loads the start scene and then erases the game's
//   folders in the data folder and empties the preference store. The old scene goes first so
//   that whatever it saves while being torn down is erased too.
//
// The panel is built in the current engine's scene and survives scene changes; it runs on
// unscaled time, so a paused game does not stop the countdown. Make the host with make_shared:
// the panel's button and the confirmation reach it through a weak reference.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostApplication.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "rewards/HostVideos.h"

namespace ew {

class Engine;
namespace ui {
class Text;
class Image;
}  // namespace ui

struct DesktopHostSettings {
    std::set<std::string, std::less<>> rewardedPlacements;
    std::string rewardTarget = rewards::kVideoReportObject;
    std::string rewardMethod = rewards::kVideoReportMethod;
    float videoSeconds = 2;
    bool videoSkippable = true;
    std::string email = "-1";  // the answer to "SetEmail"
    std::string moreGamesUrl;  // empty: no page, the answer is "-1"
    std::string policyUrl;
    // Where the game goes after its data was erased (a registered scene name).
    std::string startSceneName;
    // Folders of the game inside the data folder that an erase removes (plain names only).
    std::vector<std::string> dataFolders;
    int videoSortingOrder = 1000;  // the panel's canvas lies above every game canvas
};

class DesktopHost : public HostApplication, public std::enable_shared_from_this<DesktopHost> {
public:
    using Answer = std::function<void(bool yes)>;

    explicit DesktopHost(DesktopHostSettings settings = {});
    ~DesktopHost() override;

    DesktopHostSettings settings;
    // Asks the player whether to erase the game's data and calls the answer.
    std::function<void(Answer)> confirmErase;
    // Opens a page; by default the system's browser (OpenUrl).
    std::function<bool(const std::string&)> openUrl;

    void Call(std::string_view method) override;
    void Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3) override;
    void Tick(float unscaledDeltaTime) override;

    bool videoShowing() const;
    float videoTimeLeft() const { return timeLeft_; }
    GameObject* videoPanel() const { return panel_.Get(); }
    // The close button: ends the video once the countdown has run out.
    void CloseVideo();
    // The skip button: ends the video now, with its completion, when skipping is allowed.
    void SkipVideo();
    bool erasePending() const { return erasePending_; }

private:
    void ShowVideo();
    void UpdateCountdown();
    void EraseData();

    Handle<GameObject> panel_;
    Handle<GameObject> countdown_;
    Handle<GameObject> closeButton_;
    Handle<GameObject> skipButton_;
    Handle<ui::Text> countdownText_;
    Handle<ui::Image> progress_;
    float timeLeft_ = 0;
    bool erasePending_ = false;
};

// Makes a DesktopHost the host of the bridge and tells the engine the machine's memory size.
std::shared_ptr<DesktopHost> InstallDesktopHost(Engine& engine, DesktopHostSettings settings);

}  // namespace ew
