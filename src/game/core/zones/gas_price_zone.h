#pragma once
// The price board's zone: a patch on the forecourt with a sign that shows the fuel price (and, while
// the automatic price runs, its time left). Standing still on it until the ring fills opens the price
// panel as the current onboarding step; walking off closes it.
#include <string>

#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class TextMesh;
}

namespace PebblewickGames::Game::Core {

class BuyableZone;
class StationManager;

class GasPriceZone : public UnlockedZone, public IOnBoarding, public Utils::EventListener<StationGasPriceEvent> {
public:
    // Seconds the onboarding slot stays held after the panel closed, so the ring does not at once
    // hand it to the next sequence.
    static constexpr float kOnBoardingReleaseDelay = 0.75f;

    // Kept in a registry: the scripted player finds the price board on its decisions.
    GasPriceZone() { Engine::LiveInstances<GasPriceZone>::Add(this); }
    ~GasPriceZone() override { Engine::LiveInstances<GasPriceZone>::Remove(this); }

    // Called by the price panel when it closes.
    virtual void OnGasPriceUIClosed();

    // The zone's buyable patch (found once among the scene's buyable zones), and its area's name
    // with id ("" without one): the rewarded automatic price is named after it.
    BuyableZone* Buyable();
    std::string AreaNameWithId();

    void OnPWEvent(StationGasPriceEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnUnlocked() override;
    void OnActivateStarted() override;
    void OnActivateStopped() override;

private:
    Engine::Ref<Engine::TextMesh> _gasPriceText;
    Engine::Ref<Engine::TextMesh> _gasPriceAutoTimerText;
    // The price comes every frame, the timer runs every frame: each is written when what it shows changes.
    RememberedText<float> _priceShown;
    RememberedText<float> _timerShown;

    Engine::Ref<StationManager> _station;  // found once
    Engine::Ref<BuyableZone> _buyableZone;
    bool _buyableZoneLooked = false;
};

}  // namespace PebblewickGames::Game::Core
