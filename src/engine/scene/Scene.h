// The set of live scene objects: creation, lookup by name and tag, destruction (deferred to the
// end of the frame, after a delay, or immediate), and templates registered by resource path
// ("Objects/Fire") that are instantiated at a position and rotation.
//
// Templates are factories rather than stored objects: instantiating one builds a fresh object
// tree in code, which is how this game's scene data is made.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"

namespace ew {

class Engine;

using TemplateFactory = std::function<GameObject*(Scene&)>;

struct Template {
    std::string path;
    TemplateFactory factory;
};

class Scene {
public:
    explicit Scene(Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine* engine() const { return engine_; }

    // With no parent the object is a root, unless a scene is being built (see SetBuildRoot).
    GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // While set, objects created without a parent go under `root` (the staging object of a scene
    // being loaded); nullptr ends it.
    void SetBuildRoot(GameObject* root) { buildRoot_ = root; }

    // Destroyed at the end of the frame (or `delaySeconds` of game time later).
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DestroyAll();
    // Keeps the root of `object` when another scene is activated.
    void DontDestroyOnLoad(GameObject* object);

    // First active object with this name (or path "a/b/c" from a root object).
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return owned_.size(); }
    std::size_t componentCount() const { return liveComponents_; }

    // Templates.
    void RegisterTemplate(std::string path, TemplateFactory factory);
    const Template* LoadTemplate(std::string_view path) const;  // nullptr when unknown
    GameObject* Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);

    // Used by the engine and the hierarchy code.
    const std::vector<Component*>& componentsInCreationOrder() const { return order_; }
    void RunPendingStarts();
    void ApplyPendingDestroys(double now);
    void CompactComponentOrder();
    void OnHierarchyChanged(GameObject* object, bool wasActiveInHierarchy);
    void OnComponentAttached(Component* component);
    int RootIndex(const GameObject* object) const;
    void SetRootIndex(GameObject* object, int index);

private:
    void DestroyTree(GameObject* object);
    void DestroyComponentNow(Component* c);
    void UpdateActivation(GameObject* object, bool nowActive);

    Engine* engine_;
    GameObject* buildRoot_ = nullptr;
    std::unordered_map<GameObject*, std::shared_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> order_;  // every live component in creation order; destroyed ones are nulled
    std::vector<Component*> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroy_;
    std::vector<std::pair<double, Handle<GameObject>>> delayedDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::map<std::string, Template, std::less<>> templates_;
    std::uint64_t nextCreationIndex_ = 1;
    std::size_t liveComponents_ = 0;
    std::size_t nulledComponents_ = 0;
    bool destroyingAll_ = false;
};

}  // namespace ew
