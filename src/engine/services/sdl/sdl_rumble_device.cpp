/*
 * Plays haptics as two-motor rumble on every open controller that supports it. Presets come from a
 * table and the other two calls compute motor strengths; all of them end in Rumble, which
 * refreshes the controller list and reports whether at least one controller accepted the effect.
 * The device owns the controllers it opened and its hold on the SDL subsystem.
 */
#include "engine/services/sdl/sdl_rumble_device.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {
struct Pulse {
    float low, high, seconds;
};
// Motor strengths (0..1) and lengths that feel like the phone presets of the same name.
Pulse PulseFor(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {0.0f, 0.25f, 0.02f};
        case HapticType::Success: return {0.3f, 0.6f, 0.12f};
        case HapticType::Warning: return {0.5f, 0.5f, 0.18f};
        case HapticType::Failure: return {0.8f, 0.4f, 0.25f};
        case HapticType::LightImpact: return {0.2f, 0.3f, 0.04f};
        case HapticType::MediumImpact: return {0.45f, 0.45f, 0.06f};
        case HapticType::HeavyImpact: return {0.8f, 0.6f, 0.08f};
        case HapticType::RigidImpact: return {0.3f, 0.9f, 0.04f};
        case HapticType::SoftImpact: return {0.5f, 0.1f, 0.08f};
        case HapticType::None: break;
    }
    // None and unknown kinds ask for zero strength, which in SDL stops a running rumble.
    return {0, 0, 0};
}
// Clamping first keeps the cast within 16 bits: 0.25 becomes 16383, and 1.5 becomes 65535.
Uint16 Strength(float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); }
}  // namespace

SdlRumbleDevice::SdlRumbleDevice() {
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlRumbleDevice::~SdlRumbleDevice() {
    // Controllers must be closed while the subsystem that opened them is still running.
    for (auto* c : _controllers) SDL_GameControllerClose(c);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleDevice::Refresh() {
    const int count = SDL_NumJoysticks();
    // Reopens controllers only when the joystick count changes. The stored count starts at -1, so
    // the first call scans even with nothing connected.
    if (count == _joystickCount) return;
    for (auto* c : _controllers) SDL_GameControllerClose(c);
    _controllers.clear();
    _joystickCount = count;
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (auto* c = SDL_GameControllerOpen(i)) {
            // Controllers without rumble are closed at once, so _controllers holds only usable
            // handles.
            if (SDL_GameControllerHasRumble(c)) _controllers.push_back(c);
            else SDL_GameControllerClose(c);
        }
    }
}

bool SdlRumbleDevice::Rumble(float low, float high, float seconds) {
    if (!_ready) return false;
    Refresh();
    bool played = false;
    // A negative length becomes zero, since it could not be cast to an unsigned type; 0.25 s gives
    // 250 ms.
    const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f);
    // The |= does not short-circuit, so every controller is asked even after one has played.
    for (auto* c : _controllers) played |= SDL_GameControllerRumble(c, Strength(low), Strength(high), ms) == 0;
    return played;
}

bool SdlRumbleDevice::PlayPreset(HapticType type) {
    const Pulse p = PulseFor(type);
    return Rumble(p.low, p.high, p.seconds);
}

// Intensity drives the strong (low-frequency) motor, sharpness the weak (high-frequency) one.
bool SdlRumbleDevice::PlayTransient(float intensity, float sharpness) {
    // Sharpness also takes up to half off the strong motor: intensity 0.8 with sharpness 0.5 gives
    // low 0.6 and high 0.4, for 30 ms.
    return Rumble(intensity * (1.0f - 0.5f * sharpness), intensity * sharpness, 0.03f);
}

bool SdlRumbleDevice::PlayContinuous(float intensity, float sharpness, float duration) {
    return Rumble(intensity * (1.0f - 0.5f * sharpness), intensity * sharpness, duration);
}

}  // namespace Engine
