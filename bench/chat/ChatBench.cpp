// The chat's costs, printed, never asserted. The reply to one line (the provisional gesture, the
// keyword cascade and the question fallback) over a mix of lines that match early, late and not
// at all; target at most 20 µs a line. A chat of 500 speech panels in a scroll view, laid out and
// turned into draw commands each frame on the CPU; target at most 2 ms a frame.
//
// Run: build/<folder>/bench/chat/bench_chat
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chat/Replies.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using namespace ew;

void BM_ReplyCascade(benchmark::State& state) {
    Random::InitState(1);
    const std::vector<std::string> lines = {
        "wubba",
        "Hello, how are you today?",
        "I will build a castle with you tomorrow morning",
        "could you fetch me some sugar?",
        "this line matches nothing at all and goes through every row of the table",
        "what do you think of the weather over the mountains, dragon?",
        std::string(200, 'q'),
        "你好,我的龙朋友",
    };
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chat::PickReply(lines[i]));
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplyCascade);

void BM_ChatOf500Panels(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    ui::SetCanvasScreen(ui::CanvasScreen{1280, 720});
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Canvas");
    GameObject* view = ui::CreateUiObject(scene, "ChatView", canvas->gameObject());
    view->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {600, 500});
    view->AddComponent<ui::Image>();
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    view->AddComponent<ui::RectMask>();
    GameObject* content = ui::CreateUiObject(scene, "Content", view);
    auto* contentRect = content->GetComponent<ui::RectTransform>();
    contentRect->Place({0, 1}, {600, 0});
    contentRect->anchorMax = {1, 1};
    contentRect->sizeDelta = {0, 0};
    content->AddComponent<ui::VerticalLayoutGroup>();
    content->AddComponent<ui::ContentSizeFitter>();
    scroll->SetContent(contentRect);
    for (int i = 0; i < 500; ++i) {
        GameObject* panel = ui::CreateUiObject(scene, i % 2 ? "PonyChat" : "PlayerChat", content);
        panel->GetComponent<ui::RectTransform>()->Place({0, 1}, {600, 80});
        panel->AddComponent<ui::Image>();
        GameObject* title = ui::CreateUiObject(scene, "Title", panel);
        title->GetComponent<ui::RectTransform>()->Place({0, 1}, {580, 24}, {10, -4});
        title->AddComponent<ui::Text>()->text = i % 2 ? "EMBER" : "USER";
        GameObject* text = ui::CreateUiObject(scene, "Text", panel);
        text->GetComponent<ui::RectTransform>()->Place({0, 1}, {580, 48}, {10, -28});
        text->AddComponent<ui::Text>()->text =
            i % 2 ? "*Roars in greeting*" : "Hello dragon, shall we explore the volcano today? 你好";
    }
    engine.Frame(0.016f);
    scroll->SetVerticalNormalizedPosition(0);
    // 0: the whole frame, 1: the layout alone, 2: the draw commands alone
    const auto part = state.range(0);
    for (auto _ : state) {
        if (part != 2) ui::RebuildLayout(scene);
        if (part != 1) {
            ui::DrawFrame frame = ui::CollectDrawFrame(scene, ui::GetCanvasScreen());
            benchmark::DoNotOptimize(frame);
        }
    }
    scene.DestroyAll();
}
BENCHMARK(BM_ChatOf500Panels)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
