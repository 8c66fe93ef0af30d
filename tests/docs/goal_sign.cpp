/*
 * Adds up the gold from pick-up events while enabled, writes the running total on a label and
 * invokes the bound callbacks when the total first reaches the goal.
 */
#include "goal_sign.h"

#include <cmath>
#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/graphics/text_mesh.h"

namespace PebblewickGames::Game::Core {

void GoalSign::Start() { ShowCount(); }

void GoalSign::OnEnable() { Utils::EventManager::AddListener<PickableItemEvent>(this); }

void GoalSign::OnDisable() { Utils::EventManager::RemoveListener<PickableItemEvent>(this); }

void GoalSign::OnPWEvent(PickableItemEvent e) {
    // Only money that is gained counts: a total set from outside (a new game) is no collection.
    if (e.PickedItem.Type != ItemType::Gold || !e.AddItemQuantity || e.PickedItem.Quantity <= 0) return;
    _collected += e.PickedItem.Quantity;
    // Later gold still raises the total, but the flag keeps the callbacks from running again until
    // ResetCount clears it.
    if (!_isGoalReached && _collected >= _goal) {
        // Set before Invoke, so a callback that calls ResetCount leaves the flag cleared.
        _isGoalReached = true;
        _onGoalReached.Invoke();
    }
    ShowCount();
}

void GoalSign::ResetCount() {
    _collected = 0;
    _isGoalReached = false;
    ShowCount();
}

void GoalSign::ShowCount() {
    Engine::TextMesh* label = _label.Get();
    if (!label) return;
    // Both numbers are rounded: 49.6 of 50 shows "50 / 50" before the goal is reached.
    if (_isGoalReached) label->SetText("GOAL!");
    else label->SetText(std::to_string(std::lround(_collected)) + " / " + std::to_string(std::lround(_goal)));
}

void GoalSign::Fields(Engine::FieldVisitor& v) {
    v("_goal", _goal);
    v("_label", _label);
    v("_onGoalReached", _onGoalReached);
}

void GoalSign::Methods(Engine::MethodVisitor& m) { m("ResetCount", [this] { ResetCount(); }); }

}  // namespace PebblewickGames::Game::Core
