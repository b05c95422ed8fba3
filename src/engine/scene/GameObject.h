// A scene object: name, tag, layer, active flag, its transform and its components.
// Objects are owned by their Scene; hold a Handle<GameObject> to refer to one across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace ew {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool keepOnLoad = false;  // a root object that survives scene changes (Scene::DontDestroyOnLoad)

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Recomputes the cached activeInHierarchy of this object and its subtree from its parent's;
    // the scene calls it whenever activeSelf or a parent changes.
    void RefreshActiveInHierarchy();
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed_; }

    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from ew::Component");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // This object first, then its descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::shared_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    // activeInHierarchy, kept current by RefreshActiveInHierarchy on every change of activeSelf or
    // of a parent, because it is asked for every component in every phase of every frame
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool dying_ = false;  // OnDestroy of its components is running
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace ew
