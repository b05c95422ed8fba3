#include "creatures/art/MenuPicture.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace ew::creature_art {

void SetUpMenuCamera(Camera& camera) {
    // the dragon's middle stands about 0.9 above its feet; it faces mostly towards -z
    const Vector3 target = kMenuPicturePlace + Vector3(0.05f, 0.78f, 0);
    const Vector3 eye = kMenuPicturePlace + Vector3(-0.4f, 1.45f, -3.6f);
    camera.transform().SetPosition(eye);
    camera.transform().SetRotation(math::LookRotation(target - eye));
    camera.fieldOfView = 40;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 30;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Vector4(0, 0, 0, 0);
}

std::shared_ptr<RenderTexture> DrawMenuPicture(Camera& camera, GameObject& creature) {
    if (!Renderer::Active())
        return nullptr;
    auto texture = std::make_shared<RenderTexture>(kMenuPictureSize, kMenuPictureSize, 16);
    camera.targetTexture = texture;
    creature.transform().SetPosition(kMenuPicturePlace);
    creature.transform().SetRotation(math::Euler(kMenuPictureTurn));
    // a copy made this frame has not stepped yet: pose it as it first stands, not at its rest pose
    for (anim::Animator* animator : creature.GetComponentsInChildren<anim::Animator>())
        if (animator->GetCurrentAnimatorStateInfo().name == nullptr)
            animator->Advance(0);
    camera.Render();
    return texture;
}

}  // namespace ew::creature_art
