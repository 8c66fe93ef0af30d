#pragma once
// Presses UI by object name through the real touch path (the finger lands on the element's
// centre, so whatever covers it takes the press, as it would for a player). Tests and the sim's
// bot use it; the press and the lift show over the next two frames.
#include <string_view>

#include <glm/glm.hpp>

namespace Engine {

class GameObject;

class UiAutomation {
public:
    // False when no active element of that name is on a canvas.
    static bool Tap(std::string_view objectName);
    static bool Tap(const GameObject& obj);
    static void TapAt(glm::vec2 screenPoint);
    // A finger that lands on the element and stays (a held price button) until Lift(finger);
    // -1 when there is no such element.
    static long long Hold(std::string_view objectName);
    static void Lift(long long finger);
    // The element's centre on screen, from a fresh layout.
    static bool ScreenCenter(const GameObject& obj, glm::vec2& out);
};

}  // namespace Engine
