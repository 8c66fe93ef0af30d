#pragma once
// A sign over the forecourt that counts the money the player collects and, once a goal is
// reached, says so and tells the scene (a confetti burst, a door that opens).
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class TextMesh;
}

namespace PebblewickGames::Game::Core {

class GoalSign : public Engine::Behaviour, public Utils::EventListener<PickableItemEvent> {
public:
    double Collected() const { return _collected; }
    bool IsGoalReached() const { return _isGoalReached; }
    void ResetCount();

    void OnPWEvent(PickableItemEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCount();

    // Tunables, set in the scene.
    double _goal = 100;
    Engine::Ref<Engine::TextMesh> _label;
    Engine::CallbackList<> _onGoalReached;

    // State.
    double _collected = 0;
    bool _isGoalReached = false;
};

}  // namespace PebblewickGames::Game::Core
