/*
 * Registers the answering method, then asks the host on each activation.
 */
#include "rewards/EmailWork.h"

#include "engine/host/HostBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace rewards {

void EmailWork::Awake() {
    ew::HostBridge::RegisterMethod(this, "SetEmail", [this](const std::string& s) { SetEmail(s); });
}

void EmailWork::OnEnable() { ew::HostBridge::Call("SetEmail", gameObject()->name, "SetEmail", "-1"); }

void EmailWork::SetEmail(const std::string& str) {
    ew::ui::Text* label = EmailText.Get();
    if (!label) return;
    // The label's own object is switched, not this one, so a later answer other than "-1" shows it
    // again.
    label->gameObject()->SetActive(str != "-1");
    label->text = str;
}

}  // namespace rewards
