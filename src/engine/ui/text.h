#pragma once
// A string drawn in the game's font. Sizes are canvas units; no best-fit shrinking.
#include <string>

#include "engine/ui/graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool resizeTextForBestFit = false;  // kept for scene files; text is never shrunk to fit

    Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }
    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine
