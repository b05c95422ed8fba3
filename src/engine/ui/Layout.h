// Layout groups arrange the active children of their object: a vertical or horizontal list, or
// a grid of equal cells. A content size fitter makes its object as big as its layout group
// needs (a chat list that grows with every line). Children with a LayoutElement may state their
// preferred size or opt out.
//
// Layout is applied by RebuildLayout, which the event system runs before it hit-tests and the
// draw pass before it draws; a scroll view runs it before it reads or sets its position. A
// child's placement (anchors top-left, size, position) is then owned by its group.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace ew {
class GameObject;
class Scene;
}  // namespace ew

namespace ew::ui {

class RectTransform;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // < 0: not set
    float preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size this group needs for its children (canvas units).
    virtual Vector2 PreferredSize() const = 0;
    // Places the children inside this object's rect.
    virtual void Apply() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* ownRect() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;      // set the children's widths
    bool childControlHeight = false;     // set the children's heights
    bool childForceExpandWidth = false;  // with control: fill the free space across the axis
    bool childForceExpandHeight = false;

    Vector2 PreferredSize() const override;
    void Apply() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;  // 0 horizontal, 1 vertical
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
const char* GridConstraintName(GridConstraint c);

// Cells fill rows from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `count` children in this group's current width or height.
    void GridShape(int count, int& columns, int& rows) const;
    Vector2 PreferredSize() const override;
    void Apply() override;
};

enum class FitMode { Unconstrained, PreferredSize };
const char* FitModeName(FitMode mode);

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
};

// The size an element asks of a layout group: its LayoutElement's preferred size, else its
// own group's preferred size, else its current size.
Vector2 PreferredSizeOf(const RectTransform& rt);

void RebuildLayout(const Scene& scene);
void RebuildLayout(GameObject& root);

}  // namespace ew::ui
