/*
 * Turns payments into notes on a pile and hands the pile to the player. A payment is booked once,
 * split into a count of notes and thrown note by note; SpawnMoney takes each from a pool, puts it
 * on the next spot and starts its flight. The notes in _moneys are the pile, and the pending
 * amount covers what is booked but not yet thrown. EarnMoney swaps the pile out and starts again
 * at the first spot. The free functions at the top do not depend on one zone, and
 * MoneyGenerateZone uses several of them too.
 */
#include "game/core/zones/money_zone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/core/characters/money.h"
#include "game/core/characters/player.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/gui_manager.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

// An amount of 100 at 10 per note is 10 notes, cut to 4 by a maximum of 4; a scaler of 2 then
// makes 8. The scaler works after the cap, so the result may exceed maxCount.
int MoneySplitCount(double amount, float splitAmount, int maxCount, int scaler) {
    // Written as a negation so that NaN also gives no notes.
    if (!(amount > 0)) return 0;
    splitAmount = std::max(splitAmount, 1.0f);
    maxCount = std::max(maxCount, 1);
    // Halves go to the even neighbour (2.5 -> 2, 1.5 -> 2).
    const double exact = std::nearbyint(amount / splitAmount);
    // The cap is applied as a double, because a huge amount would not fit an int before it.
    int n = static_cast<int>(std::min<double>(exact, maxCount));
    // A payment above 0 always lands as at least one note; rounding alone would drop small ones.
    n = std::max(n, 1);
    return n * std::max(scaler, 1);
}

Engine::Transform* NextMoneySpot(const std::vector<Engine::Ref<Engine::Transform>>& spots, int& index) {
    if (spots.empty()) return nullptr;
    // From -1 the index goes to the first spot and later stays on the last: with 3 spots the calls
    // give 0, 1, 2, 2, so further notes share the last spot until the caller sets the index back
    // to -1.
    index = std::clamp(index + 1, 0, static_cast<int>(spots.size()) - 1);
    return spots[static_cast<size_t>(index)].Get();
}

MoneyModel* TakeMoneyModel(Library::Utils::SimpleObjectPooler* pooler) {
    if (!pooler)
        if (auto* shared = Library::Utils::LevelSharedManager::Instance()) pooler = shared->MoneyPooler.Get();
    if (!pooler) {
        Engine::Log::Warning("MoneyZone: no money pool to take a note from");
        return nullptr;
    }
    Library::Utils::PoolableObject* pooled = pooler->GetPooledObject();
    auto* money = pooled ? pooled->GetComponent<MoneyModel>() : nullptr;
    if (pooled && !money) Engine::Log::Error("MoneyZone: the money pool's object is not a MoneyModel");
    return money;
}

void StartMoneyFlight(MoneyModel& money, const MoneyFlight& flight) {
    Engine::Transform& t = money.transform();
    const glm::vec3 p = t.localPosition();
    const glm::vec3& o = flight.WaypointOffset;
    // The note must already hang on its spot, since the path runs in local space and ends at zero.
    // A start at (4, 1, 2) with an offset of (0, 2, 0) passes (2, 3, 1); a start below the spot
    // counts as height 0, so the arc still rises by the offset.
    const glm::vec3 middle(p.x / 2 + o.x, std::max(p.y, 0.0f) + o.y, p.z / 2 + o.z);
    // Copied because the tween calls it after this function has returned, when the flight settings
    // may be gone with their zone.
    const Library::Utils::AnimationCurve easing = flight.Easing;
    Engine::Sequence s = Engine::Tween::Sequence();
    s.Append(Engine::Tween::LocalRotate(t, glm::quat(1, 0, 0, 0), flight.Duration))
        .Join(Engine::Tween::LocalPath(t, {middle, glm::vec3(0)}, flight.Duration, Engine::PathType::CatmullRom, 10)
                  .SetEase(Engine::EaseCurve([easing](float x) { return easing.Evaluate(x); })));
    s.SetTarget(&money);
    money.MoveTweener = s;
}

