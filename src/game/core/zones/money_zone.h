#pragma once
// A pile of money notes beside a service point. Payments are split into a few notes that fly onto
// the pile's landing spots; the player standing on the pile collects all of it, each note flying
// to the money counter of the HUD, which credits it on arrival.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "library/utils/animation_curve.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Library::Utils {
class SimpleObjectPooler;
}

namespace PebblewickGames::Game::Core {

class MoneyModel;

// The source every collection from a pile credits the money under.
inline constexpr const char* kMoneyPickFromAreaSource = "money_pick_from_area";

// How many notes a payment is split into: amount / splitAmount rounded half to even, at most
// maxCount, times scaler. A positive amount always gives at least one note (times scaler), so
// a small payment is never lost.
int MoneySplitCount(double amount, float splitAmount, int maxCount, int scaler);

// The flight of a note onto its landing spot (the note is already a child of the spot): it turns
// to the spot's rotation and arcs along a Catmull-Rom path through a raised middle waypoint.
struct MoneyFlight {
    float Duration = 0.5f;
    glm::vec3 WaypointOffset{0, 1.5f, 0};
    Library::Utils::AnimationCurve Easing = Library::Utils::AnimationCurve::Linear(0, 0, 1, 1);
};
void StartMoneyFlight(MoneyModel& money, const MoneyFlight& flight);

// The landing spot after `index` (which it advances): spots in list order, the last one again
// and again once reached. Null without spots.
Engine::Transform* NextMoneySpot(const std::vector<Engine::Ref<Engine::Transform>>& spots, int& index);

class MoneyZone : public Engine::Behaviour {
public:
    MoneyZone() { Engine::LiveInstances<MoneyZone>::Add(this); }
    ~MoneyZone() override { Engine::LiveInstances<MoneyZone>::Remove(this); }

    int MoneyCount() const { return static_cast<int>(_moneys.size()); }
    // Total value lying in the pile (also notes still in flight).
    double MoneyAmount() const;
    // Value of payments taken whose notes have not all been thrown yet.
    double PendingAmount() const { return _pendingAmount; }
    float MoneySplitAmount = 30;
    int MaxMoneySplitCount = 4;
    int MoneySplitCountScaler = 1;
    const std::vector<Engine::Ref<MoneyModel>>& Moneys() const { return _moneys; }
    Engine::CallbackList<>& OnMoneyGenerated() { return _onMoneyGenerated; }
    Engine::CallbackList<>& OnMoneyPicked() { return _onMoneyPicked; }

    // Start a split payment and return at once (the short form uses the zone's own split values).
    void SpawnMoneySplitted(glm::vec3 position, double moneyAmount);
    void SpawnMoneySplitted(glm::vec3 position, double moneyAmount, float moneySplitAmount, int maxMoneySplitCount,
                            int moneySplitCountScaler);
    // The split payment itself, for zones that wait for its last note.
    Engine::Task ISpawnMoneySplitted(glm::vec3 position, double moneyAmount);
    Engine::Task ISpawnMoneySplitted(glm::vec3 position, double moneyAmount, float moneySplitAmount,
                                     int maxMoneySplitCount, int moneySplitCountScaler);
    // One note of `moneyAmount` from `position` onto the next spot; instant puts it there at once.
    MoneyModel* SpawnMoney(glm::vec3 position, double moneyAmount, bool instant);
    // Hands the whole pile to the player.
    void EarnMoney();

    // Wired to the pick trigger volume (set up to react to the player).
    void OnPlayerMoneyPickTriggerEntered(Engine::Collider& collider);
    void OnPlayerMoneyPickTriggerStayed(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;

    int _startMoneyCount = 0;
    float _startMoneyAmount = 20;
    MoneyFlight _flight;
    std::vector<Engine::Ref<Engine::Transform>> _moneyPositioners;
    Engine::Ref<Library::Utils::SimpleObjectPooler> _moneyPooler;  // pool of MoneyModel notes
    bool _isRemoteConfigEnabled = true;
    Engine::CallbackList<> _onMoneyGenerated;
    Engine::CallbackList<> _onMoneyPicked;

private:
    std::vector<Engine::Ref<MoneyModel>> _moneys;
    int _moneyPositionerIndex = -1;
    double _pendingAmount = 0;
};

// Pooled notes handed to the player: each becomes a flying icon worth its amount and goes back
// to its pool.
void HandMoneyToPlayer(std::vector<Engine::Ref<MoneyModel>> moneys);

// A MoneyModel from the zone's pooler, or from the level's shared money pooler.
MoneyModel* TakeMoneyModel(Library::Utils::SimpleObjectPooler* pooler);

}  // namespace PebblewickGames::Game::Core
