// Shared set-up of the interface tests: an engine with a 1280 × 720 screen-space canvas whose
// scale is 1, an event system, and a helper that places boxes by anchor, size and position.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ew::ui::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCanvasScreen(CanvasScreen{1280, 720});
        canvas = CreateCanvas(scene(), "Canvas");
        events = scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    // Objects go before the fixtures' own members, which widget handlers may still write to.
    void TearDown() override { scene().DestroyAll(); }

    Scene& scene() { return engine.scene(); }
    GameObject* root() { return canvas->gameObject(); }

    // A box anchored and pivoted at `anchor` of its parent (0..1), offset by `pos`.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
        GameObject* go = CreateUiObject(scene(), name, parent ? parent : root());
        go->GetComponent<RectTransform>()->Place(anchor, size, pos);
        return go;
    }
    // A box with a plain image, so it catches the pointer.
    GameObject* Panel(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
        GameObject* go = Box(name, parent, anchor, size, pos);
        go->AddComponent<Image>();
        return go;
    }
    // Window pixel of a canvas point (the canvas's scale is 1 and y is flipped).
    static Vector2 Px(float x, float yUp) { return {x, 720 - yUp}; }

    void Tap(Vector2 pixel) {
        events->PointerDown(pixel);
        events->PointerUp(pixel);
    }

    Engine engine;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace ew::ui::test
