/*
 * Wires three buttons around one confirmation panel: the button on this object opens it, "No"
 * closes it, and "Yes" calls the host and then closes it. The panel and buttons are handles, and
 * an empty one is skipped.
 */
#include "rewards/ClearPackageData.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Button.h"

namespace rewards {
namespace {

void SetActive(const ew::Handle<ew::GameObject>& go, bool on) {
    if (ew::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

void ClearPackageData::Start() {
    if (auto* button = GetComponent<ew::ui::Button>()) button->onClick.AddListener([this] { SetActive(pop, true); });
    if (ew::ui::Button* b = yes.Get()) b->onClick.AddListener([this] { ClearData(); });
    if (ew::ui::Button* b = no.Get()) b->onClick.AddListener([this] { SetActive(pop, false); });
}

// Runs only from the "Yes" button here. No answer from the host is read, so the panel closes
// whatever the outcome.
void ClearPackageData::ClearData() {
    ew::HostBridge::Call("CleanPackageData");
    SetActive(pop, false);
}

void ClearPackageData::CallHost(const std::string& method, const std::string& objectName,
                                const std::string& callbackMethod, const std::string& value) {
    ew::HostBridge::Call(method, objectName, callbackMethod, value);
}

void ClearPackageData::Reset() { ew::Log::Info("请放入提醒窗口"); }

void ClearPackageData::OnValidate() {
    ew::GameObject* panel = pop.Get();
    if (!panel) return;
    ew::Log::Info("注销按钮就绪");
    // Looks at direct children only and by exact name; children without a Button are passed over,
    // and of two with the same name the later wins.
    for (ew::Transform* child : panel->transform().children()) {
        ew::GameObject* go = child->gameObject();
        auto* button = go->GetComponent<ew::ui::Button>();
        if (!button) continue;
        if (go->name == "Yes") yes = button->handle<ew::ui::Button>();
        if (go->name == "No") no = button->handle<ew::ui::Button>();
    }
}

}  // namespace rewards
