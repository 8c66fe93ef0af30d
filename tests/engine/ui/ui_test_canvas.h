/*
 * Shared helpers for the UI tests: they make canvases and boxes, log pointer events, run frames
 * and reach the current input system. A test first creates a Runtime, then builds its tree with
 * MakeCanvas and MakeBox, and calls Step so that layout and input are processed.
 */
#pragma once
// Builds small canvases for UI tests: a 1080 x 1920 screen, so canvas units are pixels.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace UiTest {

inline Engine::GameObject* MakeCanvas(Engine::RenderMode mode = Engine::RenderMode::ScreenSpaceOverlay) {
    auto* go = Engine::GameObject::Create("Canvas");
    auto* c = go->AddComponent<Engine::Canvas>();
    c->renderMode = mode;
    return go;
}

// An element of the given size whose centre sits at `center` (bottom-left anchored).
inline Engine::GameObject* MakeBox(const std::string& name, Engine::GameObject* parent, glm::vec2 center,
                                   glm::vec2 size, bool image = true) {
    auto* go = Engine::GameObject::Create(name, &parent->transform());
    auto* rt = go->AddComponent<Engine::RectTransform>();
    // Both anchors sit at the parent's bottom-left corner and the pivot in the middle of the box,
    // so `center` is measured from that corner. In a parent that starts at 300, a centre of 150
    // lands at 450.
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, size, center);
    // Pass false for an element that gets another graphic, such as a text or a line, or none.
    if (image) go->AddComponent<Engine::Image>();
    return go;
}

// Records every pointer event it receives, as "Name:Event".
class Recorder : public Engine::Behaviour,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler {
public:
    // The log is borrowed, not owned, so it has to outlive the events sent here. With null, events
    // are dropped.
    explicit Recorder(std::vector<std::string>* log = nullptr) : _log(log) {}
    void OnPointerDown(Engine::PointerEventData&) override { Add("Down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Add("Up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(Engine::PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Add("Exit"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(Engine::PointerEventData& e) override {
        Add("Drag");
        // Kept beside the log because the log holds names only and could not show where the drag
        // was.
        lastDragPosition = e.position;
    }
    void OnEndDrag(Engine::PointerEventData&) override { Add("EndDrag"); }
    glm::vec2 lastDragPosition{0.0f};

private:
    void Add(const char* what) {
        if (_log) _log->push_back(name() + ":" + what);
    }
    std::vector<std::string>* _log;
};

// Every frame has the same fixed length, so results don't depend on the speed of the machine.
inline void Step(Engine::Runtime& rt, int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(1.0f / 60.0f);
}

inline Engine::InputSystem& Input() { return Engine::InputSystem::Current(); }

}  // namespace UiTest
