// Images: a coloured rectangle, or part of a texture (a sprite), optionally filled only partly
// (progress bars, cooldown rings). Without a sprite the image is a plain colour panel, with
// rounded corners when `cornerRadius` is set.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace ew {
class Texture2D;
}

namespace ew::ui {

// A rectangle of a texture, in texture pixels with the origin at the texture's top-left.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;  // empty: the whole texture
    std::string name;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
const char* ImageTypeName(ImageType type);
const char* FillMethodName(FillMethod method);

// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // canvas units; plain-colour images only

    void EmitDraw(DrawContext& ctx) const override;
};

// The filled part of `r` (draw space, y-down) as triangles, with texture coordinates mapped
// from `uv0`..`uv1` across `r`. Empty for a fill amount of 0.
void FillTriangles(const Rect& r, FillMethod method, int origin, float amount, bool clockwise, Vector2 uv0, Vector2 uv1,
                   std::vector<Vector2>& points, std::vector<Vector2>& uvs);

}  // namespace ew::ui
