#pragma once
// What game code reads, in the engine's usual static form: Input::touchCount(), Input::GetTouch(0).
#include <vector>

#include "engine/input/touch.h"

namespace Engine {

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch when index is out of range
    static const std::vector<Touch>& touches();
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);  // only the left button (0) exists
    static glm::vec2 screenSize();
    // The back button (Escape) went down since the last frame.
    static bool GetBackButtonDown();
};

}  // namespace Engine
