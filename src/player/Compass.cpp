/*
 * Turns the compass needle by the yaw of a world transform aimed at a fixed point, and sways a
 * camera root around the pose read in Start.
 */
#include "player/Compass.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ew {

void Compass::Update() {
    if (!compassTransform || !CompassNeedle)
        return;
    compassTransform->LookAt(Vector3(0, 0, 10));
    Quaternion q = compassTransform->localRotation;
    // Keeps only w and y of the look rotation and moves y to z, negated: a yaw of 90 degrees
    // becomes a needle turn of -90.
    CompassNeedle->transform().localRotation = glm::normalize(Quaternion(q.w, 0, 0, -q.y));
}

void CamMove::Start() {
    if (!mRoot)
        mRoot = &transform();
    mRotYDefault = mRoot->eulerAngles().y;
    mPosYDefault = mRoot->position().y;
}

void CamMove::LateUpdate() {
    if (!mRoot)
        return;
    const float dt = Time::deltaTime();
    mRotSinTime += mRotSinSpeed * dt;
    Vector3 e = mRoot->eulerAngles();
    mRoot->SetEulerAngles(Vector3(e.x, mRotYDefault + std::sin(mRotSinTime) * mRotSinAmp, e.z));
    mPosSinTime += mPosSinSpeed * dt;
    Vector3 p = mRoot->position();
    mRoot->SetPosition(Vector3(p.x, mPosYDefault + std::sin(mPosSinTime) * mPosSinAmp, p.z));
}

}  // namespace ew
