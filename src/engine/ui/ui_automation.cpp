/*
 * Turns an object into a synthetic press: it lays the UI out, takes the centre of the element's
 * screen rectangle and feeds pointer events to the input system under a fresh script key. Hold
 * hands that key back, and Lift needs it to end the press.
 */
#include "engine/ui/ui_automation.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace Engine {

bool UiAutomation::ScreenCenter(const GameObject& obj, glm::vec2& out) {
    auto& ui = UiSystem::Current();
    ui.Layout();
    UiRect r;
    if (!ui.ScreenRectOf(obj, r)) return false;
    out = r.center();
    return true;
}

bool UiAutomation::Tap(std::string_view objectName) {
    GameObject* obj = GameObject::Find(objectName);
    return obj && Tap(*obj);
}

bool UiAutomation::Tap(const GameObject& obj) {
    glm::vec2 center;
    if (!ScreenCenter(obj, center)) return false;
    TapAt(center);
    return true;
}

long long UiAutomation::Hold(std::string_view objectName) {
    GameObject* obj = GameObject::Find(objectName);
    glm::vec2 center;
    // -1 can stand for failure because Lift ignores negative keys, so the result of a failed Hold
    // may be passed to Lift unchecked.
    if (!obj || !ScreenCenter(*obj, center)) return -1;
    auto& input = InputSystem::Current();
    const std::int64_t key = input.NextScriptKey();
    input.PointerDown(PointerSource::Script, key, center);
    return key;
}

void UiAutomation::Lift(long long finger) {
    if (finger < 0) return;
    InputSystem::Current().PointerLift(PointerSource::Script, finger);
}

void UiAutomation::TapAt(glm::vec2 p) {
    auto& input = InputSystem::Current();
    const std::int64_t key = input.NextScriptKey();
    input.PointerDown(PointerSource::Script, key, p);
    input.PointerUp(PointerSource::Script, key, p);
}

}  // namespace Engine
