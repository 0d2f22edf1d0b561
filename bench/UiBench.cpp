// UI model costs per frame: pointer routing with layout on a HUD-sized tree, and building the draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

using namespace platform;

namespace {

// Builds a synthetic HUD and times two things on it: an engine tick with one pointer event queued,
// and a call to ui::BuildDrawList. Rect makes each panel, button and caption as a child placed
// from the top-left corner. Both benchmarks construct the Engine, build the tree and tick once
// before timing, so first-frame work stays out of the figures.
RectTransform* Rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    // Callers give y downwards, so it is negated: panel 2 passes 72 and gets -72.
    rt->anchoredPosition = {pos.x, -pos.y};
    rt->sizeDelta = size;
    return rt;
}

// 20 panels, each a group with a background and a laid-out row of 15 captioned buttons: 640 objects.
void BuildHud() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < 20; ++p) {
        GameObject* panel =
            Rect(canvas, "Panel" + std::to_string(p), {0, p * 36.0f}, {1280, 36})->gameObject();
        panel->AddComponent<CanvasGroup>();
        panel->AddComponent<Image>();
        panel->AddComponent<HorizontalLayoutGroup>()->spacing = 4;
        for (int b = 0; b < 15; ++b) {
            // The buttons all start at zero and rely on the layout group for spacing: 15 of 80
            // plus 14 gaps of 4 make 1256, within the panel's 1280.
            GameObject* button = Rect(panel, "B" + std::to_string(b), {0, 0}, {80, 32})->gameObject();
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            Text* caption = Rect(button, "Caption", {0, 0}, {80, 32})->gameObject()->AddComponent<Text>();
            caption->text = "Button";
        }
    }
}

}  // namespace

static void BM_UiFrameWithTap(benchmark::State& state) {
    Log::SetConsole(false);
    // Input is static, not owned by the Engine, and a run with an odd iteration count ends on a
    // press with no release.
    Input::Reset();
    Engine engine;
    BuildHud();
    engine.Tick(1.0f / 60);
    bool down = true;
    for (auto _ : state) {
        Input::QueuePointer({down ? PointerEvent::Down : PointerEvent::Up, {640, 700}, 0});
        down = !down;
        engine.Tick(1.0f / 60);
    }
    state.SetLabel("640 UI objects, one press or release per frame");
}
BENCHMARK(BM_UiFrameWithTap)->Unit(benchmark::kMicrosecond);

static void BM_UiDrawList(benchmark::State& state) {
    Log::SetConsole(false);
    Input::Reset();
    Engine engine;
    BuildHud();
    engine.Tick(1.0f / 60);
    std::size_t items = 0;
    // Nothing ticks in this loop, so each pass builds from the same tree, and freeing the list is
    // timed too.
    for (auto _ : state) {
        auto list = ui::BuildDrawList();
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel(std::to_string(items) + " draw items");
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);
