// The desktop host: the rewarded-video panel, the service answers, pages and the data erase.
#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/DesktopPlatform.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

// A data-folder entry the erase may remove: one plain name, nothing that climbs or roots.
bool IsPlainName(const std::string& name) {
    // The erase joins the name to the data folder and removes everything below it: an empty name
    // or "." would mean the data folder itself, ".." its parent. Both kinds of slash are refused
    // on every platform, so "saves" passes and "saves/old" does not.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

GameObject* Box(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                Vector2 position = {0, 0}) {
    GameObject* go = ui::CreateUiObject(scene, name, parent);
    go->GetComponent<ui::RectTransform>()->Place(anchor, size, position);
    return go;
}

// The text fills its parent and is centred there, so the parent's size decides where it sits. The
// component is returned for the caller to colour or to change later.
ui::Text* Label(Scene& scene, const std::string& name, GameObject* parent, const std::string& text, int size) {
    GameObject* go = ui::CreateUiObject(scene, name, parent);
    go->GetComponent<ui::RectTransform>()->Stretch();
    auto* label = go->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->wrap = false;
    return label;
}

}  // namespace

// The opener is a replaceable function, which is why Call checks that it is set. The captions are
// registered here, before ShowVideo looks them up.
DesktopHost::DesktopHost(DesktopHostSettings s) : settings(std::move(s)), openUrl([](const std::string& u) { return OpenUrl(u); }) {
    texts::Register({{"跳过", "Skip"}, {"视频广告", "Video advert"}, {"关闭", "Close"}});
}

DesktopHost::~DesktopHost() = default;

// The handle also reads as empty when the panel was destroyed by something other than CloseVideo.
bool DesktopHost::videoShowing() const { return panel_.Get() != nullptr; }

// The configured placements are tested first, so a name listed there shows the video even if it
// matches one of the methods below.
void DesktopHost::Call(std::string_view method) {
    if (settings.rewardedPlacements.count(method)) {
        ShowVideo();
    } else if (method == "MoreGame" || method == "Policy") {
        const std::string& url = method == "MoreGame" ? settings.moreGamesUrl : settings.policyUrl;
        if (url.empty()) {
            Log::Info("Host: no page configured for " + std::string(method));
        } else if (openUrl) {
            openUrl(url);
        }
    } else if (method == "CleanPackageData") {
        if (!confirmErase) {
            Log::Warning("Host: CleanPackageData without a confirmation; nothing is erased");
            return;
        }
        // The answer can come long after this call, when the host may be gone, so the callback
        // holds it weakly. This works only for a host owned by a shared_ptr; otherwise the pointer
        // is empty and the answer does nothing.
        std::weak_ptr<DesktopHost> self = weak_from_this();
        confirmErase([self](bool yes) {
            // Just marks the wish. Tick does the erasing, so the scene change and the deletion
            // don't run inside the confirmation's own callback.
            if (auto host = self.lock(); host && yes) host->erasePending_ = true;
        });
    }
    // interstitial placements and anything else: nothing to show on a desktop
}

// The first two arguments name the receiver and its method for the answer. A setting left empty is
// answered with "-1", so the asker still hears back, while an unknown method gets no answer.
void DesktopHost::Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view) {
    std::string answer;
    if (method == "SetEmail") {
        answer = settings.email.empty() ? "-1" : settings.email;
    } else if (method == "SetMoreGame") {
        answer = settings.moreGamesUrl.empty() ? "-1" : settings.moreGamesUrl;
    } else if (method == "SetPolicy") {
        answer = settings.policyUrl.empty() ? "-1" : settings.policyUrl;
    } else {
        return;
    }
    HostBridge::Post(std::string(arg1), std::string(arg2), answer);
}

