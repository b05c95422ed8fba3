// The compass from the player's body to the pixels: the needle points, on the screen, the way
// the world's start lies from where the player stands and faces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "player/Compass.h"
#include "player/CompassNeedle.h"

namespace ew {
namespace {

struct Case {
    const char* what;
    Vector3 position;
    float yaw;
    Vector2 screen;  // draw space: x right, y down
};

TEST(CompassNeedle, PointsOnScreenWhereTheStartLiesFromThePlayer) {
    // the start is (0, 0, 10); facing north (+z) the screen's up is north and right is east
    const Case cases[] = {
        {"start ahead", {0, 40, -30}, 0, {0, -1}},
        {"start behind", {0, 40, 50}, 0, {0, 1}},
        {"start to the west, facing north", {25, 40, 10}, 0, {-1, 0}},
        {"start to the east, facing north", {-25, 40, 10}, 0, {1, 0}},
        {"start to the west, facing east: behind", {25, 40, 10}, 90, {0, 1}},
        {"start to the west, facing south: to the right", {25, 40, 10}, 180, {1, 0}},
        {"start to the north-east, facing north", {-20, 40, -10}, 0, {0.7071f, -0.7071f}},
    };
    Engine engine;
    Scene& s = engine.scene();
    GameObject* body = s.CreateObject("Player");
    GameObject* pointer = s.CreateObject("Compass Pointer", body);
    GameObject* canvas = ui::CreateCanvas(s, "Canvas")->gameObject();
    GameObject* dial = ui::CreateUiObject(s, "Compass", canvas);
    GameObject* needleObject = ui::CreateUiObject(s, "Needle", dial);
    needleObject->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {80, 80});
    auto* needle = needleObject->AddComponent<CompassNeedleGraphic>();
    auto* compass = dial->AddComponent<Compass>();
    compass->CompassNeedle = needleObject->GetComponent<ui::RectTransform>();
    compass->compassTransform = &pointer->transform();
    engine.Frame(0.016f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body->transform().SetPosition(c.position);
        body->transform().SetRotation(math::Euler(0, c.yaw, 0));
        compass->Update();
        const Vector2 d = needle->PointDirection();
        EXPECT_NEAR(d.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(d.y, c.screen.y, 1e-3f);

        // the drawn point (the needle's own colour) reaches out that way from the dial's centre
        const ui::DrawFrame frame = ui::CollectDrawFrame(s, ui::GetCanvasScreen());
        const ui::DrawCommand* point = nullptr;
        for (const ui::CanvasDraw& cd : frame.canvases)
            for (const ui::DrawCommand& cmd : cd.commands)
                if (cmd.source == needleObject && cmd.op == ui::DrawOp::Triangles && cmd.color == needle->color)
                    point = &cmd;
        ASSERT_NE(point, nullptr);
        ASSERT_EQ(point->points.size(), 3u);
        const Vector2 tip = point->points[0] - point->rect.center();
        const float reach = std::sqrt(tip.x * tip.x + tip.y * tip.y);
        ASSERT_GT(reach, 1.0f);
        EXPECT_NEAR(tip.x / reach, c.screen.x, 1e-3f);
        EXPECT_NEAR(tip.y / reach, c.screen.y, 1e-3f);
    }
}

}  // namespace
}  // namespace ew
