// Collects the frame's drawing commands by walking every root canvas in draw order.
#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace ew::ui {

// Flattens the interface into one command list per canvas. CollectDrawFrame publishes the window
// state, skips canvases that cannot be shown, gathers widget tints and starts a Walker at the
// canvas root. The walker goes depth first, converts rects to y-down draw space, carries group
// alpha downwards and hands drawables a DrawContext that appends to the canvas's commands. Tints
// must be complete before the walk, because ColorOf looks them up while components emit.
std::size_t DrawFrame::commandCount() const {
    std::size_t n = 0;
    for (const CanvasDraw& c : canvases)
        n += c.commands.size();
    return n;
}

// Group alpha is applied here and left out of ColorOf, so a component that passes on ColorOf's
// result gets it once. The walker's clip commands bypass this function and set their own source.
void DrawContext::Add(DrawCommand command) {
    command.source = object;
    command.color.a *= alpha;
    out->push_back(std::move(command));
}

Vector4 DrawContext::ColorOf(const Graphic& graphic) const {
    Vector4 c = graphic.color;
    if (tints) {
        auto it = tints->find(&graphic);
        if (it != tints->end())
            c *= it->second;
    }
    return c;
}

namespace {

// Serves one canvas. It is built as an aggregate, so the field order has to match the initialiser
// in CollectDrawFrame.
struct Walker {
    const CanvasScreen& screen;
    CanvasDraw& draw;
    std::unordered_map<const Graphic*, Vector4> tints;

    void AddTint(const Graphic* g, const Vector4& tint) {
        auto [it, added] = tints.emplace(g, tint);
        // A graphic shared by two widgets gets both tints: 0.5 and 0.8 in a channel make 0.4.
        if (!added) it->second *= tint;
    }
    double time;
    // the innermost mask's rectangle, in draw coordinates, while one is open
    std::vector<Rect> openMasks;

    static bool Overlaps(const Rect& a, const Rect& b) {
        // Strict comparisons: a row that merely touches the mask's edge does not overlap it.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    Rect ToDraw(const Rect& r) const {
        if (draw.worldSpace)
            return Rect{r.x, -(r.y + r.height), r.width, r.height};
        float s = draw.scale;
        // The top edge in canvas space becomes the draw-space y. With a 720-pixel window and scale
        // 1.5, the rect (10, 20, 100, 40) becomes (15, 720 - 60 * 1.5 = 630, 150, 60).
        return Rect{r.x * s, static_cast<float>(screen.height) - (r.y + r.height) * s, r.width * s, r.height * s};
    }

    void Visit(const GameObject& go, float parentAlpha) {
        if (!go.activeSelf())
            return;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt)
            return;
        float alpha = parentAlpha;
        for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
            if (g->enabled())
                alpha *= g->alpha;
        }
        DrawContext ctx;
        ctx.rect = ToDraw(rt->canvasRect());
        ctx.scale = draw.scale;
        ctx.alpha = alpha;
        ctx.time = time;
        ctx.object = &go;
        ctx.out = &draw.commands;
        ctx.tints = &tints;

        const RectMask* mask = go.GetComponent<RectMask>();
        bool clips = mask && mask->enabled();
        // what lies wholly outside an open mask cannot show: a long scrolled list draws only the
        // rows in view (its rows' children are still visited, they may reach into the view)
        const bool hidden = !openMasks.empty() && !Overlaps(ctx.rect, openMasks.back());
        // The hidden test above ran before this push, so a mask is compared with the mask around
        // it, not with itself. A hidden mask still emits its clip, because its children are
        // visited and the pop below depends on clips alone.
        if (clips) {
            DrawCommand c;
            c.op = DrawOp::PushClip;
            c.rect = ctx.rect;
            c.source = &go;
            draw.commands.push_back(std::move(c));
            openMasks.push_back(ctx.rect);
        }
        if (!hidden) {
            for (const auto& component : go.components()) {
                if (component->IsDestroyed() || !component->enabled())
                    continue;
                if (const auto* d = dynamic_cast<const Drawable*>(component.get()))
                    d->EmitDraw(ctx);
            }
        }
        for (const Transform* child : go.transform().children())
            Visit(*child->gameObject(), alpha);
        if (clips) {
            openMasks.pop_back();
            DrawCommand c;
            c.op = DrawOp::PopClip;
            c.source = &go;
            draw.commands.push_back(std::move(c));
        }
    }
};

}  // namespace

DrawFrame CollectDrawFrame(const Scene& scene, const CanvasScreen& screen, double time) {
    SetCanvasScreen(screen);
    DrawFrame frame;
    for (const Canvas* canvas : RootCanvasesInDrawOrder(scene)) {
        const GameObject& root = *canvas->gameObject();
        if (!root.activeInHierarchy())
            continue;
        CanvasDraw cd;
        cd.canvas = canvas;
        cd.worldSpace = canvas->renderMode == RenderMode::WorldSpace;
        if (cd.worldSpace && !screen.hasCamera)
            continue;
        cd.scale = canvas->Scale(screen);
        // The walker holds a reference to cd, so cd may be moved into the frame only after the
        // visit.
        Walker walker{screen, cd, {}, time};
        for (const Selectable* s : root.GetComponentsInChildren<Selectable>()) {
            if (const Graphic* g = s->targetGraphic())
                walker.AddTint(g, s->CurrentTint());
            if (const auto* t = dynamic_cast<const Toggle*>(s)) {
                if (const Graphic* check = t->graphic(); check && !t->isOn())
                    walker.AddTint(check, Vector4(1, 1, 1, 0));
            }
        }
        // ancestors of the canvas do not count: a canvas's groups start with itself
        walker.Visit(root, 1.0f);
        frame.canvases.push_back(std::move(cd));
    }
    return frame;
}

}  // namespace ew::ui