// Takes a pooled note onto spot T from `from` (world), with its pool scale and no rotation.
static MoneyModel* PlaceNote(Library::Utils::SimpleObjectPooler* pooler, Engine::Transform& spot, glm::vec3 from) {
    MoneyModel* money = TakeMoneyModel(pooler);
    if (!money) return nullptr;
    money->KillTweener();
    Engine::Transform& t = money->transform();
    money->gameObject().SetActive(true);
    t.SetParent(nullptr, true);
    t.SetLocalScale(money->InitialLocalScale);
    t.SetPosition(from);
    t.SetParent(&spot, true);
    t.SetRotation(glm::quat(1, 0, 0, 0));
    return money;
}

void HandMoneyToPlayer(std::vector<Engine::Ref<MoneyModel>> moneys) {
    GUIManager* gui = GUIManager::Instance();
    while (!moneys.empty()) {
        // Works from the back, so the note added last goes first. A note destroyed meanwhile
        // leaves an empty reference and is skipped.
        Engine::Ref<MoneyModel> ref = moneys.back();
        moneys.pop_back();
        MoneyModel* money = ref.Get();
        if (!money) continue;
        if (gui) gui->SpawnMoneyUI(money->transform().position(), money->MoneyAmount, 1, kMoneyPickFromAreaSource);
        // A note still in flight stops where it is; Destroy also gives it back to its pool.
        money->Destroy();
    }
}

// ---- MoneyZone ----

double MoneyZone::MoneyAmount() const {
    double sum = 0;
    for (const auto& m : _moneys)
        if (m) sum += m->MoneyAmount;
    return sum;
}

void MoneyZone::Start() {
    if (_isRemoteConfigEnabled) {
        _startMoneyCount = RemoteConfig::RemoteConfigGetInt(RemoteKeys::MoneyZoneAtStartMoneyCount, _startMoneyCount);
        _startMoneyAmount =
            RemoteConfig::RemoteConfigGetFloat(RemoteKeys::MoneyZoneAtStartMoneyAmountForEach, _startMoneyAmount);
    }
    for (int i = 0; i < _startMoneyCount; ++i) {
        // Starting notes do not pass through ISpawnMoneySplitted, so they are booked here, and
        // only when a note was really placed.
        if (SpawnMoney(transform().position(), _startMoneyAmount, true))
            StationLedger::MoneyEntered(MoneyEntry::StartingNotes, _startMoneyAmount);
    }
    if (MoneyCount() > 0) _onMoneyGenerated.Invoke();
}

MoneyModel* MoneyZone::SpawnMoney(glm::vec3 position, double moneyAmount, bool instant) {
    Engine::Transform* spot = NextMoneySpot(_moneyPositioners, _moneyPositionerIndex);
    if (!spot) {
        Engine::Log::Warning("MoneyZone {} has no landing spot", gameObject().name());
        return nullptr;
    }
    MoneyModel* money = PlaceNote(_moneyPooler.Get(), *spot, position);
    if (!money) return nullptr;
    money->MoneyAmount = moneyAmount;
    if (instant) {
        money->transform().SetLocalPosition(glm::vec3(0));
        money->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        StartMoneyFlight(*money, _flight);
        // Each note slaps onto the pile as it lands.
        Engine::Ref<MoneyZone> pile(this);
        // Must come after StartMoneyFlight, which puts a new sequence into MoveTweener. The Ref
        // covers a zone destroyed while the note flies.
        money->MoveTweener.OnComplete([pile] {
            if (pile)
                if (ActionFeedback* feedback = ActionFeedback::Instance()) feedback->MoneyLanded(&pile->transform());
        });
    }
    // The note belongs to the pile from its start, so the player can collect it in mid-flight.
    _moneys.emplace_back(money);
    return money;
}

void MoneyZone::SpawnMoneySplitted(glm::vec3 position, double moneyAmount) {
    StartCoroutine(ISpawnMoneySplitted(position, moneyAmount));
}

void MoneyZone::SpawnMoneySplitted(glm::vec3 position, double moneyAmount, float moneySplitAmount,
                                   int maxMoneySplitCount, int moneySplitCountScaler) {
    StartCoroutine(
        ISpawnMoneySplitted(position, moneyAmount, moneySplitAmount, maxMoneySplitCount, moneySplitCountScaler));
}

