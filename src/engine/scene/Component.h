// The base of everything that lives on a scene object and takes part in the frame: start,
// per-frame, fixed-step and late steps, enable and disable, destroy, application notices, and
// the resumable routines it owns. See Engine::Frame for the order in which the steps run.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Handle.h"

namespace ew {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    // The engine of the scene, or null for a scene made without one (library tests).
    Engine* engineOrNull() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    std::uint64_t creationIndex() const { return creationIndex_; }

    template <class T>
    T* GetComponent() const;

    template <class T = Component>
    Handle<T> handle() {
        return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Routines owned by this component; they stop when it is destroyed or its object deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Steps, overridden as needed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    GameObject* owner_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable was sent and OnDisable not yet
    bool destroyed_ = false;
};

}  // namespace ew
