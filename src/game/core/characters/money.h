#pragma once
// Money as objects: a note lying on the ground that the player collects on touch (it flies to the
// money counter and is credited there), and one pooled note of a money pile.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/live_instances.h"
#include "engine/tween/tween.h"
#include "library/utils/animation_curve.h"
#include "library/utils/poolable_object.h"

namespace Engine {
class Collider;
}

namespace PebblewickGames::Game::Core {

class Money : public Library::Utils::PoolableObject {
public:
    Money() { Engine::LiveInstances<Money>::Add(this); }
    ~Money() override { Engine::LiveInstances<Money>::Remove(this); }

    static constexpr double kGroundNoteValue = 10;

    bool IsPicked() const { return _isPicked; }
    // The note's trigger notifier calls this with the entering collider.
    void OnMoneyTriggerEntered(Engine::Collider& collider);

    void Destroy() override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void OnTriggerEnter(Engine::Collider& collider) override { OnMoneyTriggerEntered(collider); }

    float _moneyMoveDuration = 0.5f;
    glm::vec3 _moneyTargetOffset{0.0f};
    glm::vec3 _moneyMoveWaypointOffset{0.0f};
    Library::Utils::AnimationCurve _moneyMoveEasing = Library::Utils::AnimationCurve::Linear(0, 0, 1, 1);

private:
    bool _isPicked = false;
    Engine::Tween _moveSequence;
};

// One note of a pile in a money zone or a buyable zone.
class MoneyModel : public Library::Utils::PoolableObject {
public:
    double MoneyAmount = 0;
    Engine::Tween MoveTweener;

    void KillTweener();
    void ResetPoolable() { KillTweener(); }
    void Destroy() override;
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace PebblewickGames::Game::Core
