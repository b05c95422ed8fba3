// The catalogue entry's menu icon: the kind's model rendered once, far above the world where the
// icon camera looks, into a 256 x 256 texture that the entry keeps for the rest of the scene.
#include "blocks/BlockObj.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"

namespace ew {

namespace {
// Where the icon camera is aimed: one thousand units straight up, clear of the world.
const Vector3 kIconStage(0, 1000, 0);
}  // namespace

ui::RawImage* BlockObj::CreateMenuIcon(Camera* renderCam, ui::RawImage* rawImage) {
    // without a renderer there is nothing to draw with: no picture, and no cached empty one, so a
    // later request in a windowed run still gets its icon
    if (!rt && renderCam && Renderer::Active()) {
        Scene& s = scene();
        GameObject* copy = model ? s.Instantiate(model, Vector3(0), math::Identity()) : nullptr;
        auto texture = std::make_shared<RenderTexture>(256, 256, 16);
        const char* kind = EnumName(type);
        texture->name = std::string("Icon ") + (kind ? kind : "?");
        texture->filterMode = FilterMode::Bilinear;
        texture->wrapMode = WrapMode::Clamp;
        rt = texture;
        renderCam->targetTexture = rt;
        if (copy) copy->transform().SetPosition(kIconStage);
        renderCam->Render();
        // at once, not at the end of the frame: the next entry's copy takes the same place
        if (copy) s.DestroyImmediate(copy);
    }
    if (rawImage) rawImage->texture = rt;
    return rawImage;
}

}  // namespace ew
