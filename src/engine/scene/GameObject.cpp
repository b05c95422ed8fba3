#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace ew {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    scene_->OnHierarchyChanged(this, was);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    scene_->OnComponentAttached(component.get());
}

}  // namespace ew
