/*
 * Builds a small touch scene in code, plays a finger on it and records what the touch controller
 * announces. A test makes an Engine::Runtime first, then a Scene, and adds its own controls under
 * the canvas with Element. Finger sends each pointer event to the current input system and then
 * steps the runtime one frame, so results can be read straight after the call. BusLog takes no
 * part in that path and just collects the touch events sent over the event manager.
 */
#pragma once
// A 1080 x 1920 overlay canvas (canvas units are pixels) with a main camera and the full-screen
// touch surface, plus a scripted finger.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "library/control/touch_ui_controller.h"
#include "library/utils/event_manager.h"

namespace ControlTest {

using namespace PebblewickGames::Library;

// Holds plain pointers and has no destructor, so it frees nothing itself. The touch surface is
// created first under the canvas, and controls added later become its later siblings.
struct Scene {
    Engine::GameObject* camera;
    Engine::GameObject* canvas;
    Engine::GameObject* surface;
    Control::TouchUIController* touch;

    explicit Scene(bool mouseMode = true) {
        camera = Engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        surface = Element("TouchSurface", canvas, {0, 0}, {0, 0});
        // Anchors at opposite corners with a zero size stretch the surface over the whole canvas,
        // which is why Element was given no size for it.
        surface->GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        // Invisible, but the image stays, with its raycastTarget left alone, so the surface can
        // still be hit.
        surface->GetComponent<Engine::Image>()->color.a = 0;
        touch = surface->AddComponent<Control::TouchUIController>();
        touch->MouseMode = mouseMode;
    }

    // An element with an image whose centre sits at `center` (bottom-left anchored).
    static Engine::GameObject* Element(const char* name, Engine::GameObject* parent, glm::vec2 center,
                                       glm::vec2 size) {
        auto* go = Engine::GameObject::Create(name, &parent->transform());
        // Both anchors sit at the parent's bottom-left corner and the pivot is the element's
        // middle. So {150, 150} under a 300 x 300 parent puts the child's centre on the parent's
        // centre.
        go->AddComponent<Engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, size, center);
        go->AddComponent<Engine::Image>();
        return go;
    }
};

// A fixed 60 Hz step, so a count of frames means the same game time on every machine.
inline void Step(Engine::Runtime& rt, int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(1.0f / 60.0f);
}

// One scripted finger.
struct Finger {
    // Held by reference: the runtime must outlive the finger.
    Engine::Runtime& rt;
    // Down, Move and Up must carry the same key to count as one gesture. A second finger used at
    // the same time needs another key.
    long long key = 1;
    void Down(glm::vec2 p) {
        Engine::InputSystem::Current().PointerDown(Engine::PointerSource::Script, key, p);
        Step(rt);
    }
    void Move(glm::vec2 p) {
        Engine::InputSystem::Current().PointerMove(Engine::PointerSource::Script, key, p);
        Step(rt);
    }
    void Up(glm::vec2 p) {
        Engine::InputSystem::Current().PointerUp(Engine::PointerSource::Script, key, p);
        Step(rt);
    }
};

// Listens to the touch records of the bus while it lives.
struct BusLog : Utils::EventListener<Control::TouchEvent>,
                Utils::EventListener<Control::TouchFirstTapEvent>,
                Utils::EventListener<Control::TouchTapEvent>,
                Utils::EventListener<Control::TouchSwipeEvent>,
                Utils::EventListener<Control::TouchUpEvent>,
                Utils::EventListener<Control::PWSwipeEvent> {
    // Shared by all six handlers in order of arrival, so a test can check the sequence across
    // event types. The last... fields keep just the newest event of their type.
    std::vector<std::string> names;
    Control::TouchSwipeEvent lastSwipe;
    Control::TouchUpEvent lastUp;
    Control::PWSwipeEvent lastZoneSwipe;

    // Each event type is a separate registration, so a new base class needs a line here and one in
    // the destructor.
    BusLog() {
        Utils::EventManager::AddListener<Control::TouchEvent>(this);
        Utils::EventManager::AddListener<Control::TouchFirstTapEvent>(this);
        Utils::EventManager::AddListener<Control::TouchTapEvent>(this);
        Utils::EventManager::AddListener<Control::TouchSwipeEvent>(this);
        Utils::EventManager::AddListener<Control::TouchUpEvent>(this);
        Utils::EventManager::AddListener<Control::PWSwipeEvent>(this);
    }
    // Without these the event manager would keep pointers to a dead listener.
    ~BusLog() override {
        Utils::EventManager::RemoveListener<Control::TouchEvent>(this);
        Utils::EventManager::RemoveListener<Control::TouchFirstTapEvent>(this);
        Utils::EventManager::RemoveListener<Control::TouchTapEvent>(this);
        Utils::EventManager::RemoveListener<Control::TouchSwipeEvent>(this);
        Utils::EventManager::RemoveListener<Control::TouchUpEvent>(this);
        Utils::EventManager::RemoveListener<Control::PWSwipeEvent>(this);
    }
    // One event type reports both edges of a touch, and NewState tells them apart.
    void OnPWEvent(Control::TouchEvent e) override { names.push_back(e.NewState ? "Down" : "Release"); }
    void OnPWEvent(Control::TouchFirstTapEvent) override { names.push_back("FirstTap"); }
    void OnPWEvent(Control::TouchTapEvent) override { names.push_back("Tap"); }
    void OnPWEvent(Control::TouchSwipeEvent e) override {
        names.push_back("Swipe");
        lastSwipe = e;
    }
    void OnPWEvent(Control::TouchUpEvent e) override {
        names.push_back("Up");
        lastUp = e;
    }
    void OnPWEvent(Control::PWSwipeEvent e) override {
        names.push_back("ZoneSwipe");
        lastZoneSwipe = e;
    }
};

}  // namespace ControlTest
