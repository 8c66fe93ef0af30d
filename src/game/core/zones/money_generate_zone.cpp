/*
 * Grows a pile of notes on a timer and hands the whole pile to the player standing in its pick
 * volume. OnUnlocked copies the interval from the field that Awake may have set from the remote
 * config. Update then prices the next note, refreshes the label and, when the timer runs out, lets
 * SpawnOne put notes on the spots. The size of the pile is what stops the timer: EarnMoney empties
 * it together with its sum and spot index, and generation goes on from the first spot.
 */
#include "game/core/zones/money_generate_zone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/core/characters/money.h"
#include "game/core/characters/player.h"
#include "game/core/flow/level_manager.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

void MoneyGenerateZone::Awake() {
    UnlockedZone::Awake();
    SetRemoteConfigs();
}

void MoneyGenerateZone::SetRemoteConfigs() {
    if (!_isRemoteConfigEnabled) return;
    _moneyGenerateTime = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::AirZoneMoneyGenerateTime, _moneyGenerateTime);
    // The curve's key carries the area's name, so it needs a buyable zone with an area; without
    // one the curve from the fields stays.
    Area* area = _buyableZone ? _buyableZone->CurrentArea() : nullptr;
    if (area) RemoteConfig::RemoteConfigGetCurve(area->AreaRemoteName() + "_MoneyGenerate", _moneyCurve);
}

void MoneyGenerateZone::OnUnlocked() {
    _currentMoneyGenerateTime = _moneyGenerateTime;
    _moneyToEarn = GetMoney();
    SetLabel(fmt::format("0/{}", _moneyToEarn * Capacity()));
}

int MoneyGenerateZone::GetMoney() const {
    StationManager* station = StationManager::Instance();
    const float lastKey = _moneyCurve.length() > 0 ? _moneyCurve[_moneyCurve.length() - 1].time : 0;
    // A last key at 300 and a station time of 450 give the value at 300. The upper bound is held
    // at 0 or more because clamp needs its bounds in order.
    const float t = std::clamp(station ? station->GasPrice().CurrentStationTime : 0.0f, 0.0f, std::max(lastKey, 0.0f));
    const float scaler = station ? station->IncomeScaler() : 1.0f;
    return static_cast<int>(std::floor(_moneyCurve.Evaluate(t) * scaler));
}

void MoneyGenerateZone::SetLabel(const std::string& text) {
    if (_moneyText) _moneyText->text = text;
}

void MoneyGenerateZone::Update() {
    LevelManager* level = LevelManager::Instance();
    if (!Unlocked || !level || !level->IsLevelActive()) return;
    std::erase_if(_moneys, [](const Engine::Ref<MoneyModel>& m) { return !m; });
    const int items = MoneyCount();
    if (items >= Capacity()) {
        // Full (or without spots): the timer stands still until the pile is collected.
        SetLabel("FULL");
        return;
    }
    _moneyToEarn = GetMoney();
    // With 3 notes of 10 on 6 spots and the next worth 12 this reads 30/66: the sum lying there,
    // then that sum with the 3 free spots filled at the present value.
    SetLabel(fmt::format("{}/{}", _currentMoneyAmount, _currentMoneyAmount + _moneyToEarn * (Capacity() - items)));
    if (!CanSpawnMoney()) return;
    _spawnTimer += Engine::Time::deltaTime();
    if (_spawnTimer < _currentMoneyGenerateTime) return;
    // The timer starts again from zero, so a long frame yields one batch and not several. The
    // batch is cut to the free spots: 3 wanted with 5 of 6 taken spawns 1.
    _spawnTimer = 0;
    const int count = std::min(_spawnCount, Capacity() - items);
    for (int i = 0; i < count; ++i) SpawnOne();
}

void MoneyGenerateZone::SpawnOne() {
    Engine::Transform* spot = NextMoneySpot(_moneyPositioners, _moneyPositionerIndex);
    if (!spot) return;
    MoneyModel* money = TakeMoneyModel(_moneyPooler.Get());
    if (!money) return;
    Engine::Transform& t = money->transform();
    money->KillTweener();
    money->gameObject().SetActive(true);
    // Scale and position are set while the note has no parent, so they count in world space; it
    // must hang on its spot before StartMoneyFlight, which reads the local position as the start
    // of the arc.
    t.SetParent(nullptr, true);
    t.SetLocalScale(money->InitialLocalScale);
    t.SetPosition(_moneyFrom ? _moneyFrom->position() : transform().position());
    t.SetParent(spot, true);
    t.SetRotation(glm::quat(1, 0, 0, 0));
    money->MoneyAmount = _moneyToEarn;
    StationLedger::MoneyEntered(MoneyEntry::Generator, money->MoneyAmount);
    _moneys.emplace_back(money);
    _currentMoneyAmount += _moneyToEarn;
    StartMoneyFlight(*money, _flight);
    OnMoneySpawned(*money);
}

void MoneyGenerateZone::EarnMoney() {
    std::erase_if(_moneys, [](const Engine::Ref<MoneyModel>& m) { return !m; });
    if (_moneys.empty()) return;
    std::vector<Engine::Ref<MoneyModel>> moneys;
    // The notes are moved out and the counters reset before anything is handed over, so the zone
    // is already empty while the GUI is called.
    moneys.swap(_moneys);
    _currentMoneyAmount = 0;
    _moneyPositionerIndex = -1;
    HandMoneyToPlayer(std::move(moneys));
}

void MoneyGenerateZone::OnPlayerMoneyPickTriggerEntered(Engine::Collider& collider) {
    if (MoneyCount() == 0 || !Player::GetFromCollider(collider)) return;
    if (HapticManager* h = Haptics()) h->HapticOnMoneyPickZoneEntered();
}

void MoneyGenerateZone::OnPlayerMoneyPickTriggerStayed(Engine::Collider& collider) {
    if (Player::GetFromCollider(collider)) EarnMoney();
}

void MoneyGenerateZone::Fields(Engine::FieldVisitor& v) {
    UnlockedZone::Fields(v);
    v("_moneyCurve", _moneyCurve);
    v("_moneyGenerateTime", _moneyGenerateTime);
    v("_spawnCount", _spawnCount);
    // The flight's settings are listed one by one under flat names, so the names here differ from
    // the members.
    v("_moneyMoveDuration", _flight.Duration);
    v("_moneyMoveWaypointOffset", _flight.WaypointOffset);
    v("_moneyMoveEasing", _flight.Easing);
    v("_moneyFrom", _moneyFrom);
    v("_moneyPositioners", _moneyPositioners);
    v("_moneyText", _moneyText);
    v("_moneyPooler", _moneyPooler);
    v("_buyableZone", _buyableZone);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void MoneyGenerateZone::Methods(Engine::MethodVisitor& m) {
    UnlockedZone::Methods(m);
    m("OnPlayerMoneyPickTriggerEntered", [this](Engine::Collider& c) { OnPlayerMoneyPickTriggerEntered(c); });
    m("OnPlayerMoneyPickTriggerStayed", [this](Engine::Collider& c) { OnPlayerMoneyPickTriggerStayed(c); });
    m("OnPlayerMoneyPickTriggerExited", [this](Engine::Collider& c) { OnPlayerMoneyPickTriggerExited(c); });
    m("EarnMoney", [this] { EarnMoney(); });
}

}  // namespace PebblewickGames::Game::Core