// Builds the whole panel at once, with both the countdown and the close button in it. From then on
// UpdateCountdown shows and hides them through the stored handles.
void DesktopHost::ShowVideo() {
    if (videoShowing()) return;  // one video at a time; the game follows the latest placement
    Engine* engine = Engine::Current();
    // Without an engine there is no panel, and so no reward either.
    if (!engine) return;
    Scene& scene = engine->scene();
    const ui::Style& st = ui::style();

    ui::Canvas* canvas = ui::CreateCanvas(scene, "Desktop Video");
    canvas->sortingOrder = settings.videoSortingOrder;
    GameObject* root = canvas->gameObject();
    // A scene change during the video must not take the panel away, or the reward would never be
    // posted.
    scene.DontDestroyOnLoad(root);
    // The buttons need an event system to be pressed. One is added only when none is current, and
    // as part of the root it goes away with the panel.
    if (!ui::EventSystem::current()) root->AddComponent<ui::EventSystem>();
    // from now until the panel is gone the game reads no input: a press under the video would
    // send another placement, and the completion would run that placement's callback instead
    root->AddComponent<InputCapture>();

    // the whole window dark, so nothing of the game can be pressed through it
    GameObject* backdrop = ui::CreateUiObject(scene, "Backdrop", root);
    backdrop->GetComponent<ui::RectTransform>()->Stretch();
    backdrop->AddComponent<ui::Image>()->color = {0.02f, 0.02f, 0.04f, 1};

    // the "video": a framed screen with the caption and a running progress bar
    GameObject* screen = Box(scene, "Screen", root, {0.5f, 0.5f}, {880, 495});
    auto* screenImage = screen->AddComponent<ui::Image>();
    screenImage->color = {0.09f, 0.13f, 0.22f, 1};
    screenImage->cornerRadius = st.rounding * 2;
    Label(scene, "Title", screen, texts::Tr("视频广告"), 72)->color = {1, 1, 1, 1};

    GameObject* track = Box(scene, "Progress Track", screen, {0.5f, 0}, {800, 12}, {0, 36});
    auto* trackImage = track->AddComponent<ui::Image>();
    trackImage->color = st.track;
    trackImage->cornerRadius = 6;
    GameObject* bar = ui::CreateUiObject(scene, "Progress", track);
    bar->GetComponent<ui::RectTransform>()->Stretch();
    auto* barImage = bar->AddComponent<ui::Image>();
    barImage->color = st.accent;
    barImage->type = ui::ImageType::Filled;
    barImage->fillMethod = ui::FillMethod::Horizontal;
    barImage->fillOrigin = 0;
    barImage->fillAmount = 0;

    // top right: the seconds left, then in the same place the close button
    GameObject* countdown = Box(scene, "Countdown", root, {1, 1}, {88, 88}, {-36, -36});
    auto* countdownImage = countdown->AddComponent<ui::Image>();
    countdownImage->color = st.track;
    countdownImage->cornerRadius = 44;
    ui::Text* seconds = Label(scene, "Seconds", countdown, "", 40);

    GameObject* close = Box(scene, "Close", root, {1, 1}, {160, 88}, {-36, -36});
    auto* closeButton = close->AddComponent<ui::Button>();
    Label(scene, "Label", close, texts::Tr("关闭"), st.fontSize + 4)->color = st.buttonText;
    // The buttons belong to the scene and may outlive the host, so their listeners hold it weakly.
    std::weak_ptr<DesktopHost> self = weak_from_this();
    closeButton->onClick.AddListener([self] {
        if (auto host = self.lock()) host->CloseVideo();
    });
    close->SetActive(false);

    // left of the countdown while it runs: skipping grants the same as watching to the end
    GameObject* skip = Box(scene, "Skip", root, {1, 1}, {160, 88}, {-140, -36});
    auto* skipButton = skip->AddComponent<ui::Button>();
    Label(scene, "Label", skip, texts::Tr("跳过"), st.fontSize + 4)->color = st.buttonText;
    skipButton->onClick.AddListener([self] {
        if (auto host = self.lock()) host->SkipVideo();
    });
    skip->SetActive(settings.videoSkippable);

    // The handles and the time must be set before UpdateCountdown, which works through them. With
    // videoSeconds at 0 or less that call shows the close button straight away.
    panel_ = root->handle();
    countdown_ = countdown->handle();
    closeButton_ = close->handle();
    skipButton_ = skip->handle();
    countdownText_ = seconds->handle<ui::Text>();
    progress_ = barImage->handle<ui::Image>();
    timeLeft_ = settings.videoSeconds;
    UpdateCountdown();
}

