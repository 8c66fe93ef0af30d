#pragma once
// Turns game moments into short vibrations. Each moment plays the preset of its name if the global
// switch and the preset allow it; moments that fire every frame (paying into a zone, filling fuel,
// holding a price button, counting down an activation) are throttled on the game clock.
#include "engine/services/haptics.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

using HapticTypes = Engine::HapticType;

struct HapticPresetBaseSetting {
    bool IsEnabled = true;
    HapticTypes Type = HapticTypes::Selection;
    template <class V> void Map(V& v) { v("IsEnabled", IsEnabled); v("Type", Type); }
};

struct HapticPresetSetting : HapticPresetBaseSetting {
    float Intensity = 0.5f;
    float Sharpness = 0.5f;
    float Duration = 0.1f;
    bool HapticOnOldPhones = false;
    template <class V> void Map(V& v) {
        HapticPresetBaseSetting::Map(v);
        v("Intensity", Intensity);
        v("Sharpness", Sharpness);
        v("Duration", Duration);
        v("HapticOnOldPhones", HapticOnOldPhones);
    }
};

class HapticManager : public Utils::PersistentSingleton<HapticManager> {
public:
    bool IsEnabled = true;

    HapticPresetBaseSetting OnKilled, OnItemPicked, OnBuyZoneEntered;
    HapticPresetSetting OnBuyZonePaying;
    HapticPresetBaseSetting OnBuyZonePayingInterval, OnBuyZoneBought, OnMoneyPicked, OnMoneyPickZoneEntered,
        OnMoneyUICreated, OnMoneyUIDestroyed, OnStarUICreated, OnStarUIDestroyed, OnActivateZoneStarted,
        OnActivateZoneCounting, OnActivateZoneEnded, OnHoseAttachStarted, OnHoseAttachEnded;
    HapticPresetSetting OnHoseGasFillMain;
    HapticPresetBaseSetting OnHoseGasFillInterval, OnHoseThrowHose;
    HapticPresetSetting OnGasUIButtonPressingMain;
    HapticPresetBaseSetting OnGasUIButtonPressingInterval, OnGasUIButtonClicked, OnStackItemPicked,
        OnStackItemDropped, OnStackItemPlaced, OnStacksDropped;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    void HapticSingle(const HapticPresetBaseSetting& setting);
    void HapticTransient(const HapticPresetSetting& setting);
    void HapticContinous(const HapticPresetSetting& setting);

    void HapticOnCharacterKilled() { HapticSingle(OnKilled); }
    void HapticOnItemPicked() { HapticSingle(OnItemPicked); }
    void HapticOnBuyZoneEntered() { HapticSingle(OnBuyZoneEntered); }
    void HapticOnBuyZonePaying();
    void HapticOnBuyZoneBought() { HapticSingle(OnBuyZoneBought); }
    void HapticOnMoneyPicked() { HapticSingle(OnMoneyPicked); }
    void HapticOnMoneyPickZoneEntered() { HapticSingle(OnMoneyPickZoneEntered); }
    void HapticOnMoneyUICreated() { HapticSingle(OnMoneyUICreated); }
    void HapticOnMoneyUIDestroyed() { HapticSingle(OnMoneyUIDestroyed); }
    void HapticOnStarUICreated() { HapticSingle(OnStarUICreated); }
    void HapticOnStarUIDestroyed() { HapticSingle(OnStarUIDestroyed); }
    void HapticOnActivateZoneStarted() { HapticSingle(OnActivateZoneStarted); }
    void HapticOnActivateZoneCounting();
    void HapticOnActivateZoneEnded() { HapticSingle(OnActivateZoneEnded); }
    void HapticOnHoseAttachStarted() { HapticSingle(OnHoseAttachStarted); }
    void HapticOnHoseAttachEnded();
    void HapticOnHoseFillingGas();
    void HapticOnHoseThrowHose() { HapticSingle(OnHoseThrowHose); }
    void HapticOnGasUIButtonPressing();
    void HapticOnGasUIButtonClicked() { HapticSingle(OnGasUIButtonClicked); }
    void HapticOnStackItemPicked() { HapticSingle(OnStackItemPicked); }
    void HapticOnStackItemDropped() { HapticSingle(OnStackItemDropped); }
    void HapticOnStackItemPlaced() { HapticSingle(OnStackItemPlaced); }
    void HapticOnStacksDropped() { HapticSingle(OnStacksDropped); }

private:
    bool Allowed(const HapticPresetBaseSetting& s) const { return IsEnabled && s.IsEnabled; }
    // The main pulse at most every 0.1 s, the interval pulse at most every 0.4 s; both clocks advance
    // whether or not the switches let the pulse play.
    void ThrottledPair(const HapticPresetSetting& main, const HapticPresetBaseSetting& interval, float& lastMain,
                       float& lastInterval);

    float _lastTimeOnBuyZonePayingHapticTriggeredMain = 0;
    float _lastTimeOnBuyZonePayingHapticTriggeredInterval = 0;
    float _lastTimeOnActivateZoneCounting = 0;
    float _lastTimeOnHoseGasFillMain = 0;
    float _lastTimeOnHoseGasFillInterval = 0;
    float _lastTimeOnGasUIButtonPressingMain = 0;
    float _lastTimeOnGasUIButtonPressingInterval = 0;
};

// The haptic manager when the persistent managers made one, else nullptr: game moments never
// create it, so a scene run on its own plays no haptics.
inline HapticManager* Haptics() { return HapticManager::InstanceIfExists(); }

}  // namespace PebblewickGames::Game::Core
