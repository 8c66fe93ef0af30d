#pragma once
// Haptics on game controllers that can rumble, through SDL. Controllers plugged in later are picked
// up at the next haptic; with none that rumbles the haptic is reported as not played.
#include <vector>

#include "engine/services/haptics.h"

struct _SDL_GameController;

namespace Engine {

class SdlRumbleDevice final : public HapticDevice {
public:
    SdlRumbleDevice();
    ~SdlRumbleDevice() override;
    bool PlayPreset(HapticType type) override;
    bool PlayTransient(float intensity, float sharpness) override;
    bool PlayContinuous(float intensity, float sharpness, float duration) override;

private:
    bool Rumble(float low, float high, float seconds);
    void Refresh();

    std::vector<_SDL_GameController*> _controllers;
    int _joystickCount = -1;
    bool _ready = false;
};

}  // namespace Engine
