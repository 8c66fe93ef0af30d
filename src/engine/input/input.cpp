/*
 * Forwards static input calls to the current runtime's InputSystem, so a runtime must exist before
 * any of them is used.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace Engine {

int Input::touchCount() { return InputSystem::Current().touchCount(); }

Touch Input::GetTouch(int index) {
    const auto& list = InputSystem::Current().touches();
    // The check on negatives comes first, before the index is cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return InputSystem::Current().touches(); }
glm::vec2 Input::mousePosition() { return InputSystem::Current().mousePosition(); }
bool Input::GetMouseButton(int button) { return button == 0 && InputSystem::Current().mouseHeld(); }
glm::vec2 Input::screenSize() { return InputSystem::Current().screenSize(); }
bool Input::GetBackButtonDown() { return InputSystem::Current().backPressed(); }

}  // namespace Engine
