#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace ew {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::Register(const std::string& name, std::vector<SceneBuildStep> steps) {
    scenes_[name] = std::move(steps);
}

bool SceneManager::Has(const std::string& name) const { return scenes_.count(name) != 0; }

GameObject* SceneManager::MakeStaging(const std::string& name) {
    GameObject* staging = engine_.scene().CreateObject("[loading " + name + "]");
    staging->SetActive(false);
    return staging;
}

void SceneManager::AddSceneLeavingListener(Component& owner, std::function<void(const std::string&)> listener) {
    leavingListeners_.push_back({owner.handle<Component>(), std::move(listener)});
}

void SceneManager::TellLeaving() {
    std::erase_if(leavingListeners_, [](const LeavingListener& l) { return !l.owner; });
    // a listener may add another (or destroy its owner) while it is told
    const std::vector<LeavingListener> told = leavingListeners_;
    for (const LeavingListener& l : told) {
        if (l.owner) l.call(active_);
    }
}

void SceneManager::Activate(const std::string& name, GameObject* staging) {
    Scene& scene = engine_.scene();
    TellLeaving();
    // the old scene goes, except what was kept and scenes still loading in the background
    std::vector<GameObject*> doomed;
    for (GameObject* root : scene.roots()) {
        if (root == staging || root->keepOnLoad) continue;
        bool loading = false;
        for (const auto& p : pending_) loading = loading || p.staging == root;
        if (!loading) doomed.push_back(root);
    }
    for (GameObject* go : doomed) scene.DestroyImmediate(go);
    auto children = staging->transform().children();
    for (Transform* child : children) child->SetParent(nullptr, false);
    scene.DestroyImmediate(staging);
    active_ = name;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        return false;
    }
    GameObject* staging = MakeStaging(name);
    engine_.scene().SetBuildRoot(staging);
    for (const auto& step : it->second) step(engine_.scene(), staging);
    engine_.scene().SetBuildRoot(nullptr);
    Activate(name, staging);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        return nullptr;
    }
    // A second request for a scene that is already loading joins the first, so the scene is not
    // built twice; it may also allow the activation that the first one held back.
    for (const auto& p : pending_) {
        if (p.name == name) return p.op;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({name, op, 0, MakeStaging(name)});
    return op;
}

void SceneManager::Tick() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        const auto& steps = scenes_[p.name];
        if (p.next < steps.size()) {
            engine_.scene().SetBuildRoot(p.staging);
            steps[p.next](engine_.scene(), p.staging);
            engine_.scene().SetBuildRoot(nullptr);
            ++p.next;
            p.op->progress = 0.9f * static_cast<float>(p.next) / static_cast<float>(steps.size());
        } else {
            p.op->progress = 0.9f;
        }
        if (p.next >= steps.size() && p.op->allowSceneActivation) {
            Pending done = p;
            pending_.erase(pending_.begin() + static_cast<long>(i));
            Activate(done.name, done.staging);
            done.op->progress = 1.0f;
            done.op->isDone = true;
            // any other background load of the same scene is now moot
            return;
        }
    }
}

}  // namespace ew
