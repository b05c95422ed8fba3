/*
 * Keeps an object's cached activity in step with its own flag and its ancestors', and hands
 * activity changes and new components to the scene, which sends the callbacks.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace ew {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below follows this object's value
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    scene_->OnHierarchyChanged(this, was);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    // Copied, not moved: the parameter keeps the component alive if it is destroyed immediately
    // inside its own Awake.
    components_.push_back(component);
    scene_->OnComponentAttached(component.get());
}

}  // namespace ew
