/*
 * Plays a vibration for each game moment through Engine::Haptics, using presets that are exposed
 * as fields and moments that are exposed as named methods. One-off moments go straight to
 * HapticSingle. Moments that repeat every frame first compare the current time with their own
 * last-time fields, which the object keeps between calls. Attaching a hose also writes the clocks
 * of the filling moment, so those two methods depend on each other.
 */
#include "game/core/services/haptic_manager.h"

#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/io/record_field.h"

namespace PebblewickGames::Game::Core {

namespace {
// Seconds that must be exceeded, not just reached, before the next pulse; the activation countdown
// uses the main gap too.
constexpr float kMainPulseGap = 0.1f;
constexpr float kIntervalPulseGap = 0.4f;
}  // namespace

// Each preset is visited as a record under its own name. The last-time fields are left out, so the
// throttle clocks of a new manager start at 0 whatever the scene holds.
void HapticManager::Fields(Engine::FieldVisitor& v) {
    v("IsEnabled", IsEnabled);
    Engine::VisitRecord(v, "OnKilled", OnKilled);
    Engine::VisitRecord(v, "OnItemPicked", OnItemPicked);
    Engine::VisitRecord(v, "OnBuyZoneEntered", OnBuyZoneEntered);
    Engine::VisitRecord(v, "OnBuyZonePaying", OnBuyZonePaying);
    Engine::VisitRecord(v, "OnBuyZonePayingInterval", OnBuyZonePayingInterval);
    Engine::VisitRecord(v, "OnBuyZoneBought", OnBuyZoneBought);
    Engine::VisitRecord(v, "OnMoneyPicked", OnMoneyPicked);
    Engine::VisitRecord(v, "OnMoneyPickZoneEntered", OnMoneyPickZoneEntered);
    Engine::VisitRecord(v, "OnMoneyUICreated", OnMoneyUICreated);
    Engine::VisitRecord(v, "OnMoneyUIDestroyed", OnMoneyUIDestroyed);
    Engine::VisitRecord(v, "OnStarUICreated", OnStarUICreated);
    Engine::VisitRecord(v, "OnStarUIDestroyed", OnStarUIDestroyed);
    Engine::VisitRecord(v, "OnActivateZoneStarted", OnActivateZoneStarted);
    Engine::VisitRecord(v, "OnActivateZoneCounting", OnActivateZoneCounting);
    Engine::VisitRecord(v, "OnActivateZoneEnded", OnActivateZoneEnded);
    Engine::VisitRecord(v, "OnHoseAttachStarted", OnHoseAttachStarted);
    Engine::VisitRecord(v, "OnHoseAttachEnded", OnHoseAttachEnded);
    Engine::VisitRecord(v, "OnHoseGasFillMain", OnHoseGasFillMain);
    Engine::VisitRecord(v, "OnHoseGasFillInterval", OnHoseGasFillInterval);
    Engine::VisitRecord(v, "OnHoseThrowHose", OnHoseThrowHose);
    Engine::VisitRecord(v, "OnGasUIButtonPressingMain", OnGasUIButtonPressingMain);
    Engine::VisitRecord(v, "OnGasUIButtonPressingInterval", OnGasUIButtonPressingInterval);
    Engine::VisitRecord(v, "OnGasUIButtonClicked", OnGasUIButtonClicked);
    Engine::VisitRecord(v, "OnStackItemPicked", OnStackItemPicked);
    Engine::VisitRecord(v, "OnStackItemDropped", OnStackItemDropped);
    Engine::VisitRecord(v, "OnStackItemPlaced", OnStackItemPlaced);
    Engine::VisitRecord(v, "OnStacksDropped", OnStacksDropped);
}

// Scene callback lists bind the moments by name.
void HapticManager::Methods(Engine::MethodVisitor& m) {
    // The bound name follows the method, not the preset: this one plays OnKilled, and
    // HapticOnHoseFillingGas plays the two OnHoseGasFill presets. The callbacks capture this, so
    // they may be called only while the manager exists.
    m("HapticOnCharacterKilled", [this] { HapticOnCharacterKilled(); });
    m("HapticOnItemPicked", [this] { HapticOnItemPicked(); });
    m("HapticOnBuyZoneEntered", [this] { HapticOnBuyZoneEntered(); });
    m("HapticOnBuyZonePaying", [this] { HapticOnBuyZonePaying(); });
    m("HapticOnBuyZoneBought", [this] { HapticOnBuyZoneBought(); });
    m("HapticOnMoneyPicked", [this] { HapticOnMoneyPicked(); });
    m("HapticOnMoneyPickZoneEntered", [this] { HapticOnMoneyPickZoneEntered(); });
    m("HapticOnMoneyUICreated", [this] { HapticOnMoneyUICreated(); });
    m("HapticOnMoneyUIDestroyed", [this] { HapticOnMoneyUIDestroyed(); });
    m("HapticOnStarUICreated", [this] { HapticOnStarUICreated(); });
    m("HapticOnStarUIDestroyed", [this] { HapticOnStarUIDestroyed(); });
    m("HapticOnActivateZoneStarted", [this] { HapticOnActivateZoneStarted(); });
    m("HapticOnActivateZoneCounting", [this] { HapticOnActivateZoneCounting(); });
    m("HapticOnActivateZoneEnded", [this] { HapticOnActivateZoneEnded(); });
    m("HapticOnHoseAttachStarted", [this] { HapticOnHoseAttachStarted(); });
    m("HapticOnHoseAttachEnded", [this] { HapticOnHoseAttachEnded(); });
    m("HapticOnHoseFillingGas", [this] { HapticOnHoseFillingGas(); });
    m("HapticOnHoseThrowHose", [this] { HapticOnHoseThrowHose(); });
    m("HapticOnGasUIButtonPressing", [this] { HapticOnGasUIButtonPressing(); });
    m("HapticOnGasUIButtonClicked", [this] { HapticOnGasUIButtonClicked(); });
    m("HapticOnStackItemPicked", [this] { HapticOnStackItemPicked(); });
    m("HapticOnStackItemDropped", [this] { HapticOnStackItemDropped(); });
    m("HapticOnStackItemPlaced", [this] { HapticOnStackItemPlaced(); });
    m("HapticOnStacksDropped", [this] { HapticOnStacksDropped(); });
}

// Uses only the preset's Type. A HapticPresetSetting can be passed as well, but its intensity,
// sharpness and duration then have no effect.
void HapticManager::HapticSingle(const HapticPresetBaseSetting& setting) {
    if (Allowed(setting)) Engine::Haptics::Current().PlayPreset(setting.Type);
}

// Uses intensity and sharpness; Type and Duration play no part in a transient pulse.
void HapticManager::HapticTransient(const HapticPresetSetting& setting) {
    if (Allowed(setting)) Engine::Haptics::Current().PlayTransient(setting.Intensity, setting.Sharpness);
}

// The one player here that passes on Duration.
void HapticManager::HapticContinous(const HapticPresetSetting& setting) {
    if (Allowed(setting))
        Engine::Haptics::Current().PlayContinuous(setting.Intensity, setting.Sharpness, setting.Duration);
}

// The clocks come in by reference because each moment owns its pair: paying into a zone does not
// delay the pulses of filling fuel.
void HapticManager::ThrottledPair(const HapticPresetSetting& main, const HapticPresetBaseSetting& interval,
                                  float& lastMain, float& lastInterval) {
    const float now = Engine::Time::time();
    // With calls 0.03 s apart after a pulse, 0.03, 0.06 and 0.09 are held back and the call at
    // 0.12 plays. The clock is set to now rather than moved on by the gap, so a long pause between
    // calls gives one pulse and no burst to catch up.
    if (now - lastMain > kMainPulseGap) {
        HapticTransient(main);
        lastMain = now;
    }
    // Checked independently of the main pulse, so both can play in one call, as on the first call
    // after more than 0.4 s of quiet.
    if (now - lastInterval > kIntervalPulseGap) {
        HapticSingle(interval);
        lastInterval = now;
    }
}

void HapticManager::HapticOnBuyZonePaying() {
    ThrottledPair(OnBuyZonePaying, OnBuyZonePayingInterval, _lastTimeOnBuyZonePayingHapticTriggeredMain,
                  _lastTimeOnBuyZonePayingHapticTriggeredInterval);
}

// Shares its two clocks with HapticOnHoseAttachEnded, which resets them.
void HapticManager::HapticOnHoseFillingGas() {
    ThrottledPair(OnHoseGasFillMain, OnHoseGasFillInterval, _lastTimeOnHoseGasFillMain, _lastTimeOnHoseGasFillInterval);
}

void HapticManager::HapticOnGasUIButtonPressing() {
    ThrottledPair(OnGasUIButtonPressingMain, OnGasUIButtonPressingInterval, _lastTimeOnGasUIButtonPressingMain,
                  _lastTimeOnGasUIButtonPressingInterval);
}

void HapticManager::HapticOnActivateZoneCounting() {
    const float now = Engine::Time::time();
    // The same throttle as the main pulse of ThrottledPair, but with a single preset. The clock
    // moves on even when the switches silence the pulse.
    if (now - _lastTimeOnActivateZoneCounting <= kMainPulseGap) return;
    _lastTimeOnActivateZoneCounting = now;
    HapticSingle(OnActivateZoneCounting);
}

// The filling vibration starts 0.1 s / 0.4 s after a hose is attached, not at once.
void HapticManager::HapticOnHoseAttachEnded() {
    HapticSingle(OnHoseAttachEnded);
    const float now = Engine::Time::time();
    // Both clocks are set as if the pulses had just played. After attaching at 10.0 s, the main
    // pulse can first play after 10.1 s and the interval pulse after 10.4 s.
    _lastTimeOnHoseGasFillMain = now;
    _lastTimeOnHoseGasFillInterval = now;
}

}  // namespace PebblewickGames::Game::Core
