#pragma once
// What the desktop draws for the UI, back to front, in screen pixels (origin bottom-left).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace Engine {

struct UiDrawCommand {
    enum class Kind { Image, Text, Line };
    Kind kind = Kind::Image;
    glm::vec2 corners[4];          // bottom-left, top-left, top-right, bottom-right
    glm::vec4 color{1.0f};         // alpha includes the canvas groups
    UiRect clip{glm::vec2(0.0f), glm::vec2(-1.0f)};  // size < 0: no clip
    // Image
    std::string sprite;
    bool filled = false;
    int fillMethod = 0;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;   // a picture keeps its own proportions inside the rectangle
    // Text
    std::string text;
    float fontSize = 0;            // screen pixels
    int alignment = 0;
    bool bold = false;
    // Line: points in screen pixels
    std::vector<glm::vec2> points;
    float thickness = 0;
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace Engine
