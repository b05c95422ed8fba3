// Drawing of the plain graphics: labels, images (with their fill shapes) and raw images.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ew::ui {

// Turns labels, images and raw images into draw commands for the DrawContext. Each EmitDraw takes
// the element's rectangle and final colour from the context, fills in at most one command and
// moves it into ctx.Add. Partly filled images go through FillTriangles, which appends points and
// matching texture coordinates: AddQuad builds the bars, and BorderPoint finds the outer points of
// the radial fan. Rectangles and angles are in draw space, where y grows downwards, so a growing
// angle turns clockwise.
RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Text::EmitDraw(DrawContext& ctx) const {
    if (text.empty())
        return;
    DrawCommand c;
    c.op = DrawOp::Text;
    c.rect = ctx.rect;
    c.color = ctx.ColorOf(*this);
    c.text = text;
    // The context's scale brings the font size into draw space: size 20 at scale 1.5 is drawn at
    // 30.
    c.fontSize = static_cast<float>(fontSize) * ctx.scale;
    c.alignment = alignment;
    c.wrap = wrap;
    c.lineSpacing = lineSpacing;
    ctx.Add(std::move(c));
}

namespace {

// Where a ray from the centre of `r` at `angle` (radians, y-down, clockwise) leaves it.
Vector2 BorderPoint(const Rect& r, float angle) {
    Vector2 c = r.center();
    Vector2 d{std::cos(angle), std::sin(angle)};
    // Distances along the ray to the side edges and to the top or bottom edge; the shorter one is
    // where it leaves. In a 100 by 50 rectangle, angle 0 gives tx 50, and ty takes the huge value
    // that avoids a division by almost zero, so the point lies 50 right of the centre.
    float tx = std::abs(d.x) > 1e-6f ? r.width * 0.5f / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? r.height * 0.5f / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void AddQuad(const Rect& q, const Rect& r, Vector2 uv0, Vector2 uv1, std::vector<Vector2>& points,
             std::vector<Vector2>& uvs) {
    Vector2 a = q.min(), b{q.x + q.width, q.y}, c = q.max(), d{q.x, q.y + q.height};
    for (Vector2 p : {a, b, c, a, c, d})
        points.push_back(p);
    for (Vector2 p : {a, b, c, a, c, d}) {
        // Measured against the whole of r, not the quad, so a partial fill crops the texture
        // instead of squeezing it: a left fill of 0.25 with u running from 0 to 1 ends at u 0.25.
        // An r without area maps to uv0.
        Vector2 t = r.width > 0 && r.height > 0 ? (p - r.min()) / r.size() : Vector2(0, 0);
        uvs.push_back(uv0 + t * (uv1 - uv0));
    }
}

}  // namespace

// Appends to both vectors without clearing them, three entries per triangle, and keeps them the
// same length. An amount outside 0 to 1 is clamped.
void FillTriangles(const Rect& r, FillMethod method, int origin, float amount, bool clockwise, Vector2 uv0, Vector2 uv1,
                   std::vector<Vector2>& points, std::vector<Vector2>& uvs) {
    float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0)
        return;
    switch (method) {
        case FillMethod::Horizontal: {
            Rect q = origin == 1 ? Rect{r.x + r.width * (1 - a), r.y, r.width * a, r.height}
                                 : Rect{r.x, r.y, r.width * a, r.height};
            AddQuad(q, r, uv0, uv1, points, uvs);
            return;
        }
        case FillMethod::Vertical: {
            // With y downwards, a fill from the bottom must start lower: amount 0.25 of a height
            // of 100 begins at r.y + 75.
            Rect q = origin == 1 ? Rect{r.x, r.y, r.width, r.height * a}
                                 : Rect{r.x, r.y + r.height * (1 - a), r.width, r.height * a};
            AddQuad(q, r, uv0, uv1, points, uvs);
            return;
        }
        case FillMethod::Radial360: {
            constexpr float pi = std::numbers::pi_v<float>;
            const float starts[4] = {pi / 2, 0, -pi / 2, pi};  // bottom, right, top, left in y-down
            float start = starts[std::clamp(origin, 0, 3)];
            float sweep = a * 2 * pi * (clockwise ? 1.0f : -1.0f);
            // the fan's edge bends only at the corners, so those are the extra points it needs
            std::vector<float> angles{0};
            float hw = r.width * 0.5f, hh = r.height * 0.5f;
            for (float corner : {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
                float rel = corner - start;
                if (clockwise) {
                    // Brings the corner's offset from the start into the range from 0 up to a full
                    // turn; the second fmod is needed because the first keeps a negative sign. On
                    // a square filled a quarter clockwise from the top, only the top-right corner,
                    // at pi/4, lies inside the sweep of pi/2, which makes two triangles.
                    rel = std::fmod(std::fmod(rel, 2 * pi) + 2 * pi, 2 * pi);
                    if (rel > 0 && rel < sweep)
                        angles.push_back(rel);
                } else {
                    rel = -std::fmod(std::fmod(-rel, 2 * pi) + 2 * pi, 2 * pi);
                    if (rel < 0 && rel > sweep)
                        angles.push_back(rel);
                }
            }
            angles.push_back(sweep);
            // Neighbouring angles become one triangle each, so they must run in the direction of
            // the sweep, which is downwards when the offsets are negative.
            std::sort(angles.begin(), angles.end(),
                      [clockwise](float x, float y) { return clockwise ? x < y : x > y; });
            Vector2 c = r.center();
            auto uvOf = [&](Vector2 p) {
                Vector2 t = r.width > 0 && r.height > 0 ? (p - r.min()) / r.size() : Vector2(0, 0);
                return uv0 + t * (uv1 - uv0);
            };
            for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                Vector2 p0 = BorderPoint(r, start + angles[i]);
                Vector2 p1 = BorderPoint(r, start + angles[i + 1]);
                for (Vector2 p : {c, p0, p1}) {
                    points.push_back(p);
                    uvs.push_back(uvOf(p));
                }
            }
            return;
        }
    }
}

