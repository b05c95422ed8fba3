/*
 * Owns the scene's objects, sends their components' life cycle callbacks and carries out
 * destruction. Attaching a component queues it for RunPendingStarts and, if its object is active,
 * runs Awake and OnEnable at once; later activity changes come through OnHierarchyChanged. Destroy
 * only queues a request, which ApplyPendingDestroys turns into DestroyImmediate calls at the end
 * of the frame. Flags on each component record which callbacks were sent, and a destroyed one
 * leaves a null in order_ until the list is compacted.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ew {

Scene::Scene(Engine* engine) : engine_(engine) {}

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(this, std::move(name));
    GameObject* raw = object.get();
    owned_.emplace(raw, std::move(object));
    roots_.push_back(raw);
    if (!parent) parent = buildRoot_;
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

void Scene::OnComponentAttached(Component* c) {
    c->creationIndex_ = nextCreationIndex_++;
    order_.push_back(c);
    ++liveComponents_;
    pendingStart_.push_back(c);
    if (c->owner_->activeInHierarchy()) {
        // Awake runs before AddComponent returns, so it cannot see fields the caller sets
        // afterwards. On an inactive object it waits for UpdateActivation.
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_ && !c->enableSent_) {
            c->enableSent_ = true;
            c->OnEnable();
        }
    }
}

void Scene::UpdateActivation(GameObject* object, bool nowActive) {
    // Components first, then children, as the hierarchy reads top down.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            // A callback may add components, which this loop also reaches; the awoken_ and
            // enableSent_ flags keep them from getting the same callback twice.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableSent_ && !c->destroyed_) {
                c->enableSent_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enableSent_) {
                c->enableSent_ = false;
                c->OnDisable();
            }
            // Outside the check above, so a component that was already disabled has its routines
            // stopped too.
            c->StopAllRoutines();
        }
    }
    for (Transform* child : std::vector<Transform*>(object->transform().children())) {
        GameObject* go = child->gameObject();
        // A child switched off itself was inactive before and stays so, so its whole subtree gets
        // no callbacks.
        if (go->activeSelf_ && !go->destroyed_) UpdateActivation(go, nowActive);
    }
}

// wasActive must be the activity from before the change. Callbacks go out only when it differs, so
// moving an object between two active parents sends none.
void Scene::OnHierarchyChanged(GameObject* object, bool wasActive) {
    object->RefreshActiveInHierarchy();  // a new parent: the cached activity follows it
    // keep the root list in step with parenting
    bool isRoot = object->transform().parent() == nullptr;
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (isRoot && it == roots_.end()) roots_.push_back(object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
    bool nowActive = object->activeInHierarchy();
    if (nowActive != wasActive) UpdateActivation(object, nowActive);
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Scene::SetRootIndex(GameObject* object, int index) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it == roots_.end()) return;
    roots_.erase(it);
    // The index counts positions after the removal: with four roots, 9 is clamped to 3, the last
    // place.
    int clamped = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + clamped, object);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds > 0) {
        // Due times use scaled game time: at time 10 a delay of 2 falls due at 12, and a time
        // scale of zero holds it back.
        double now = engine_ ? engine_->time() : 0;
        delayedDestroy_.emplace_back(now + delaySeconds, object->handle());
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object->handle());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(component->handle());
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enableSent_) {
        c->enableSent_ = false;
        c->OnDisable();
    }
    // A component that never had Awake gets no OnDestroy. destroyed_ is still false here, so
    // handles to it keep working during the callback.
    if (c->awoken_) c->OnDestroy();
    c->StopAllRoutines();
    c->destroyed_ = true;
    // The slot is nulled, not erased: erasing would shift later entries under an index walk in
    // Engine and make it skip one.
    auto it = std::find(order_.begin(), order_.end(), c);
    if (it != order_.end()) {
        *it = nullptr;
        ++nulledComponents_;
    }
    // the component may be freed right after this; nothing may keep its address
    if (!c->started_) pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
    --liveComponents_;
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    GameObject* owner = component->owner_;
    DestroyComponentNow(component);
    auto& list = owner->components_;
    // Keep the shared_ptr alive until the erase completes; the caller may still hold `component`.
    auto keep = component->shared_from_this();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }),
               list.end());
}

void Scene::DestroyTree(GameObject* object) {
    if (object->destroyed_ || object->dying_) return;
    // Turns away a second call made from a component's OnDestroy while destroyed_ is still false.
    object->dying_ = true;
    // children first, so a parent's OnDestroy sees its children already gone
    for (Transform* child : std::vector<Transform*>(object->transform().children())) {
        DestroyTree(child->gameObject());
    }
    for (std::size_t i = 0; i < object->components_.size(); ++i) DestroyComponentNow(object->components_[i].get());
    object->destroyed_ = true;
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed_ || object->dying_) return;
    auto keep = owned_.count(object) ? owned_[object] : nullptr;
    DestroyTree(object);
    object->transform().DetachFromParent();
    object->RefreshActiveInHierarchy();
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
    // release the whole subtree
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Children are gathered before the erase below, which can free go.
        for (Transform* child : go->transform().children()) stack.push_back(child->gameObject());
        go->transform().children_.clear();
        owned_.erase(go);
    }
}

// Roots go through DestroyImmediate from the end of the list, so their components still get
// OnDisable and OnDestroy. Requests queued by those callbacks are then dropped.
void Scene::DestroyAll() {
    destroyingAll_ = true;
    while (!roots_.empty()) DestroyImmediate(roots_.back());
    owned_.clear();
    order_.clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    pendingComponentDestroy_.clear();
    liveComponents_ = 0;
    nulledComponents_ = 0;
    destroyingAll_ = false;
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (object) object->transform().root()->gameObject()->keepOnLoad = true;
}

void Scene::ApplyPendingDestroys(double now) {
    for (std::size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].first <= now) {
            Handle<GameObject> h = delayedDestroy_[i].second;
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            // Without a delay, Destroy only queues the object, and the loop below handles it in
            // this same call.
            if (GameObject* go = h.Get()) Destroy(go);
        } else {
            ++i;
        }
    }
    // OnDestroy may request more destruction; keep going until nothing is left.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Moved to a local list, since callbacks may add requests to the member meanwhile; the
        // next round picks those up.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& h : components) {
            if (Component* c = h.Get()) DestroyImmediate(c);
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& h : objects) {
            if (GameObject* go = h.Get()) DestroyImmediate(go);
        }
    }
    // Some gaps are tolerated: with 1000 slots it takes 251 nulls, and at least 65 in a small
    // list. Frame calls this after its last component pass, so shifting entries disturbs none of
    // its index walks.
    if (nulledComponents_ > 64 && nulledComponents_ * 4 > order_.size()) CompactComponentOrder();
}

void Scene::CompactComponentOrder() {
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
    nulledComponents_ = 0;
}

void Scene::RunPendingStarts() {
    // Start may add components; those join the list and start in this pass if they are ready.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->destroyed_ || c->started_) continue;
        if (c->isActiveAndEnabled()) {
            // Set first, so if Start destroys this component, DestroyComponentNow leaves the list
            // being walked alone.
            c->started_ = true;
            c->Start();
        } else {
            // Components not ready are packed to the front: of A, B and C with B inactive, B moves
            // to slot 0 and the list shrinks to one.
            pendingStart_[kept++] = c;
        }
    }
    pendingStart_.resize(kept);
}

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    if (slash != std::string_view::npos) {
        // a path starts at a root object
        for (GameObject* root : roots_) {
            if (root->name == first && root->activeInHierarchy()) {
                // For "A/B/C" the root must be named A and its transform looks up "B/C"; if that
                // fails, later roots of the same name are tried.
                Transform* t = root->transform().Find(path.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // An inactive object hides its whole subtree, since its children are not pushed.
        if (!go->activeSelf_ || go->destroyed_) continue;
        if (go->name == path) return go;
        auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeSelf_ || go->destroyed_) continue;
        if (go->tag == tag) out.push_back(go);
        auto& children = go->transform().children();
        // Pushed in reverse so that the stack pops them in sibling order, which makes the first
        // match the topmost one in the hierarchy.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

void Scene::RegisterTemplate(std::string path, TemplateFactory factory) {
    // The path is copied here because the next line moves it into the key. Registering a path
    // again replaces its template.
    Template t{path, std::move(factory)};
    templates_[std::move(path)] = std::move(t);
}

const Template* Scene::LoadTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

GameObject* Scene::Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation,
                               GameObject* parent) {
    if (!t || !t->factory) {
        Log::Warning("Scene: Instantiate of a missing template");
        return nullptr;
    }
    GameObject* go = t->factory(*this);
    if (!go) {
        Log::Warning("Scene: template " + t->path + " made no object");
        return nullptr;
    }
    if (parent) go->transform().SetParent(&parent->transform(), false);
    // Applied after the factory returns, so Awake of components the factory added may have run
    // before the object is in place.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

GameObject* Scene::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                               GameObject* parent) {
    const Template* t = LoadTemplate(path);
    if (!t) {
        Log::Warning("Scene: no template at " + std::string(path));
        return nullptr;
    }
    return Instantiate(t, position, rotation, parent);
}

}  // namespace ew
