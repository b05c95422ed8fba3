/*
 * Each click handler is named for the button pressed and passes on the next level: it swaps the
 * visible button, calls the matching settings method, which applies and saves the level, then sets
 * the toggles to match. Update shows the stored level again every frame, so the store has the last
 * word.
 */
#include "shell/settings/GraphicsToggle.h"

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/SettingsController.h"

namespace shell {
namespace {

void SetActive(const ew::Handle<ew::GameObject>& go, bool on) {
    if (ew::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

void GraphicsToggle::ShowButtonFor(int level) {
    // GetQuality can return -1 when no level is stored; the buttons then stay as they are.
    if (level < 0 || level > 2) return;
    SetActive(lowButton, level == 0);
    SetActive(mediumButton, level == 1);
    SetActive(highButton, level == 2);
}

void GraphicsToggle::SetLevelToggles(int level) {
    // quietly: the level was applied already, the toggles only show it
    const ew::Handle<ew::ui::Toggle>* toggles[] = {&lowToggle, &mediumToggle, &highToggle};
    // Switched on before the others go off, since a toggle group keeps its last active toggle on.
    if (ew::ui::Toggle* on = toggles[level]->Get()) on->SetIsOnWithoutNotify(true);
    for (int i = 0; i < 3; ++i) {
        if (ew::ui::Toggle* t = toggles[i]->Get(); t && i != level) t->SetIsOnWithoutNotify(false);
    }
}

void GraphicsToggle::ClickLow() {
    ShowButtonFor(1);
    if (SettingsController* s = settingsController.Get()) s->ToggleMedium(true);
    SetLevelToggles(1);
}

void GraphicsToggle::ClickMedium() {
    ShowButtonFor(2);
    if (SettingsController* s = settingsController.Get()) s->ToggleHigh(true);
    SetLevelToggles(2);
}

void GraphicsToggle::ClickHigh() {
    ShowButtonFor(0);
    if (SettingsController* s = settingsController.Get()) s->ToggleLow(true);
    SetLevelToggles(0);
}

void GraphicsToggle::Start() { ShowButtonFor(Serialization::GetQuality()); }

void GraphicsToggle::Update() {
    ShowButtonFor(Serialization::GetQuality());
    if (developerKeys && ew::Input::GetKeyDown("q")) ew::CurrentPreferenceStore().DeleteAll();
}

}  // namespace shell
