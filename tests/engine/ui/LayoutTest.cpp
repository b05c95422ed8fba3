// Vertical, horizontal and grid layout positions, and content that grows with its children.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Layout.h"

namespace ew::ui::test {
namespace {

class LayoutTest : public UiTest {
protected:
    // Canvas rect of a child, measured from the parent's top-left corner, y downwards.
    static Rect FromTopLeft(const GameObject* parent, const GameObject* child) {
        Rect p = parent->GetComponent<RectTransform>()->canvasRect();
        Rect c = child->GetComponent<RectTransform>()->canvasRect();
        // The canvas rects have y pointing up with the origin at the lower edge, so the distance
        // from the top is the difference of the upper edges. With a parent from -200 to 200 and a
        // child from 155 to 195, it is 200 - 195 = 5.
        return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
    }
};

TEST_F(LayoutTest, VerticalListStacksChildrenWithPaddingSpacingAndAlignment) {
    GameObject* list = Box("List", nullptr, {0.5f, 0.5f}, {300, 400});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected positions show: 10 + 20 is taken from
    // the width and 5 from the top.
    group->padding = {10, 20, 5, 0};
    group->spacing = 8;
    group->childAlignment = TextAnchor::UpperCenter;
    GameObject* a = Box("A", list, {0.5f, 0.5f}, {100, 40});
    GameObject* skipped = Box("Skipped", list, {0.5f, 0.5f}, {100, 40});
    // An inactive child takes up neither height nor spacing, so B follows A after a single gap of
    // 8.
    skipped->SetActive(false);
    GameObject* b = Box("B", list, {0, 0}, {200, 60});
    b->GetComponent<RectTransform>()->pivot = {0.2f, 0.9f};  // a pivot does not move it
    GameObject* ignored = Box("Ignored", list, {0, 0}, {10, 10}, {3, 4});
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;

    RebuildLayout(scene());
    // inner width 270 from x 10; children centred across it
    EXPECT_EQ(FromTopLeft(list, a), (Rect{10 + 85, 5, 100, 40}));
    EXPECT_EQ(FromTopLeft(list, b), (Rect{10 + 35, 5 + 40 + 8, 200, 60}));
    EXPECT_EQ(ignored->GetComponent<RectTransform>()->anchoredPosition, Vector2(3, 4));
    // The width is the widest child plus side padding, 230; the height is the sum of the children,
    // one gap and the top padding, 113.
    EXPECT_EQ(group->PreferredSize(), Vector2(30 + 200, 5 + 40 + 8 + 60));

    group->childAlignment = TextAnchor::LowerRight;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    RebuildLayout(scene());
    // The stack is 40 + 8 + 60 = 108 tall and ends at the lower edge, as the bottom padding is 0.
    // The children now fill the inner width of 270, so aligning right has no room left to move
    // them.
    EXPECT_EQ(FromTopLeft(list, a), (Rect{10, 400 - 108 - 0, 270, 40}));
    EXPECT_EQ(FromTopLeft(list, b), (Rect{10, 400 - 60, 270, 60}));
}

TEST_F(LayoutTest, HorizontalRowUsesPreferredSizesOfLayoutElements) {
    GameObject* row = Box("Row", nullptr, {0, 0}, {500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = true;
    group->childAlignment = TextAnchor::MiddleLeft;
    GameObject* a = Box("A", row, {0, 0}, {50, 50});
    // Only the width is overridden. B has no such element and keeps its 80, starting at 120 + 10 =
    // 130; each child is centred in the height of 100 by itself.
    a->AddComponent<LayoutElement>()->preferredWidth = 120;
    GameObject* b = Box("B", row, {0, 0}, {80, 20});
    RebuildLayout(scene());
    EXPECT_EQ(FromTopLeft(row, a), (Rect{0, 25, 120, 50}));
    EXPECT_EQ(FromTopLeft(row, b), (Rect{130, 40, 80, 20}));
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    GameObject* grid = Box("Grid", nullptr, {0.5f, 0.5f}, {350, 400});
    auto* group = grid->AddComponent<GridLayoutGroup>();
    group->cellSize = {100, 80};
    group->spacing = {10, 5};
    group->padding = {5, 5, 10, 10};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Box("Cell" + std::to_string(i), grid, {0.5f, 0.5f}, {1, 1}));
    RebuildLayout(scene());
    // 340 units across fit three cells of 100 with 10 between
    int cols = 0, rows = 0;
    group->GridShape(5, cols, rows);
    // Three cells need 3 * 100 + 2 * 10 = 320 of the 340; a fourth would need 430.
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(FromTopLeft(grid, cells[0]), (Rect{5, 10, 100, 80}));
    EXPECT_EQ(FromTopLeft(grid, cells[2]), (Rect{5 + 220, 10, 100, 80}));
    // Index 4 is row 1, column 1, so it moves by one cell and one gap each way: 110 across and 85
    // down.
    EXPECT_EQ(FromTopLeft(grid, cells[4]), (Rect{5 + 110, 10 + 85, 100, 80}));

    group->constraint = GridConstraint::FixedColumnCount;
    group->constraintCount = 2;
    group->childAlignment = TextAnchor::UpperCenter;
    RebuildLayout(scene());
    // a block of 210 centred in the inner width 340
    EXPECT_EQ(FromTopLeft(grid, cells[3]), (Rect{5 + 65 + 110, 10 + 85, 100, 80}));
    EXPECT_EQ(FromTopLeft(grid, cells[4]), (Rect{5 + 65, 10 + 170, 100, 80}));
    // Five cells in two columns need three rows, hence 220 × 270 including padding.
    EXPECT_EQ(group->PreferredSize(), Vector2(10 + 210, 20 + 3 * 80 + 2 * 5));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListWithItsChildren) {
    GameObject* content = Box("Content", nullptr, {0, 1}, {300, 0});
    content->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    content->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 3; ++i)
        Box("Line", content, {0, 1}, {300, 50});
    RebuildLayout(scene());
    // Three lines and two gaps: 3 * 50 + 2 * 4 = 158, although the box began with height 0. The
    // fourth line adds 54 once the layout is rebuilt.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().height, 158);
    Box("Line", content, {0, 1}, {300, 50});
    RebuildLayout(scene());
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().height, 212);
}

}  // namespace
}  // namespace ew::ui::test
