// The split view of a desktop screen: the head camera draws the left eye, an eye camera under it
// the right one (HeadsetDevice.h).
#include "engine/render/CameraEffects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/xr/HeadsetDevice.h"

namespace ew::xr {

// Splits the screen between two cameras while a head camera is held. Begin saves the head's
// rectangle and eye offset and creates the right eye under it, Sync lays out both halves and
// copies the head's settings across, and End restores the saved values and destroys the extra eye.
// Both cameras are held by handles that End and Sync check before use.
void SplitViewDevice::Begin(Camera& head) {
    if (head_.Get() == &head)
        return;
    // Gives back any earlier head first, because the saved values below have room for one camera
    // only.
    End();
    head_ = head.handle<Camera>();
    savedRect_ = head.rect;
    savedEyeOffset_ = head.eyeOffset;
    GameObject* eye = head.scene().CreateObject("Right Eye", head.gameObject());
    eye->layer = head.gameObject()->layer;
    rightEye_ = eye->AddComponent<Camera>()->handle<Camera>();
    if (head.GetComponent<CameraEffects>())
        eye->AddComponent<CameraEffects>();
    Sync();
}

void SplitViewDevice::End() {
    if (Camera* head = head_.Get()) {
        head->rect = savedRect_;
        head->eyeOffset = savedEyeOffset_;
    }
    if (Camera* eye = rightEye_.Get()) {
        // hidden at once, so the frame that ends the view does not draw the eye any more
        GameObject* object = eye->gameObject();
        object->SetActive(false);
        eye->scene().Destroy(object);
    }
    // Cleared so that a second End, such as the destructor's, does nothing.
    head_ = {};
    rightEye_ = {};
}

void SplitViewDevice::Sync() {
    Camera* head = head_.Get();
    Camera* eye = rightEye_.Get();
    if (!head || !eye)
        return;
    const float half = eyeSeparation * 0.5f;
    head->rect = kLeftHalf;
    // With a separation of 0.064 the left eye shifts by -0.032 and the right one stands at +0.032;
    // as a child of the head, it follows its turns.
    head->eyeOffset = Vector3(-half, 0, 0);
    eye->rect = kRightHalf;
    eye->eyeOffset = Vector3(0, 0, 0);
    eye->transform().localPosition = Vector3(half, 0, 0);
    eye->transform().localRotation = math::Identity();
    eye->fieldOfView = head->fieldOfView;
    eye->nearClipPlane = head->nearClipPlane;
    eye->farClipPlane = head->farClipPlane;
    eye->backgroundColor = head->backgroundColor;
    eye->clearFlags = head->clearFlags;
    eye->depth = head->depth;
    eye->cullingMask = head->cullingMask;
    eye->targetTexture = head->targetTexture;
    eye->SetEnabled(head->enabled());
    const CameraEffects* from = head->GetComponent<CameraEffects>();
    if (CameraEffects* to = eye->GetComponent<CameraEffects>(); from && to) {
        to->colorAdjust = from->colorAdjust;
        to->underwater = from->underwater;
        to->waterDrops = from->waterDrops;
        to->SetEnabled(from->enabled());
    }
}

}  // namespace ew::xr
