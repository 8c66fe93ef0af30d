#include "engine/graphics/screen.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {

namespace {
// The state of the runtime that asked last; a state that goes clears it, so a later runtime at the
// same address never finds a dead one.
const Runtime* g_cachedRuntime = nullptr;
ScreenState* g_cachedState = nullptr;

ScreenState* Current() {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime& rt = Runtime::Current();
    if (g_cachedRuntime != &rt) {
        g_cachedState = &rt.GetOrAddSystem<ScreenState>();
        g_cachedRuntime = &rt;
    }
    return g_cachedState;
}
}  // namespace

ScreenState::~ScreenState() {
    if (g_cachedState == this) {
        g_cachedState = nullptr;
        g_cachedRuntime = nullptr;
    }
}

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
