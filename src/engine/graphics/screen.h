#pragma once
// The size of the screen in pixels, as the app last reported it. Headless runs keep the portrait
// reference size, so camera conversions work the same without a window. Reads are cheap (labels and
// camera conversions ask many times a frame): the current runtime's state is remembered.
#include "engine/core/system.h"

namespace Engine {

class ScreenState final : public System {
public:
    ~ScreenState() override;
    int width = 1080;
    int height = 1920;
};

class Screen {
public:
    static int width();
    static int height();
    static float aspect();  // width / height
    // Sizes below one pixel are raised to one: a minimised window must not give a zero aspect.
    static void SetResolution(int width, int height);
};

}  // namespace Engine
