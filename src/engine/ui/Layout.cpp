// Layout groups and content size fitters.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ew::ui {
namespace {

// Sizes and places UI elements by walking the object tree from the top down. Visit first lets a
// content size fitter resize the object, then lets its enabled layout groups place the children,
// and only then goes into those children, because each step reads the rectangle the previous one
// set. Sizes are asked for in the other direction: PreferredSizeOf calls a group's PreferredSize,
// which calls PreferredSizeOf for the children of a list, down through nested groups. Groups write
// their results through PlaceChild, which takes over the child's anchors, size and position.
const LayoutGroup* EnabledGroup(const GameObject* go) {
    for (const LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (g->enabled())
            return g;
    }
    return nullptr;
}

// Puts a child at (x, y) from the parent's top-left corner (y downwards) with this size.
void PlaceChild(RectTransform& child, float x, float y, float w, float h) {
    // Both anchors meet at the parent's top-left corner, so sizeDelta is the size itself and a
    // stretched child stops stretching. Anchored positions refer to the pivot and grow upwards: a
    // child of 100 by 40 with a centred pivot, put at (10, 20), gets (60, -40).
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    child.anchoredPosition = {x + child.pivot.x * w, -(y + (1 - child.pivot.y) * h)};
}

}  // namespace

// Later sources override earlier ones, and the LayoutElement does so for each axis alone: with
// only preferredHeight set, the width still comes from the group or the current rectangle. A
// preferred size of 0 counts as set.
Vector2 PreferredSizeOf(const RectTransform& rt) {
    Vector2 size = rt.rect().size();
    if (const LayoutGroup* g = EnabledGroup(rt.gameObject()))
        size = g->PreferredSize();
    if (const LayoutElement* e = rt.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0)
            size.x = e->preferredWidth;
        if (e->preferredHeight >= 0)
            size.y = e->preferredHeight;
    }
    return size;
}

// Keeps the order of the transform's children, which is the order of placement. Children that are
// inactive, have no RectTransform or opt out take neither room nor spacing.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const Transform* t : transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf())
            continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt)
            continue;
        const LayoutElement* e = go->GetComponent<LayoutElement>();
        if (e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

RectTransform* LayoutGroup::ownRect() const {
    return GetComponent<RectTransform>();
}

// Sums the children along the axis and takes the largest across it. A vertical list with 10 of
// padding at top and bottom, three children of height 30 and spacing 5 needs 20 + 90 + 10 = 120.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    int along = axis_;
    int across = 1 - axis_;
    Vector2 size{padding.horizontal(), padding.vertical()};
    float sum = 0;
    float widest = 0;
    auto children = LayoutChildren();
    for (const RectTransform* c : children) {
        Vector2 p = PreferredSizeOf(*c);
        sum += p[along];
        widest = std::max(widest, p[across]);
    }
    if (!children.empty())
        sum += spacing * static_cast<float>(children.size() - 1);
    size[along] += sum;
    size[across] += widest;
    return size;
}

