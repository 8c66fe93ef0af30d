#pragma once
// A coloured sprite. Sprites are names: a vector shape ("rounded_rect", "circle", "ring", "arrow",
// "play", "joystick_base", "joystick_knob", "coin", "panel", "star", "vignette", "haptic_on", "haptic_off")
// or a PNG under assets/ui; empty is a plain rectangle. Filled images show only a part of
// themselves (progress bars, radial timers).
#include <string>

#include "engine/ui/graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v);  // kept in [0, 1]; NaN counts as 0

    void Fields(FieldVisitor& v) override;

private:
    float _fillAmount = 1.0f;
};

}  // namespace Engine
