/*
 * Sends haptic requests to a pluggable device and writes a debug line when there is no device or
 * the device reports that it played nothing. Each request is counted before the device is tried,
 * so the count is the same with and without hardware.
 */
#include "engine/services/haptics.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::RigidImpact: return "RigidImpact";
        case HapticType::SoftImpact: return "SoftImpact";
        case HapticType::None: return "None";
    }
    // Reached only by a number outside the enum, such as one cast from stored data.
    return "Unknown";
}

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

Haptics& Haptics::Current() { return Runtime::Current().GetOrAddSystem<Haptics>(); }

// Takes ownership and destroys the previous device; a null pointer leaves just the log lines.
void Haptics::SetDevice(std::unique_ptr<HapticDevice> device) { _device = std::move(device); }

void Haptics::PlayPreset(HapticType type) {
    // None is a request for silence: it is not counted, sent or logged.
    if (type == HapticType::None) return;
    ++_played;
    if (!_device || !_device->PlayPreset(type)) Log::Debug("Haptic {}", HapticTypeName(type));
}

void Haptics::PlayTransient(float intensity, float sharpness) {
    ++_played;
    if (!_device || !_device->PlayTransient(intensity, sharpness))
        Log::Debug("Haptic transient intensity {:.2f} sharpness {:.2f}", intensity, sharpness);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
    ++_played;
    if (!_device || !_device->PlayContinuous(intensity, sharpness, duration))
        Log::Debug("Haptic continuous intensity {:.2f} sharpness {:.2f} for {:.2f} s", intensity, sharpness, duration);
}

}  // namespace Engine
