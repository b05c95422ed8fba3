#include "player/PlayerEnvironment.h"

#include "engine/ui/EventSystem.h"

namespace ew {

bool PlayerEnvironment::IsTyping() {
    if (typing)
        return typing();
    ui::EventSystem* events = ui::EventSystem::current();
    return events && events->IsTyping();
}

void PlayerEnvironment::ResetForTests() {
    focused = true;
    headsetEnabled = false;
    sensitivity = 2.0f;
    typing = nullptr;
}

}  // namespace ew
