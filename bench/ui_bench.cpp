// A frame of a UI tree with 500 elements (panels of images, texts, buttons and bars under nested
// canvas groups and masks): layout, hit tests of the frame's fingers, event delivery and the
// draw-list build, headless. Prints the layout and hit-test cost per frame.
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/ratio_reporter.h"

namespace {

constexpr int kPanels = 50;
constexpr int kPerPanel = 9;     // 50 panels of 1 + 9 = 500 elements
constexpr int kRaycastsPerFrame = 4;  // two fingers, each hit-tested at the press and as it moves

Engine::GameObject* Element(Engine::GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 size, glm::vec2 pos) {
    auto* go = Engine::GameObject::Create("E", &parent->transform());
    go->AddComponent<Engine::RectTransform>()->Set(aMin, aMax, {0.5f, 0.5f}, size, pos);
    return go;
}

int BuildTree(Engine::GameObject* canvas) {
    int count = 0;
    for (int p = 0; p < kPanels; ++p) {
        const glm::vec2 at(60.0f + static_cast<float>(p % 5) * 200.0f, 100.0f + static_cast<float>(p / 5) * 180.0f);
        auto* panel = Element(canvas, {0, 0}, {0, 0}, {190, 170}, at);
        panel->AddComponent<Engine::Image>()->sprite = "panel";
        panel->AddComponent<Engine::CanvasGroup>()->alpha = 0.9f;
        if (p % 4 == 0) panel->AddComponent<Engine::Mask>();
        ++count;
        for (int i = 0; i < kPerPanel; ++i) {
            auto* e = Element(panel, {0, 0}, {1, 1}, {-20.0f - static_cast<float>(i) * 4, -20.0f - static_cast<float>(i) * 4},
                              {0, 0});
            switch (i % 3) {
                case 0: e->AddComponent<Engine::Image>()->sprite = "circle"; break;
                case 1: {
                    auto* t = e->AddComponent<Engine::Text>();
                    t->text = "12.50";
                    t->raycastTarget = false;
                    break;
                }
                default: {
                    e->AddComponent<Engine::Image>()->sprite = "button";
                    e->AddComponent<Engine::Button>();
                }
            }
            ++count;
        }
    }
    return count;
}

struct UiWorld {
    Engine::Runtime rt;
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    int elements = 0;
    UiWorld() {
        canvas->AddComponent<Engine::Canvas>();
        elements = BuildTree(canvas);
        rt.Step(1.0f / 60);
    }
};

void UiLayout(benchmark::State& state) {
    UiWorld w;
    auto& ui = Engine::UiSystem::Current();
    for (auto _ : state) ui.Layout();
    state.counters["elements"] = w.elements;
}
BENCHMARK(UiLayout);

// The layout's worst frame: every panel moved, so all 500 elements are placed and taken to the
// screen again (a still tree only has its checks).
void UiLayoutEverythingMoved(benchmark::State& state) {
    UiWorld w;
    auto& ui = Engine::UiSystem::Current();
    std::vector<Engine::RectTransform*> panels;
    for (Engine::Transform* t : w.canvas->transform().children())
        panels.push_back(t->gameObject().GetComponent<Engine::RectTransform>());
    float shift = 1;
    for (auto _ : state) {
        shift = -shift;
        for (Engine::RectTransform* p : panels) p->SetAnchoredPosition(p->anchoredPosition() + glm::vec2(shift, 0));
        ui.Layout();
    }
}
BENCHMARK(UiLayoutEverythingMoved);

void UiHitTest(benchmark::State& state) {
    UiWorld w;
    auto& ui = Engine::UiSystem::Current();
    ui.Layout();
    float x = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRaycastsPerFrame; ++i) {
            x = x > 1000 ? 0 : x + 37;
            benchmark::DoNotOptimize(ui.Raycast({x, 100 + x * 1.5f}));
        }
    }
    state.counters["raycasts_per_frame"] = kRaycastsPerFrame;
}
BENCHMARK(UiHitTest);

void UiDrawListBuild(benchmark::State& state) {
    UiWorld w;
    auto& ui = Engine::UiSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList().commands.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
}
BENCHMARK(UiDrawListBuild);

// The whole frame as the game runs it: two fingers dragging over the tree, layout, hit tests,
// pointer events and button tints, then the draw list the desktop would draw.
void UiFrame(benchmark::State& state) {
    UiWorld w;
    auto& input = Engine::InputSystem::Current();
    auto& ui = Engine::UiSystem::Current();
    input.PointerDown(Engine::PointerSource::Script, 1, {100, 100});
    input.PointerDown(Engine::PointerSource::Script, 2, {500, 900});
    float t = 0;
    for (auto _ : state) {
        t += 1;
        input.PointerMove(Engine::PointerSource::Script, 1, {100 + std::fmod(t * 7, 800.0f), 100 + std::fmod(t * 5, 1500.0f)});
        input.PointerMove(Engine::PointerSource::Script, 2, {500, 900 + std::fmod(t * 3, 600.0f)});
        w.rt.Step(1.0f / 60);
        benchmark::DoNotOptimize(ui.BuildDrawList().commands.size());
    }
}
BENCHMARK(UiFrame);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    auto us = [&](const char* name) { return reporter.Micros(name); };
    std::printf("UI tree of %d elements, per frame (headless):\n", kPanels * (kPerPanel + 1));
    std::printf("  layout              %8.1f us\n", us("UiLayout"));
    std::printf("  layout, all moved   %8.1f us (%.1fx a still tree)\n", us("UiLayoutEverythingMoved"),
                us("UiLayoutEverythingMoved") / us("UiLayout"));
    std::printf("  hit test (%d rays)   %8.1f us\n", kRaycastsPerFrame, us("UiHitTest"));
    std::printf("  draw-list build     %8.1f us (includes a layout)\n", us("UiDrawListBuild"));
    std::printf("  whole UI frame      %8.1f us (input, layout, hits, events, draw list)\n", us("UiFrame"));
    return 0;
}
