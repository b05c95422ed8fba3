#include "player/CompassNeedle.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace ew {

Vector2 CompassNeedleGraphic::PointDirection() const {
    // the needle points up at rest; its rotation turns that in the canvas's y-up plane
    const Vector3 up = transform().localRotation * Vector3(0, 1, 0);
    Vector2 d(up.x, -up.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // a turn about x or y alone would leave nothing in the plane: keep pointing up
    return length > 1e-4f ? d / length : Vector2(0, -1);
}

void CompassNeedleGraphic::EmitDraw(ui::DrawContext& ctx) const {
    const ui::Rect& r = ctx.rect;
    const Vector2 centre = r.center();
    const float reach = 0.5f * std::fmin(r.width, r.height);
    const Vector2 along = PointDirection();
    const Vector2 across(-along.y, along.x);
    const Vector2 tip = centre + along * reach;
    const Vector2 tail = centre - along * reach;
    const Vector2 left = centre + across * (reach * widthFraction);
    const Vector2 right = centre - across * (reach * widthFraction);

    ui::DrawCommand point;
    point.op = ui::DrawOp::Triangles;
    point.rect = r;
    point.color = ctx.ColorOf(*this);
    point.points = {tip, left, right};
    point.uvs = {Vector2(0), Vector2(0), Vector2(0)};
    ui::DrawCommand back = point;
    back.color = tailColor;
    back.points = {tail, right, left};
    ctx.Add(std::move(back));
    ctx.Add(std::move(point));
}

}  // namespace ew
