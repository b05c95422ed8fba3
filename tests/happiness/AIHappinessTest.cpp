// The happiness meter: which face shows for a happiness (thresholds and out-of-range values), the
// fill, and the world meter that shows only while a companion is offered, floating above it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "creatures/MoxAIController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "happiness/AIHappiness.h"

namespace ew {
namespace {

// Tests the happiness meter in two parts. The face for a value is asked of FaceIndex directly,
// with bounds, infinities, NaN and other numbers of faces. The meter itself is built by
// MeterFixture and driven by hand: SetPony offers a companion, OnUpdate applies its happiness, and
// the test reads the faces, the bar and the position. A floating meter needs a new offer before
// each update, whereas with goAboveCharacter off one offer lasts.
TEST(AIHappiness, FaceThresholdsAndValuesOutsideTheRangeStayInsideThePictures) {
    struct Case {
        float h;
        int faces;
        int face;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, 5, 0}, {0.14f, 5, 0}, {0.15f, 5, 1}, {0.39f, 5, 1}, {0.4f, 5, 2},  {0.65f, 5, 3},
        {0.89f, 5, 3}, {0.9f, 5, 4}, {1.0f, 5, 4},  {1.5f, 5, 4},  {-0.5f, 5, 0}, {nan, 5, 0},
        {1.0f, 11, 10}, {1.0f, 1, 0}, {0.5f, 0, -1}, {INFINITY, 5, 4}, {-INFINITY, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AIHappiness::FaceIndex(c.h, c.faces), c.face) << c.h << " of " << c.faces;
}

// A meter with a fill bar, five faces and a companion to offer. The engine's scene holds the
// objects, so the raw pointers are good for as long as the fixture lives.
struct MeterFixture {
    Engine engine;
    AIHappiness* meter;
    GameObject* meterObject;
    ui::Image* bar;
    std::vector<GameObject*> faces;
    MoxAIController* dragon;
    MeterFixture() {
        meterObject = engine.scene().CreateObject("Meter");
        meter = meterObject->AddComponent<AIHappiness>();
        meter->happinessMeter = meterObject->handle();
        bar = engine.scene().CreateObject("Bar", meterObject)->AddComponent<ui::Image>();
        meter->fillBar = bar->handle<ui::Image>();
        for (int i = 0; i < 5; ++i) {
            faces.push_back(engine.scene().CreateObject("Face" + std::to_string(i), meterObject));
            meter->emojiFaces.push_back(faces.back()->handle());
        }
        GameObject* d = engine.scene().CreateObject("Dragon");
        d->transform().SetPosition({3, 4, 5});
        dragon = d->AddComponent<MoxAIController>();
        dragon->creature = std::make_shared<Creature>();
        // 0.7 lies between the tested bounds 0.65 and 0.9, so the fourth of five faces, index 3,
        // is expected.
        dragon->creature->Happiness(0.7f);
    }
    // Gives the index of the visible face, or -2 when none or several are visible. A test that
    // expects 3 thereby also checks that the other four are hidden.
    int Shown() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }
};

TEST(AIHappiness, WorldMeterShowsOnlyWhileOfferedAndFloatsAboveTheCompanion) {
    MeterFixture f;
    f.meter->SetPony(f.dragon);
    f.meter->OnUpdate(0.02f);
    EXPECT_TRUE(f.meterObject->activeSelf());
    EXPECT_FLOAT_EQ(f.bar->fillAmount, 0.7f);
    EXPECT_EQ(f.Shown(), 3);
    // The companion stands at (3, 4, 5), so the meter floats two units above it.
    EXPECT_EQ(f.meterObject->transform().position(), Vector3(3, 6, 5));
    f.meter->OnUpdate(0.02f);  // not offered again: no target this frame
    EXPECT_FALSE(f.meterObject->activeSelf());
}

TEST(AIHappiness, ChatMeterKeepsItsCompanionAndStaysPut) {
    MeterFixture f;
    f.meter->goAboveCharacter = false;
    f.meterObject->transform().SetPosition({9, 9, 9});
    f.meter->SetPony(f.dragon);
    f.meter->OnUpdate(0.02f);
    // Changed on the creature without a second SetPony: the next update has to read the happiness
    // afresh from the companion it kept.
    f.dragon->creature->Happiness(1.0f);
    f.meter->OnUpdate(0.02f);
    EXPECT_EQ(f.Shown(), 4);
    EXPECT_FLOAT_EQ(f.bar->fillAmount, 1.0f);
    EXPECT_EQ(f.meterObject->transform().position(), Vector3(9, 9, 9));
    f.meter->SetHappiness(2.5f);  // out of range: the last face and a full bar, no overrun
    EXPECT_EQ(f.Shown(), 4);
    EXPECT_FLOAT_EQ(f.bar->fillAmount, 1.0f);
}

}  // namespace
}  // namespace ew
