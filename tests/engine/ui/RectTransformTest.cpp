// Rect placement from anchors, pivots and sizes, canvas scaling and the screen mapping.
#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace ew::ui::test {
namespace {

// Feeds a table of anchor, pivot and size settings through canvasRect(), then follows local scale
// into a child's rect and canvas units into window pixels and back. Canvas rects have y running
// upwards, while the screen checks count pixels down from the top. The screen size is set outside
// the fixture object, so the test that enlarges it relies on the next SetUp to put 1280 × 720
// back.
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // in the canvas of 1280 × 720, via a 400 × 200 parent at (100, 50)
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
    // The parent spans 100 to 500 by 50 to 250. A rect starts at anchor point plus position minus
    // pivot times size: the centred case gives 300 - 50 = 250 and 150 - 20 = 130. Where the
    // anchors stretch, sizeDelta is added to the span between them, so -20 leaves a width of 380.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30}, {110, 200, 50, 30}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 60}, {440, 50, 60, 60}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        {"stretched across, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {100, 215, 400, 30}},
        {"pivot moves the rect, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 40},
         {300, 150, 100, 40}},
    };
    GameObject* parent = Box("Parent", nullptr, {0, 0}, {400, 200}, {100, 50});
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = CreateUiObject(scene(), "Child", parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        Rect r = rt->canvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, ScaleAppliesAboutThePivotAndCarriesToChildren) {
    GameObject* button = Box("Button", nullptr, {0.5f, 0.5f}, {100, 50});
    button->transform().localScale = {3, 3, 3};
    Rect r = button->GetComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(r.width, 300);
    EXPECT_FLOAT_EQ(r.height, 150);
    EXPECT_FLOAT_EQ(r.center().x, 640);
    EXPECT_FLOAT_EQ(r.center().y, 360);

    // The icon sits in the button's lower-left corner, which scaling has pushed 150 left of and 75
    // below the centre.
    GameObject* icon = Box("Icon", button, {0, 0}, {10, 10});
    Rect ir = icon->GetComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(ir.x, 640 - 150);
    EXPECT_FLOAT_EQ(ir.y, 360 - 75);
    EXPECT_FLOAT_EQ(ir.width, 30);
}

TEST_F(RectTransformTest, CanvasScalesWithTheScreenFromItsReferenceResolution) {
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->Scale({2560, 1440}), 2);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->Scale({1280, 1440}), 2);
    // halving one axis and doubling the other cancel out half way
    canvas->matchWidthOrHeight = 0.5f;
    // The two ratios are 0.5 and 2. A plain average would give 1.25, so only a geometric blend
    // passes.
    EXPECT_NEAR(canvas->Scale({640, 1440}), 1, 1e-5f);

    SetCanvasScreen({2560, 1440});
    GameObject* go = Box("Corner", nullptr, {1, 1}, {100, 100});
    Vector2 px;
    ASSERT_TRUE(go->GetComponent<RectTransform>()->CenterOnScreen(px));
    EXPECT_FLOAT_EQ(px.x, 2560 - 100);  // a 100-unit box is 200 pixels at scale 2
    EXPECT_FLOAT_EQ(px.y, 100);
    Vector2 local;
    // the element's own space has its origin at the pivot, here its upper-right corner
    ASSERT_TRUE(go->GetComponent<RectTransform>()->ScreenToLocal({2460, 100}, local));
    // The pixel is the box's centre, 100 pixels from the corner. The answer is back in canvas
    // units, and negative because it lies left of and below the pivot.
    EXPECT_FLOAT_EQ(local.x, -50);
    EXPECT_FLOAT_EQ(local.y, -50);
}

}  // namespace
}  // namespace ew::ui::test