void Image::EmitDraw(DrawContext& ctx) const {
    Vector4 col = ctx.ColorOf(*this);
    Rect r = ctx.rect;
    Vector2 uv0{0, 0}, uv1{1, 1};
    std::shared_ptr<Texture2D> tex = sprite ? sprite->texture : nullptr;
    if (tex && tex->width() > 0 && tex->height() > 0) {
        Vector2 ts{static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        Rect sr = sprite->rect.width > 0 && sprite->rect.height > 0 ? sprite->rect : Rect{0, 0, ts.x, ts.y};
        uv0 = sr.min() / ts;
        uv1 = sr.max() / ts;
        if (preserveAspect && sr.height > 0 && r.height > 0) {
            float aspect = sr.width / sr.height;
            // Too wide a rectangle loses width, too tall a one loses height, and the rest is split
            // evenly. A square sprite in 200 by 100 becomes 100 wide, moved right by 50.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r = Rect{r.x + (r.width - w) * 0.5f, r.y, w, r.height};
            } else {
                float h = r.width / aspect;
                r = Rect{r.x, r.y + (r.height - h) * 0.5f, r.width, h};
            }
        }
    }
    DrawCommand c;
    c.color = col;
    c.texture = tex;
    if (type == ImageType::Filled) {
        c.op = DrawOp::Triangles;
        c.rect = r;
        FillTriangles(r, fillMethod, fillOrigin, fillAmount, fillClockwise, uv0, uv1, c.points, c.uvs);
        if (c.points.empty())
            return;
    } else if (tex) {
        c.op = DrawOp::Image;
        c.rect = r;
        c.uv0 = uv0;
        c.uv1 = uv1;
    } else {
        c.op = DrawOp::FillRect;
        c.rect = r;
        c.rounding = cornerRadius * ctx.scale;
    }
    ctx.Add(std::move(c));
}

void RawImage::EmitDraw(DrawContext& ctx) const {
    DrawCommand c;
    c.rect = ctx.rect;
    c.color = ctx.ColorOf(*this);
    if (!texture) {
        c.op = DrawOp::FillRect;
        ctx.Add(std::move(c));
        return;
    }
    c.op = DrawOp::Image;
    c.texture = texture;
    c.uv0 = uvRect.min();
    c.uv1 = uvRect.max();
    // A render texture is sampled with v mirrored: a uvRect with y 0 and height 1 gives uv0.y 1
    // and uv1.y 0.
    if (dynamic_cast<const RenderTexture*>(texture.get())) {
        c.uv0.y = 1 - uvRect.y;
        c.uv1.y = 1 - (uvRect.y + uvRect.height);
    }
    ctx.Add(std::move(c));
}

}  // namespace ew::ui
