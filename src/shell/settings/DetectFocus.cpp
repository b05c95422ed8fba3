/*
 * Keeps the focus flag in the engine's services, starting as true and written by the application's
 * focus callback.
 */
#include "shell/settings/DetectFocus.h"

#include "engine/scene/Services.h"

namespace shell {
namespace {
struct FocusState {
    bool focused = true;
};
}  // namespace

bool& DetectFocus::focused() { return ew::Services::Current().Get<FocusState>().focused; }

void DetectFocus::OnApplicationFocus(bool hasFocus) { ew::Services::Of(*this).Get<FocusState>().focused = hasFocus; }

}  // namespace shell
