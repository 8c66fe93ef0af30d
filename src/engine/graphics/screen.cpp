#include "engine/graphics/screen.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {

namespace {
ScreenState* Current() { return Runtime::HasCurrent() ? &Runtime::Current().GetOrAddSystem<ScreenState>() : nullptr; }
}  // namespace

int Screen::width() {
    const ScreenState* s = Current();
    return s ? s->width : ScreenState{}.width;
}

int Screen::height() {
    const ScreenState* s = Current();
    return s ? s->height : ScreenState{}.height;
}

float Screen::aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

void Screen::SetResolution(int width, int height) {
    if (ScreenState* s = Current()) {
        s->width = std::max(1, width);
        s->height = std::max(1, height);
    }
}

}  // namespace Engine
