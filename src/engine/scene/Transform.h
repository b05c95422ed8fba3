// Position, rotation and scale of a scene object, relative to its parent, and the object's place
// among its siblings. The transform is part of its GameObject (every object has exactly one).
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local state.
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = math::Euler(e); }

    // World state.
    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDegrees) { localRotation = localRotation * math::Euler(eulerDegrees); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy. SetParent keeps the world position, rotation and scale unless told otherwise.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class Scene;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace ew
