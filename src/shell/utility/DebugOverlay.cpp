/*
 * Measures frame times over short stretches and shows the results, with lines supplied by the
 * game, in a text panel toggled by key. Each update adds the frame to running totals; when a
 * stretch is long enough, its figures are published and the totals start again. The text is
 * rebuilt only while the panel is active, but measuring goes on regardless, so current figures are
 * ready when it opens.
 */
#include "shell/utility/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew {
namespace {

void RegisterOverlayTexts() {
    texts::Register({
        {"帧率", "FPS"},
        {"帧时间", "Frame time"},
        {"最长", "longest"},
        {"位置", "Position"},
        {"朝向", "Facing"},
        {"俯仰", "pitch"},
        {"北", "north"},
        {"东北", "north-east"},
        {"东", "east"},
        {"东南", "south-east"},
        {"南", "south"},
        {"西南", "south-west"},
        {"西", "west"},
        {"西北", "north-west"},
        {"区块", "Chunk"},
        {"已加载区块", "Loaded chunks"},
        {"看着的方块", "Looking at"},
    });
}

}  // namespace

std::vector<std::string> DebugOverlay::Lines() const {
    char head[160];
    // snprintf cuts the line at the buffer size instead of overrunning it. The strings from Tr are
    // temporaries that live until the end of this statement, so their c_str pointers are valid for
    // the call.
    std::snprintf(head, sizeof head, "%s %.0f   %s %.1f ms (%s %.1f ms)", texts::Tr("帧率").c_str(),
                  static_cast<double>(fps_), texts::Tr("帧时间").c_str(), static_cast<double>(averageMs_),
                  texts::Tr("最长").c_str(), static_cast<double>(longestMs_));
    std::vector<std::string> lines{head};
    if (details) {
        for (std::string& line : details()) lines.push_back(std::move(line));
    }
    return lines;
}

void DebugOverlay::Update() {
    if (panel && Input::GetKeyDownThroughCapture("f3")) panel->SetActive(!panel->activeSelf());
    // real time: a pause stops the game's clock, not the drawing
    const float dt = engine().unscaledDeltaTime();
    ++frames_;
    elapsed_ += dt;
    longest_ = std::max(longest_, dt);
    // The second test prevents a division by zero when refreshSeconds is 0 and no time has passed.
    // As an example, 30 frames in 0.5 s give 60 frames per second and an average of 16.7 ms.
    if (elapsed_ >= refreshSeconds && elapsed_ > 0) {
        fps_ = static_cast<float>(frames_ / elapsed_);
        averageMs_ = static_cast<float>(elapsed_ * 1000.0 / frames_);
        longestMs_ = longest_ * 1000.0f;
        frames_ = 0;
        elapsed_ = 0;
        longest_ = 0;
    }
    if (!text || !panel || !panel->activeSelf()) return;
    std::string all;
    for (const std::string& line : Lines()) {
        if (!all.empty()) all += '\n';
        all += line;
    }
    text->text = std::move(all);
}

DebugOverlay* BuildDebugOverlay(Scene& scene, GameObject* canvas) {
    RegisterOverlayTexts();
    GameObject* panel = uib::Box(scene, "Debug Overlay", canvas, {0, 1}, {620, 146}, {16, -112});
    uib::Fill(panel, Vector4(0.05f, 0.06f, 0.08f, 0.7f), 8)->raycastTarget = false;
    GameObject* lines = uib::Box(scene, "Lines", panel, {0, 1}, {596, 134}, {12, -8});
    // The empty starting text keeps Label from attaching a LocalizedText, which would compete with
    // Update for this text. The language is followed anyway, because Lines calls Tr on each
    // rebuild.
    ui::Text* text = uib::Label(lines, "", 22, ui::TextAnchor::UpperLeft);
    text->wrap = false;
    auto* overlay = scene.CreateObject("Debug Overlay Keys", canvas)->AddComponent<DebugOverlay>();
    overlay->panel = panel;
    overlay->text = text;
    panel->SetActive(false);
    return overlay;
}

}  // namespace ew