void DesktopHost::UpdateCountdown() {
    bool done = timeLeft_ <= 0;
    // Rounded up, so 4.2 seconds left reads 5 and the number reaches 0 only when the time is over.
    if (ui::Text* t = countdownText_.Get()) t->text = std::to_string(static_cast<int>(std::ceil(timeLeft_)));
    if (ui::Image* bar = progress_.Get()) {
        float total = settings.videoSeconds > 0 ? settings.videoSeconds : 1;
        bar->fillAmount = std::clamp(1 - timeLeft_ / total, 0.0f, 1.0f);
    }
    if (GameObject* c = countdown_.Get()) c->SetActive(!done);
    if (GameObject* c = closeButton_.Get()) c->SetActive(done);
    if (GameObject* c = skipButton_.Get()) c->SetActive(!done && settings.videoSkippable);
}

// The time is set to 0 first because CloseVideo refuses while any is left. The reward then takes
// the same path as after a full viewing.
void DesktopHost::SkipVideo() {
    if (!videoShowing() || !settings.videoSkippable) return;
    timeLeft_ = 0;
    CloseVideo();
}

// Each panel pays out once: the handle is cleared before the reward is posted, so a second press
// finds no panel, and whatever the reward sets off can already show another video.
void DesktopHost::CloseVideo() {
    GameObject* panel = panel_.Get();
    if (!panel || timeLeft_ > 0) return;
    panel->scene().Destroy(panel);
    panel_.Reset();
    HostBridge::Post(settings.rewardTarget, settings.rewardMethod, "");
}

// The order is keys, countdown, then a pending erase. The countdown runs down here alone, and a
// confirmed erase waits for this call, so the host needs it every frame.
void DesktopHost::Tick(float unscaledDeltaTime) {
    if (videoShowing()) {
        // the panel holds the game's input; its own keys are read through the capture
        // (not Space: it is the game's jump, pressed out of habit under the panel)
        const bool key = Input::GetKeyDownThroughCapture("escape") || Input::GetKeyDownThroughCapture("return");
        // While time is left a key means skip, which SkipVideo ignores if skipping is switched
        // off; after that the same key closes the panel.
        if (key && timeLeft_ > 0) {
            SkipVideo();
        } else if (key) {
            CloseVideo();
        }
    }
    // Asked again because the key may just have closed the panel.
    if (videoShowing() && timeLeft_ > 0) {
        // A long frame stops at 0 instead of going below it.
        timeLeft_ = std::max(0.0f, timeLeft_ - unscaledDeltaTime);
        UpdateCountdown();
    }
    if (erasePending_) {
        // Cleared first, so one confirmation leads to one erase.
        erasePending_ = false;
        EraseData();
    }
}

// Asks for the start scene, removes the listed folders, then empties the preferences. Without an
// engine or a scene name the data is still erased.
void DesktopHost::EraseData() {
    Engine* engine = Engine::Current();
    if (engine && !settings.startSceneName.empty()) engine->scenes().LoadScene(settings.startSceneName);
    std::filesystem::path folder = DataFolder::Resolve();
    for (const std::string& name : settings.dataFolders) {
        if (!IsPlainName(name)) {
            Log::Warning("Host: not erasing '" + name + "': not a plain folder name");
            continue;
        }
        std::error_code ec;
        // With the error code this reports failure instead of throwing, and a folder that doesn't
        // exist is no error. One that can't be removed is logged and the rest still go.
        std::filesystem::remove_all(folder / name, ec);
        if (ec) Log::Warning("Host: could not erase " + (folder / name).string() + ": " + ec.message());
    }
    PreferenceStore& prefs = CurrentPreferenceStore();
    prefs.DeleteAll();
    // Writes the emptied store out, so the deletion isn't left in memory alone.
    prefs.Save();
    Log::Info("Host: the game's data was erased");
}

// A memory size of 0 or less counts as unknown and leaves the engine's value as it was. The host
// is made as a shared_ptr because its callbacks rely on weak_from_this.
std::shared_ptr<DesktopHost> InstallDesktopHost(Engine& engine, DesktopHostSettings settings) {
    if (int mb = QuerySystemMemoryMB(); mb > 0) engine.systemMemorySizeMB = mb;
    auto host = std::make_shared<DesktopHost>(std::move(settings));
    HostBridge::SetHost(host);
    return host;
}

}  // namespace ew
