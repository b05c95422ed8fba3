/*
 * Runs the query, answer and open steps shared by host page buttons, with the method names taken
 * from names_.
 */
#include "rewards/HostPageButton.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace rewards {

void HostPageButton::Awake() {
    ew::HostBridge::RegisterMethod(this, names_.callback, [this](const std::string& v) { OnAnswer(v); });
}

void HostPageButton::OnEnable() {
    ew::HostBridge::Call(names_.query, gameObject()->name, names_.callback, TestValue);
    // Later activations repeat only the query; connecting again would open the page several times
    // per click.
    if (FirstEnable) return;
    FirstEnable = true;
    if (auto* button = GetComponent<ew::ui::Button>()) {
        // Only the pointer is copied, so the text must outlive the listener.
        const char* open = names_.open;
        button->onClick.AddListener([open] { ew::HostBridge::Call(open); });
    }
}

void HostPageButton::OnAnswer(const std::string& value) {
    if (value != "-1") return;
    ew::Log::Info("隐藏" + gameObject()->name);
    gameObject()->SetActive(false);
}

void HostPageButton::Reset() { ew::Log::Info(names_.ready); }

}  // namespace rewards
