#pragma once
// A station tank zone: the big tank with its hose rack, the tanker trucks' path and the two call
// pads (paid, and free after a rewarded ad). At most one truck serves it at a time; while one is
// called the base price its fuel is charged at stays frozen.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/zones/unlocked_zone.h"

namespace Engine {
class Collider;
class Spline;
class Transform;
}  // namespace Engine


namespace PebblewickGames::Library::Utils {
class SimpleObjectPooler;
}

namespace PebblewickGames::Game::Core {

class GasTank;
class GasTankHoseDistributer;
class FreeCallTruckUI;
class GasTankTruck;
class GasTankZoneActivator;
enum class SDKAdsResponseType : int;

// Whose tanks count as station tanks: the zones out on the site (what a player sees there), or
// every zone's, hidden ones too (a tank whose zone is hidden still holds its fuel).
enum class StationTankZones { OutOnSite, Every };

class GasTankZone : public UnlockedZone, public IOnBoarding {
public:
    // Seconds after unlocking before the rack gives hoses.
    static constexpr float HosesReadyDelay = 1.25f;
    // The onboarding step of the first truck ever called ends this long after its camera.
    static constexpr float FirstCallOnboardingReleaseDelay = 1.5f;
    inline static const std::string FreeCallRequestPrefix = "rw_free_gas_fill_triggered_";

    // Kept in a registry so the per-frame fuel books can tell station tanks without a scene walk.
    GasTankZone() { Engine::LiveInstances<GasTankZone>::Add(this); }
    ~GasTankZone() override { Engine::LiveInstances<GasTankZone>::Remove(this); }

    // Whether `tank` is the big tank of a station tank zone (else a pump's or a store's).
    static bool IsStationTank(const GasTank& tank, StationTankZones zones);

    GasTank* Tank() const { return _gasTank.Get(); }
    Engine::Spline* Spline() const { return _spline.Get(); }
    GasTankHoseDistributer* HoseDistributer() const { return _hoseDistributer.Get(); }
    GasTankTruck* Truck() const { return _gasTankTruck.Get(); }
    GasTankZoneActivator* PaidActivator() const { return _activator.Get(); }
    GasTankZoneActivator* FreeActivator() const { return _freeActivator.Get(); }
    // Where money and fuel labels rise from.
    glm::vec3 FloatingMoneyStartPosition() const;
    // The rewarded-ad name of this zone's free call.
    std::string FreeCallRequestName() const;
    // A free call's ad was asked for and has not answered yet.
    bool IsFreeCallPending() const { return _isFreeCallPending; }
    float CurrentGasBasePrice = -1;
    bool CanGasBasePriceChange = true;

    virtual void SetGasBasePrice();
    // Sends a truck from the pool (false when one is already here or none could be taken).
    virtual bool CallTruck(bool isFree);
    // Paid pad completed.
    virtual void OnGasTruckCalled() { CallTruck(false); }
    // Free pad completed (or the free-call panel's button): asks for one rewarded ad; only its
    // success calls the truck. Presses while an ad is on its way ask for nothing more.
    virtual void OnGasTruckCalledFree();
    virtual void OnGasTruckCallFreeApproved() { CallTruck(true); }

    // Wired to trigger volumes on the truck path and at the tank.
    virtual void OnGasTankFillZoneEntered(Engine::Collider& collider);
    virtual void OnGasTankExitZoneEntered(Engine::Collider& collider);
    virtual void OnGasHoseZoneInTankStayed(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnUnlocked() override;

private:
    void OnFreeCallAdResult(SDKAdsResponseType result);
    // The player stood on the paid pad without money: offer the free call.
    void OfferFreeCall();

    Engine::Ref<GasTank> _gasTank;
    Engine::Ref<Engine::Spline> _spline;
    Engine::Ref<GasTankZoneActivator> _activator;
    Engine::Ref<GasTankZoneActivator> _freeActivator;
    Engine::Ref<GasTankHoseDistributer> _hoseDistributer;
    Engine::Ref<Engine::Transform> _floatingMoneyStartPoint;
    Engine::Ref<FreeCallTruckUI> _freeCallTruckUI;
    Engine::Ref<PebblewickGames::Library::Utils::SimpleObjectPooler> _truckPool;
    bool _isRemoteConfigEnabled = true;
    Engine::Ref<GasTankTruck> _gasTankTruck;
    bool _isFreeCallPending = false;
};

}  // namespace PebblewickGames::Game::Core
