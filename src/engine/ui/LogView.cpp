// The log console's list view.
#include "engine/ui/LogView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"

namespace ew::ui {
namespace {
// Stores coloured lines and draws just the ones that overlap the view. The scroll offset is shared
// by the handlers, which write it, and by EmitDraw, which reads it; both limit it with
// maxScroll(), since new lines, a resize or a direct write can leave it out of range.
constexpr float kPadding = 8;  // canvas units around the lines
}

LogView::LogView() {
    raycastTarget = true;
}

// Trimming keeps the last `maxLines` entries: with 1001 lines and a limit of 1000, one is erased
// from the front. A limit of 0 turns trimming off.
void LogView::AddLine(std::string text, const Vector4& color) {
    lines.push_back({std::move(text), color});
    if (maxLines > 0 && lines.size() > maxLines)
        lines.erase(lines.begin(), lines.end() - static_cast<long>(maxLines));
}

float LogView::maxScroll() const {
    const RectTransform* rt = rectTransform();
    float view = rt ? rt->rect().height : 0;
    return std::max(0.0f, static_cast<float>(lines.size()) * lineHeight() + 2 * kPadding - view);
}

void LogView::OnDrag(PointerEvent& e) {
    const RectTransform* rt = rectTransform();
    Vector2 now, before;
    if (!rt || !rt->ScreenToLocal(e.position, now) || !rt->ScreenToLocal(e.position - e.delta, before))
        return;
    // The inner min pulls a huge follow-the-end value back first; otherwise a small drag would be
    // lost in it. Local y points up, so dragging upwards increases the offset.
    scroll.y = std::clamp(std::min(scroll.y, maxScroll()) + (now.y - before.y), 0.0f, maxScroll());
}

void LogView::OnScroll(PointerEvent& e) {
    scroll.y = std::clamp(std::min(scroll.y, maxScroll()) - e.scrollDelta.y * lineHeight() * 3, 0.0f, maxScroll());
}

void LogView::EmitDraw(DrawContext& ctx) const {
    DrawCommand bg;
    bg.op = DrawOp::FillRect;
    bg.rect = ctx.rect;
    bg.color = style().console * ctx.ColorOf(*this);
    bg.rounding = style().rounding * 0.5f * ctx.scale;
    ctx.Add(bg);
    DrawCommand clip;
    clip.op = DrawOp::PushClip;
    clip.rect = ctx.rect;
    ctx.Add(clip);

    float s = ctx.scale;
    float lh = lineHeight() * s;
    float pad = kPadding * s;
    float offset = std::clamp(scroll.y, 0.0f, maxScroll()) * s;
    if (lh > 0) {
        auto first = static_cast<std::size_t>(std::max(0.0f, std::floor((offset - pad) / lh)));
        for (std::size_t i = first; i < lines.size(); ++i) {
            float y = ctx.rect.y + pad + static_cast<float>(i) * lh - offset;
            if (y > ctx.rect.y + ctx.rect.height)
                break;
            DrawCommand t;
            t.op = DrawOp::Text;
            t.rect = Rect{ctx.rect.x + pad, y, std::max(0.0f, ctx.rect.width - 2 * pad), lh};
            t.text = lines[i].text;
            t.color = lines[i].color;
            t.fontSize = static_cast<float>(fontSize) * s;
            t.wrap = false;
            t.alignment = TextAnchor::MiddleLeft;
            ctx.Add(std::move(t));
        }
    }
    DrawCommand pop;
    pop.op = DrawOp::PopClip;
    ctx.Add(pop);
}

}  // namespace ew::ui
