/*
 * Derives world values on demand by walking up the parent chain, and stores just the local ones,
 * so moving a parent needs no update of its children. Setters convert a world value back through
 * the parent. The hierarchy methods keep two links in step: a child's parent pointer and its place
 * in the parent's child list. Objects without a parent have no such list, so their order is left
 * to the scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew {

Matrix4 Transform::localToWorldMatrix() const {
    // Read right to left: a point is scaled, then rotated, then moved, and after that taken
    // through the parent.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // stops rounding errors from building up.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
}

// Multiplies axis by axis and ignores rotation, so it is inexact under a rotated parent with
// uneven scale.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-9f) SetRotation(math::LookRotation(d, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) return;  // would make a cycle
    // World values depend on the parent chain, so they are read before the links change.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent's scale
        // is zero keeps the world value instead of dividing.
        localScale = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    }
    // Called after relinking, with the active state from before, so the scene can compare the two.
    owner_->scene().OnHierarchyChanged(owner_, wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first sibling with a matching name wins, with no backtracking if the rest of the
        // path fails below it.
        for (Transform* child : current->children_) {
            if (child->owner_->name == name) {
                next = child;
                break;
            }
        }
        current = next;
        // Needed because npos + 1 wraps to 0 and would search the same name again one level down.
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    // Still being at the start means the path was empty, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // A transform counts as a child of itself.
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->scene().RootIndex(owner_);
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->scene().SetRootIndex(owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index refers to the list without this transform: moving A to 5 in A, B, C clamps to 2
    // and gives B, C, A.
    int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace ew
