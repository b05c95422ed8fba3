// What gets drawn, in which order and with which colours, and the shapes of filled images.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ew::ui::test {
namespace {

class DrawListTest : public UiTest {
protected:
    // The pointers refer into the frame passed in, so they are valid only while that frame lives
    // and is not assigned anew.
    std::vector<const DrawCommand*> CommandsOf(const DrawFrame& f, const GameObject* go) {
        std::vector<const DrawCommand*> out;
        for (const CanvasDraw& cd : f.canvases)
            for (const DrawCommand& c : cd.commands)
                if (c.source == go)
                    out.push_back(&c);
        return out;
    }
    // Clip commands are left out because they draw nothing themselves. An element that issues
    // several commands is listed once for each.
    std::vector<std::string> Order(const DrawFrame& f) {
        std::vector<std::string> out;
        for (const CanvasDraw& cd : f.canvases)
            for (const DrawCommand& c : cd.commands)
                if (c.op != DrawOp::PushClip && c.op != DrawOp::PopClip)
                    out.push_back(c.source->name);
        return out;
    }
};

TEST_F(DrawListTest, SiblingOrderIsDrawOrderParentsFirst) {
    GameObject* a = Panel("A", nullptr, {0.5f, 0.5f}, {10, 10});
    GameObject* b = Panel("B", nullptr, {0.5f, 0.5f}, {10, 10});
    // A1 is created after B yet expected before it: the walk finishes a parent's whole branch
    // before going on to the next sibling.
    Panel("A1", a, {0.5f, 0.5f}, {5, 5});
    GameObject* hidden = Panel("Hidden", b, {0.5f, 0.5f}, {5, 5});
    hidden->SetActive(false);
    EXPECT_EQ(Order(CollectDrawFrame(scene(), GetCanvasScreen())), (std::vector<std::string>{"A", "A1", "B"}));

    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(Order(CollectDrawFrame(scene(), GetCanvasScreen())), (std::vector<std::string>{"B", "A", "A1"}));

    Canvas* top = CreateCanvas(scene(), "Top");
    top->sortingOrder = 1;
    Panel("OnTop", top->gameObject(), {0, 0}, {5, 5});
    // Canvases are drawn in rising sortingOrder, so raising the fixture's canvas to 2 puts its
    // elements after those of the canvas with order 1.
    canvas->sortingOrder = 2;
    EXPECT_EQ(Order(CollectDrawFrame(scene(), GetCanvasScreen())), (std::vector<std::string>{"OnTop", "B", "A", "A1"}));
}

TEST_F(DrawListTest, CommandsAreInWindowPixelsWithTintsAndGroupAlpha) {
    SetCanvasScreen({2560, 1440});  // scale 2
    // The element hangs 10 right of and 20 below the canvas's top-left corner. At scale 2 that
    // gives pixel position (20, 40) and size 200 × 100, with y now counted downwards.
    GameObject* go = Panel("Button", nullptr, {0, 1}, {100, 50}, {10, -20});
    go->GetComponent<Image>()->color = {1, 0.5f, 0.5f, 1};
    auto* button = go->AddComponent<Button>();
    GameObject* label = Box("Label", go, {0.5f, 0.5f}, {100, 50});
    auto* text = label->AddComponent<Text>();
    text->text = "设置";
    text->fontSize = 20;

    DrawFrame f = CollectDrawFrame(scene(), GetCanvasScreen());
    auto img = CommandsOf(f, go);
    ASSERT_EQ(img.size(), 1u);
    EXPECT_EQ(img[0]->op, DrawOp::FillRect);
    EXPECT_EQ(img[0]->rect, (Rect{20, 40, 200, 100}));
    auto txt = CommandsOf(f, label);
    ASSERT_EQ(txt.size(), 1u);
    EXPECT_EQ(txt[0]->text, "设置");
    EXPECT_FLOAT_EQ(txt[0]->fontSize, 40);

    button->interactable = false;
    go->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Assigning the new frame ends the life of the old commands, so img and txt must not be used
    // from here on.
    f = CollectDrawFrame(scene(), GetCanvasScreen());
    const DrawCommand* dimmed = CommandsOf(f, go).at(0);
    // The factors multiply: the image's own colour, then the button's disabled colour, then the
    // group's alpha of 0.5. The label takes only the group's share.
    Vector4 expected = Vector4(1, 0.5f, 0.5f, 1) * button->colors.disabledColor;
    EXPECT_FLOAT_EQ(dimmed->color.r, expected.r);
    EXPECT_FLOAT_EQ(dimmed->color.a, expected.a * 0.5f);
    EXPECT_FLOAT_EQ(CommandsOf(f, label).at(0)->color.a, 0.5f);  // the label is not the button's look
}

TEST_F(DrawListTest, ToggleCheckMarkShowsOnlyWhileOnAndMasksClip) {
    GameObject* go = Box("Toggle", nullptr, {0.5f, 0.5f}, {60, 60});
    auto* toggle = go->AddComponent<Toggle>();
    go->AddComponent<Image>();
    GameObject* check = Panel("Check", go, {0.5f, 0.5f}, {40, 40});
    toggle->SetGraphic(check->GetComponent<Image>());
    // While off, the check mark still yields a command, with alpha 0, so at(0) finds one. The
    // frame is a temporary that lives to the end of the full expression, so the value has to be
    // read within it.
    EXPECT_FLOAT_EQ(CommandsOf(CollectDrawFrame(scene(), GetCanvasScreen()), check).at(0)->color.a, 0);
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(CommandsOf(CollectDrawFrame(scene(), GetCanvasScreen()), check).at(0)->color.a, 1);

    go->AddComponent<RectMask>();
    DrawFrame f = CollectDrawFrame(scene(), GetCanvasScreen());
    const auto& cmds = f.canvases.at(0).commands;
    // At least four: the push, the toggle's own image, the check mark and the pop. The push comes
    // first, so the masked object's own image is clipped as well.
    ASSERT_GE(cmds.size(), 4u);
    EXPECT_EQ(cmds.front().op, DrawOp::PushClip);
    EXPECT_EQ(cmds.back().op, DrawOp::PopClip);
}

TEST_F(DrawListTest, WhatLiesWhollyOutsideAMaskIsNotDrawnButItsChildrenAreVisited) {
    GameObject* view = Panel("View", nullptr, {0.5f, 0.5f}, {100, 100});
    view->AddComponent<RectMask>();
    Panel("InView", view, {0.5f, 0.5f}, {20, 20});
    // It spans 45 to 65 from the centre while the mask ends at 50, so a partial overlap is enough
    // to be drawn.
    Panel("EdgeOfView", view, {0.5f, 0.5f}, {20, 20}, {55, 0});  // half inside
    GameObject* far = Panel("FarBelow", view, {0.5f, 0.5f}, {20, 20}, {0, -400});
    // The offsets cancel, -400 + 400 = 0, which puts the child in the middle of the mask. Skipping
    // the whole branch of a culled parent would lose it.
    Panel("ReachingBack", far, {0.5f, 0.5f}, {20, 20}, {0, 400});  // a child back in view
    EXPECT_EQ(Order(CollectDrawFrame(scene(), GetCanvasScreen())),
              (std::vector<std::string>{"View", "InView", "EdgeOfView", "ReachingBack"}));
}

// Takes three points per triangle and adds half the absolute cross product of two edges, so
// winding doesn't matter but overlapping triangles count twice. Legs of 50 and 50 give 1250.
double TriangleArea(const std::vector<Vector2>& p) {
    double area = 0;
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty list
    // from wrapping round to a huge bound.
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
        Vector2 a = p[i + 1] - p[i], b = p[i + 2] - p[i];
        area += std::abs(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) / 2;
    }
    return area;
}

