// Named scenes built in code, loaded at once or in the background with progress.
//
// A scene definition is a list of build steps. A background load runs one step per frame into an
// inactive staging object (objects a step creates without a parent go there too), so nothing of
// the new scene wakes up early; its progress rises to 0.9
// as steps complete and stays there until activation is allowed. Activation destroys every root
// object that was not kept with DontDestroyOnLoad, then moves the staged objects to the root,
// which wakes them (Awake, OnEnable; Start at the next frame).
//
// Just before that teardown, listeners are told that the scene is being left, while all of its
// objects still exist: a scene change gives no quit notice, so this is where work that must
// outlive the scene (saving, say) gets done. The engine's own shutdown is not a scene change and
// tells no one. A listener belongs to a component and goes with it, so nothing has to be
// unregistered while the engine itself is coming apart.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace ew {

class Component;
class Engine;
class GameObject;
class Scene;

using SceneBuildStep = std::function<void(Scene& scene, GameObject* root)>;

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    void Register(const std::string& name, std::vector<SceneBuildStep> steps);
    bool Has(const std::string& name) const;

    // Builds and activates the scene now. Returns false (and logs) for an unknown name.
    bool LoadScene(const std::string& name);
    // Starts a background load, or returns the one already running for that scene; nullptr (and a
    // log line) for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Calls `listener` with the name of the active scene each time that scene is about to be torn
    // down for another, for as long as `owner` exists.
    void AddSceneLeavingListener(Component& owner, std::function<void(const std::string& leaving)> listener);

    const std::string& activeSceneName() const { return active_; }
    // Runs one step of the background load; the engine calls it at every frame start.
    void Tick();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::size_t next = 0;
        GameObject* staging = nullptr;
    };
    struct LeavingListener {
        Handle<Component> owner;
        std::function<void(const std::string&)> call;
    };
    GameObject* MakeStaging(const std::string& name);
    void TellLeaving();
    void Activate(const std::string& name, GameObject* staging);

    Engine& engine_;
    std::map<std::string, std::vector<SceneBuildStep>> scenes_;
    std::vector<Pending> pending_;
    std::vector<LeavingListener> leavingListeners_;
    std::string active_;
};

}  // namespace ew