Engine::Task MoneyZone::ISpawnMoneySplitted(glm::vec3 position, double moneyAmount) {
    return ISpawnMoneySplitted(position, moneyAmount, MoneySplitAmount, MaxMoneySplitCount, MoneySplitCountScaler);
}

Engine::Task MoneyZone::ISpawnMoneySplitted(glm::vec3 position, double moneyAmount, float moneySplitAmount,
                                            int maxMoneySplitCount, int moneySplitCountScaler) {
    // Every payment onto a pile comes in here: the books count it now, and it stays pending until
    // its last note is thrown.
    const int n = MoneySplitCount(moneyAmount, moneySplitAmount, maxMoneySplitCount, moneySplitCountScaler);
    if (n > 0) {
        StationLedger::MoneyEntered(MoneyEntry::Payment, moneyAmount);
        _pendingAmount += moneyAmount;
    }
    co_await Engine::WaitForEndOfFrame{};
    const int countBefore = MoneyCount();
    for (int i = 0; i < n; ++i) {
        // Each note takes 0.1 to 0.4 s, so 4 notes are thrown over 0.4 to 1.6 s.
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.0f, 0.3f)};
        // A payment of 25 in 2 notes makes each 12.5; the pending amount falls by the same share,
        // so this payment's part of it is used up after the last note.
        SpawnMoney(position, moneyAmount / n, false);
        _pendingAmount -= moneyAmount / n;
        co_await Engine::WaitForSeconds{0.1f};
    }
    if (MoneyCount() > countBefore) _onMoneyGenerated.Invoke();
}

void MoneyZone::EarnMoney() {
    // Empty references go first, so a pile with nothing left in it returns before the event below.
    std::erase_if(_moneys, [](const Engine::Ref<MoneyModel>& m) { return !m; });
    if (_moneys.empty()) return;
    std::vector<Engine::Ref<MoneyModel>> moneys;
    moneys.swap(_moneys);
    _moneyPositionerIndex = -1;
    HandMoneyToPlayer(std::move(moneys));
    _onMoneyPicked.Invoke();
}

// The pick volume shares its layer with the ground and the buildings: only the player collects.
void MoneyZone::OnPlayerMoneyPickTriggerEntered(Engine::Collider& collider) {
    if (MoneyCount() == 0 || !Player::GetFromCollider(collider)) return;
    if (HapticManager* h = Haptics()) h->HapticOnMoneyPickZoneEntered();
}

// Collecting on stay and not on entry means that a note thrown while the player stands there is
// picked up too; with an empty pile EarnMoney returns early.
void MoneyZone::OnPlayerMoneyPickTriggerStayed(Engine::Collider& collider) {
    if (Player::GetFromCollider(collider)) EarnMoney();
}

void MoneyZone::Fields(Engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("_startMoneyCount", _startMoneyCount);
    v("_startMoneyAmount", _startMoneyAmount);
    v("_moneyMoveDuration", _flight.Duration);
    v("_moneySplitAmount", MoneySplitAmount);
    v("_maxMoneySplitCount", MaxMoneySplitCount);
    v("_moneySplitCountScaler", MoneySplitCountScaler);
    v("_moneyMoveWaypointOffset", _flight.WaypointOffset);
    v("_moneyMoveEasing", _flight.Easing);
    v("_moneyPositioners", _moneyPositioners);
    v("_moneyPooler", _moneyPooler);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
    v("_onMoneyGenerated", _onMoneyGenerated);
    v("_onMoneyPicked", _onMoneyPicked);
}

void MoneyZone::Methods(Engine::MethodVisitor& m) {
    Behaviour::Methods(m);
    m("OnPlayerMoneyPickTriggerEntered", [this](Engine::Collider& c) { OnPlayerMoneyPickTriggerEntered(c); });
    m("OnPlayerMoneyPickTriggerStayed", [this](Engine::Collider& c) { OnPlayerMoneyPickTriggerStayed(c); });
    m("EarnMoney", [this] { EarnMoney(); });
}

}  // namespace PebblewickGames::Game::Core
