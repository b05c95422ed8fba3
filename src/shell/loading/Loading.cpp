// Loading overlay: caption animation, sub-captions and the delayed hide.
#include "shell/loading/Loading.h"

#include "engine/scene/Services.h"

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "shell/ui/Texts.h"

namespace ew {

// The member initialiser copies this list into each overlay, so the entries Update erases are gone
// from that overlay only.
const std::vector<std::string>& Loading::DefaultSubCaptions() {
    static const std::vector<std::string> list = {"雕刻洞穴", "生成湖",   "生成山脉", "生成云朵", "转录小马", "生长草地",
                                                  "",         "",         "协调罗盘", "妖精的形成", "润湿水", "雕刻天空",
                                                  "整治岩石", "",         "花草",     "采样斑纹"};
    return list;
}

namespace {

// Caption and Start both call this before they translate, so neither depends on the other having
// run first.
void RegisterLoadingTexts() {
    texts::Register({
        {"建造世界中", "Building the world"},
        {"雕刻洞穴", "Carving caves"},
        {"生成湖", "Filling lakes"},
        {"生成山脉", "Raising mountains"},
        {"生成云朵", "Making clouds"},
        {"转录小马", "Transcribing ponies"},
        {"生长草地", "Growing grass"},
        {"协调罗盘", "Aligning the compass"},
        {"妖精的形成", "Forming fairies"},
        {"润湿水", "Wetting the water"},
        {"雕刻天空", "Carving the sky"},
        {"整治岩石", "Tidying the rocks"},
        {"花草", "Flowers and grass"},
        {"采样斑纹", "Sampling the stripes"},
    });
}

struct LoadingState {
    bool showing = true;
    Handle<Loading> instance;
};
LoadingState& State() { return Services::Current().Get<LoadingState>(); }
}  // namespace

bool& Loading::Showing() { return State().showing; }
Handle<Loading>& Loading::Instance() { return State().instance; }

// After a Hide, Showing stays false and Update returns at once; without this reset the next
// world's caption would not move.
void Loading::ResetStatics() {
    Showing() = true;
    Instance().Reset();
}

std::string Loading::Caption() {
    RegisterLoadingTexts();
    return texts::Tr(kCaption);
}

void Loading::SetSubCaption(const std::string& text) {
    if (ui::Text* t = LoadingSubText.Get()) t->text = texts::Tr(text);
}

void Loading::Start() {
    RegisterLoadingTexts();
    if (!loadingSubTextStrings.empty()) {
        int i = Random::Range(0, static_cast<int>(loadingSubTextStrings.size()));
        SetSubCaption(loadingSubTextStrings[static_cast<std::size_t>(i)]);
    }
    Hide();  // only an overlay of an earlier game scene can be affected
    // Registered after the Hide call, because in the other order this overlay would find itself
    // and start hiding straight away.
    Instance() = handle<Loading>();
}

// Each step shows 1, 2, 3 and then 0 dots; at 0.6 seconds a step a round takes about 2.4 seconds.
// The sub-caption changes only at 0 dots, and once the list is used up the last one stays.
void Loading::Update() {
    if (!Showing()) return;
    timeSinceLoadingTextUpdate += Time::deltaTime();
    if (timeSinceLoadingTextUpdate < timeBetweenLoadingTextUpdate) return;
    timeSinceLoadingTextUpdate = 0;
    loadingCycleCount = (loadingCycleCount + 1) % 4;
    if (ui::Text* t = LoadingText.Get()) t->text = texts::Tr(kCaption) + std::string(static_cast<std::size_t>(loadingCycleCount), '.');
    if (loadingCycleCount == 0 && !loadingSubTextStrings.empty()) {
        int i = Random::Range(0, static_cast<int>(loadingSubTextStrings.size()));
        SetSubCaption(loadingSubTextStrings[static_cast<std::size_t>(i)]);
        // Erased after use, so this draw cannot be repeated by a later one.
        loadingSubTextStrings.erase(loadingSubTextStrings.begin() + i);
    }
}

// With no enabled overlay nothing changes, Showing included. Repeated calls each start a routine;
// the earliest one hides the panel and the later ones merely set it inactive again.
void Loading::Hide() {
    Loading* overlay = Instance().Get();
    if (!overlay || !overlay->enabled()) return;
    Showing() = false;
    overlay->StartRoutine(overlay->HidePanelAfterDelay());
}

Routine Loading::HidePanelAfterDelay() {
    // Showing is already false by now, so the caption stands still for this second while the panel
    // is still up.
    co_await Seconds{1.0f};
    if (GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
}

}  // namespace ew
