/*
 * Links a component to its owner and, through it, to the scene and engine, and lets enabling and
 * routines act only where the owner's state allows. The plain accessors use owner_ unchecked and
 * so need an attached component, while engineOrNull and the routine calls test it first.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return *owner_->scene().engine(); }

Engine* Component::engineOrNull() const { return owner_ ? owner_->scene().engine() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new value is already stored; only the callback is skipped.
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (value && !enableSent_) {
        // Set before the callback, so a SetEnabled(false) made inside OnEnable still sends
        // OnDisable.
        enableSent_ = true;
        OnEnable();
    } else if (!value && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return 0;  // as an inactive object cannot run them
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner_ && owner_->scene().engine()) engine().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (owner_ && owner_->scene().engine()) engine().routines().StopAll(this);
}

}  // namespace ew