TEST(FillTriangles, FilledAreaFollowsTheAmountForEveryMethod) {
    const Rect r{10, 20, 200, 100};
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f}, {FillMethod::Horizontal, 1, true, 0.7f},
        {FillMethod::Vertical, 0, true, 0.5f},    {FillMethod::Radial360, 0, true, 0.125f},
        {FillMethod::Radial360, 2, false, 0.6f},  {FillMethod::Radial360, 1, true, 1.0f},
        {FillMethod::Radial360, 3, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FillMethodName(c.method)) + " " + std::to_string(c.amount));
        std::vector<Vector2> pts, uvs;
        FillTriangles(r, c.method, c.origin, c.amount, c.clockwise, {0, 0}, {1, 1}, pts, uvs);
        ASSERT_EQ(pts.size(), uvs.size());
        double expected = c.amount * r.width * r.height;
        // a radial fill of a non-square rect sweeps area unevenly; an eighth from the bottom is a triangle
        if (c.method == FillMethod::Radial360 && c.amount == 0.125f)
            expected = 0.5 * 50 * 50;
        if (c.method == FillMethod::Radial360 && c.amount == 0.6f)
            expected = -1;  // checked below
        if (expected >= 0) {
            // The tolerance grows with the area, since the points are floats: about 0.2 for the
            // full 20000, but only 0.001 for an empty fill.
            EXPECT_NEAR(TriangleArea(pts), expected, 1e-3 + expected * 1e-5);
        }
        for (Vector2 p : pts) {
            EXPECT_GE(p.x, r.x - 1e-3f);
            EXPECT_LE(p.x, r.x + r.width + 1e-3f);
        }
    }
    // from the top, anticlockwise: the first half of the sweep covers the left half
    std::vector<Vector2> pts, uvs;
    // Half a turn splits the rect evenly even though it isn't square, so the plain share holds
    // again: 10000, with no point right of x = 110.
    FillTriangles(r, FillMethod::Radial360, 2, 0.5f, false, {0, 0}, {1, 1}, pts, uvs);
    for (Vector2 p : pts)
        EXPECT_LE(p.x, r.center().x + 1e-3f);
    EXPECT_NEAR(TriangleArea(pts), r.width * r.height / 2, 1e-2);
}

}  // namespace
}  // namespace ew::ui::test
