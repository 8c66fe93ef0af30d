#pragma once
// Haptics: short vibrations for game moments. The device is pluggable: the desktop app plugs in
// SDL's controller rumble; without a device that can rumble, each haptic is a debug log line, so the
// game's throttling and switches behave the same headless.
#include <memory>
#include <string_view>

#include "engine/core/system.h"

namespace Engine {

// The haptic kinds of the platform library, by their stored numbers.
enum class HapticType : int {
    Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6,
    RigidImpact = 7, SoftImpact = 8, None = 9,
};
std::string_view HapticTypeName(HapticType type);

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // Each returns false when no hardware played it (the caller then logs the haptic instead).
    virtual bool PlayPreset(HapticType type) = 0;
    virtual bool PlayTransient(float intensity, float sharpness) = 0;
    virtual bool PlayContinuous(float intensity, float sharpness, float duration) = 0;
};

class Haptics : public System {
public:
    Haptics();
    ~Haptics() override;
    static Haptics& Current();  // the current runtime's

    void SetDevice(std::unique_ptr<HapticDevice> device);

    void PlayPreset(HapticType type);
    void PlayTransient(float intensity, float sharpness);
    void PlayContinuous(float intensity, float sharpness, float duration);

    // Haptics asked for since the start, played or logged: what tests and the tuning panel look at.
    long long playedCount() const { return _played; }

private:
    std::unique_ptr<HapticDevice> _device;
    long long _played = 0;
};

}  // namespace Engine
