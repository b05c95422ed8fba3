/*
 * Finds the player environment in an engine's services and answers whether the player is typing,
 * with the typing callback, when set, taking precedence over the event system.
 */
#include "player/PlayerEnvironment.h"

#include "engine/scene/Services.h"
#include "engine/ui/EventSystem.h"

namespace ew {

bool PlayerEnvironment::IsTyping() const {
    if (typing)
        return typing();
    ui::EventSystem* events = ui::EventSystem::current();
    return events && events->IsTyping();
}

PlayerEnvironment& PlayerEnvironment::Of(const Component& component) {
    return Services::Of(component).Get<PlayerEnvironment>();
}

PlayerEnvironment& PlayerEnvironment::Current() { return Services::Current().Get<PlayerEnvironment>(); }

}  // namespace ew