void HorizontalOrVerticalLayoutGroup::Apply() {
    RectTransform* self = ownRect();
    if (!self)
        return;
    Rect r = self->rect();
    int along = axis_;
    int across = 1 - axis_;
    Vector2 inner{r.width - padding.horizontal(), r.height - padding.vertical()};
    bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
    bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
    bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;

    auto children = LayoutChildren();
    if (children.empty())
        return;
    // All sizes are settled before the first child is placed, because both expansion and alignment
    // depend on the total.
    std::vector<Vector2> sizes;
    float total = 0;
    for (const RectTransform* c : children) {
        Vector2 pref = PreferredSizeOf(*c);
        Vector2 cur = c->rect().size();
        Vector2 s{0, 0};
        s[along] = controlAlong ? pref[along] : cur[along];
        // Expanding across the axis takes effect only when the group controls that size; otherwise
        // the child keeps its current one.
        s[across] = controlAcross ? (expandAcross ? inner[across] : pref[across]) : cur[across];
        sizes.push_back(s);
        total += s[along];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    float free = inner[along] - total;
    // Free space is shared equally: 300 of inner width, two children of 100 and spacing 20 leave
    // 80, so each grows to 140. Children that need too much room are not shrunk.
    if (controlAlong && expandAlong && free > 0) {
        float extra = free / static_cast<float>(children.size());
        for (Vector2& s : sizes)
            s[along] += extra;
        total = inner[along];
        free = 0;
    }
    // alignment: fraction of the free space before the first child, and across each child
    float fracAlong = along == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
    float fracAcross = across == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
    float padStartAlong = along == 0 ? padding.left : padding.top;
    float padStartAcross = across == 0 ? padding.left : padding.top;
    // When the children overflow, free is negative and counts as 0, so the list starts at the
    // padding and runs out at the far end whatever the alignment.
    float pos = padStartAlong + std::max(0.0f, free) * fracAlong;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2& s = sizes[i];
        float offAcross = padStartAcross + (inner[across] - s[across]) * fracAcross;
        Vector2 at{0, 0};
        at[along] = pos;
        at[across] = offAcross;
        PlaceChild(*children[i], at.x, at.y, s.x, s.y);
        pos += s[along] + spacing;
    }
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    columns = rows = 0;
    if (count <= 0)
        return;
    // At least 1, since it is used as a divisor. The other dimension is rounded up: 7 children in
    // 3 columns need (7 + 2) / 3 = 3 rows.
    int k = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = k;
        rows = (count + k - 1) / k;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = k;
        columns = (count + k - 1) / k;
    } else {
        const RectTransform* self = ownRect();
        float width = self ? self->rect().width : 0;
        // One spacing is added because the last column has no gap after it: width 320 without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The small term below
        // keeps an exact fit from losing a column to rounding.
        float avail = width - padding.horizontal() + spacing.x;
        float step = cellSize.x + spacing.x;
        columns = step > 0 ? std::max(1, static_cast<int>(std::floor(avail / step + 1e-4f))) : 1;
        columns = std::min(columns, count);
        rows = (count + columns - 1) / columns;
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = 0, rows = 0;
    GridShape(n, cols, rows);
    auto span = [](int k, float cell, float gap) {
        return k > 0 ? static_cast<float>(k) * cell + static_cast<float>(k - 1) * gap : 0.0f;
    };
    return {padding.horizontal() + span(cols, cellSize.x, spacing.x),
            padding.vertical() + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Apply() {
    RectTransform* self = ownRect();
    if (!self)
        return;
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    int cols = 0, rows = 0;
    GridShape(n, cols, rows);
    // Zero columns means there are no children; leaving here also protects the divisions by cols
    // and rows below.
    if (cols == 0)
        return;
    Rect r = self->rect();
    float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float x0 = padding.left + std::max(0.0f, r.width - padding.horizontal() - blockW) * AnchorX(childAlignment);
    float y0 = padding.top + std::max(0.0f, r.height - padding.vertical() - blockH) * AnchorY(childAlignment);
    for (int i = 0; i < n; ++i) {
        // A fixed row count fills each column downwards before starting the next; the other modes
        // fill row by row. With 2 fixed rows, child 3 lands in column 1, row 1.
        int col = constraint == GridConstraint::FixedRowCount ? i / rows : i % cols;
        int row = constraint == GridConstraint::FixedRowCount ? i % rows : i / cols;
        PlaceChild(*children[static_cast<std::size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                   y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

namespace {

void Visit(GameObject& go) {
    if (!go.activeSelf())
        return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) {
        if (const ContentSizeFitter* f = go.GetComponent<ContentSizeFitter>(); f && f->enabled()) {
            // Measured once, before either axis is changed, so both fits use the same preferred
            // size.
            Vector2 pref = PreferredSizeOf(*rt);
            if (f->horizontalFit == FitMode::PreferredSize)
                rt->SetSizeWithCurrentAnchors(0, pref.x);
            if (f->verticalFit == FitMode::PreferredSize)
                rt->SetSizeWithCurrentAnchors(1, pref.y);
        }
        for (LayoutGroup* g : go.GetComponents<LayoutGroup>()) {
            if (g->enabled())
                g->Apply();
        }
    }
    for (Transform* child : go.transform().children())
        Visit(*child->gameObject());
}

}  // namespace

// Starts at root itself: groups and fitters above it are not run again, and only root's own active
// flag is tested, not its ancestors'.
void RebuildLayout(GameObject& root) {
    Visit(root);
}

void RebuildLayout(const Scene& scene) {
    for (Canvas* c : RootCanvasesInDrawOrder(scene)) {
        // Visit tests just the object's own flag, so a canvas below an inactive parent has to be
        // ruled out here.
        if (c->gameObject()->activeInHierarchy())
            Visit(*c->gameObject());
    }
}

}  // namespace ew::ui
