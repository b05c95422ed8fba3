// Which element a pointer reaches: the topmost one, skipping what is hidden, click-through or
// clipped away, across canvases in draw order and on a canvas in the world.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace ew::ui::test {
namespace {

class HitTestTest : public UiTest {
protected:
    GameObject* TopAt(Vector2 pixel) {
        auto hits = RaycastAll(scene(), pixel);
        return hits.empty() ? nullptr : hits.front().object;
    }
};

TEST_F(HitTestTest, TopmostElementWinsAndHiddenOrClickThroughOnesAreSkipped) {
    GameObject* below = Panel("Below", nullptr, {0.5f, 0.5f}, {200, 200});
    GameObject* above = Panel("Above", nullptr, {0.5f, 0.5f}, {100, 100});
    Vector2 centre = Px(640, 360);
    EXPECT_EQ(TopAt(centre), above);
    EXPECT_EQ(TopAt(Px(640 + 80, 360)), below);  // outside the smaller one
    EXPECT_EQ(TopAt(Px(10, 10)), nullptr);

    // sibling order is what counts, not creation order
    above->transform().SetAsFirstSibling();
    EXPECT_EQ(TopAt(centre), below);
    above->transform().SetAsLastSibling();

    above->SetActive(false);
    EXPECT_EQ(TopAt(centre), below);
    above->SetActive(true);

    above->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt(centre), below);
    above->GetComponent<Image>()->raycastTarget = true;

    above->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(TopAt(centre), below);
    // a group's setting covers the whole branch
    GameObject* child = Panel("Child", above, {0.5f, 0.5f}, {20, 20});
    EXPECT_EQ(TopAt(centre), below);
    above->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(TopAt(centre), child);
}

TEST_F(HitTestTest, LabelsLetThePressThroughToTheirButton) {
    GameObject* buttonGo = Panel("Play", nullptr, {0.5f, 0.5f}, {200, 80});
    auto* button = buttonGo->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* label = Box("Label", buttonGo, {0.5f, 0.5f}, {200, 80});
    label->AddComponent<Text>()->text = "开始";
    EXPECT_EQ(TopAt(Px(640, 360)), buttonGo);

    // even a label that catches the pointer passes the click up to the button
    label->GetComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(TopAt(Px(640, 360)), label);
    Tap(Px(640, 360));
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, DisabledButtonDoesNothingAndStillCoversWhatIsBehindIt) {
    GameObject* backGo = Panel("Back", nullptr, {0.5f, 0.5f}, {300, 300});
    auto* back = backGo->AddComponent<Button>();
    GameObject* frontGo = Panel("Front", nullptr, {0.5f, 0.5f}, {100, 100});
    auto* front = frontGo->AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    front->onClick.AddListener([&] { ++frontClicks; });

    front->interactable = false;
    Tap(Px(640, 360));
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0);

    // a group that is not interactable disables the buttons inside it
    front->interactable = true;
    frontGo->AddComponent<CanvasGroup>()->interactable = false;
    Tap(Px(640, 360));
    EXPECT_EQ(frontClicks, 0);

    frontGo->SetActive(false);
    Tap(Px(640, 360));
    EXPECT_EQ(backClicks, 1);
}

TEST_F(HitTestTest, MaskClipsChildrenAndLaterCanvasesAreOnTop) {
    GameObject* view = Panel("Viewport", nullptr, {0.5f, 0.5f}, {100, 100});
    view->AddComponent<RectMask>();
    GameObject* wide = Panel("Wide", view, {0.5f, 0.5f}, {400, 50});
    EXPECT_EQ(TopAt(Px(640, 360)), wide);
    EXPECT_EQ(TopAt(Px(640 + 150, 360)), nullptr);  // the part of the child outside the mask

    Canvas* popup = CreateCanvas(scene(), "Popup");
    popup->sortingOrder = 5;
    GameObject* cover = CreateUiObject(scene(), "Cover", popup->gameObject());
    cover->GetComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>();
    EXPECT_EQ(TopAt(Px(640, 360)), cover);
    popup->sortingOrder = -5;
    EXPECT_EQ(TopAt(Px(640, 360)), wide);
    auto hits = RaycastAll(scene(), Px(640, 360));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, wide);
    EXPECT_EQ(hits[1].object, view);
    EXPECT_EQ(hits[2].object, cover);
}

TEST_F(HitTestTest, WorldSpaceCanvasIsHitThroughTheCamera) {
    // a camera at the origin looking along +z with a 90-degree view, and a 2 × 2 canvas 5 m ahead
    CanvasScreen screen{800, 800};
    screen.hasCamera = true;
    Matrix4 view = glm::lookAtLH(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    Matrix4 proj = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    screen.worldToClip = proj * view;
    SetCanvasScreen(screen);

    GameObject* go = CreateUiObject(scene(), "WorldCanvas", nullptr);
    auto* world = go->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    go->GetComponent<RectTransform>()->sizeDelta = {200, 200};
    go->transform().localPosition = {0, 0, 5};
    go->transform().localScale = {0.01f, 0.01f, 0.01f};
    GameObject* right = Panel("Right", go, {1, 0.5f}, {100, 200});

    // the canvas spans x -1..1 m at 5 m, a fifth of the half-width of the view
    EXPECT_EQ(TopAt({400 + 40, 400}), right);
    EXPECT_EQ(TopAt({400 - 40, 400}), nullptr);  // the canvas itself catches nothing
    Vector2 px;
    ASSERT_TRUE(world->CanvasToScreen({100, 0}, screen, px));
    EXPECT_NEAR(px.x, 480, 0.5f);
    EXPECT_NEAR(px.y, 400, 0.5f);
}

}  // namespace
}  // namespace ew::ui::test
