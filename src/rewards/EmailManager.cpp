/*
 * Awake registers "setEmail" so that the host has a method to answer on, and OnEnable then sends
 * the question with this object's name and that method. The two method names differ only in the
 * case of the first letter: "SetEmail" is the host's, "setEmail" ours.
 */
#include "rewards/EmailManager.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace rewards {

void EmailManager::Awake() {
    ew::HostBridge::RegisterMethod(this, "setEmail", [this](const std::string& s) { setEmail(s); });
}

void EmailManager::OnEnable() {
    ew::HostBridge::Call("SetEmail", gameObject()->name, "setEmail", TestValue);
    // the line is for reading, not pressing
    if (auto* button = GetComponent<ew::ui::Button>()) button->interactable = false;
}

void EmailManager::setEmail(const std::string& value) {
    if (value == "-1") {
        ew::Log::Info("隐藏" + gameObject()->name);
        gameObject()->SetActive(false);
        return;
    }
    ew::texts::Register({{"客服邮箱：", "Support e-mail: "}});
    const std::string address = value + emailDomain;
    // The label gets a function instead of finished text, so the prefix is translated whenever it
    // runs; the address is captured by copy because it outlives this call.
    if (ew::ui::Text* label = EmailNum.Get())
        ew::SetLocalizedText(label, [address] { return ew::texts::Tr("客服邮箱：") + address; });
}

void EmailManager::Reset() {
    ew::Log::Info("邮箱检测器已就绪");
    if (!EmailNum) {
        if (auto* label = gameObject()->GetComponentInChildren<ew::ui::Text>(true)) EmailNum = label->handle<ew::ui::Text>();
    }
}

}  // namespace rewards
