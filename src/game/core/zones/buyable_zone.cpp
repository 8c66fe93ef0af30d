#include "game/core/zones/buyable_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/unlocked_zone.h"

namespace PebblewickGames::Game::Core {

void BuyableZone::Awake() {
    if (auto* station = StationManager::Instance()) station->RegisterBuyableZone(*this);
}

void BuyableZone::Start() {
    if (_startAsUnlocked) Buy(true);
    _isInitialized = true;
    _onInitialized.Invoke();
}

void BuyableZone::Buy(bool instant) {
    if (_isBuyed) return;
    _isBuyed = true;
    TotalPaid = _cost;
    if (_beforeBuyContainer) _beforeBuyContainer->gameObject().SetActive(false);
    if (_unlockedZone) _unlockedZone->Unlock(instant);
    _onUnlocked.Invoke();
}

void BuyableZone::Fields(Engine::FieldVisitor& v) {
    v("ProgressId", ProgressId);
    v("_isCosmetic", _isCosmetic);
    v("_cost", _cost);
    v("_startAsUnlocked", _startAsUnlocked);
    v("_area", _area);
    v("_unlockedZone", _unlockedZone);
    v("_beforeBuyContainer", _beforeBuyContainer);
    v("_onInitialized", _onInitialized);
    v("_onBuy", _onBuy);
    v("_onUnlocked", _onUnlocked);
}

void BuyableZone::Methods(Engine::MethodVisitor& m) {
    m("Buy", [this](bool instant) { Buy(instant); });
}

}  // namespace PebblewickGames::Game::Core
