#pragma once
// The selectable models of a pooled customer vehicle and the weighted choice among them: one weight
// table per vehicle stage (the stage rises as pumps are unlocked), counting only the models whose
// VIP flag matches the visit.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "game/core/characters/object_model.h"

namespace PebblewickGames::Game::Core {

class BaseVehicle;
class Vehicle;

class VehicleModel : public CharacterModel {
public:
    BaseVehicle* Vehicle() const { return _vehicle.Get(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<BaseVehicle> _vehicle;
};

// Entry i is the weight of model i of the container.
struct VehicleModelConditionalWeights {
    std::vector<int> RandomWeights;
};
void to_json(nlohmann::ordered_json& j, const VehicleModelConditionalWeights& w);
void from_json(const nlohmann::ordered_json& j, VehicleModelConditionalWeights& w);

class VehicleModelContainer : public ObjectModelController {
public:
    // Stage is clamped into the weight tables.
    void SetConditionType(int stage, bool isVIP);
    int ConditionStage() const { return _currentConditionStage; }
    bool ConditionIsVIP() const { return _currentConditionIsVIP; }
    int WeightTableCount() const { return static_cast<int>(_conditionalWeights.size()); }
    // The model the weighted rule picks for a draw r in [0, total); -1 for "uniform over all".
    // Exposed so the rule can be checked draw by draw.
    int ChooseModelIndex(int r) const;
    // The sum of the matching weights of the current table (0 when none match).
    int MatchingWeightTotal() const;

    void ActivateRandomModel() override;
    Vehicle* CurrentVehicle() const;

    void Fields(Engine::FieldVisitor& v) override;

private:
    bool Matches(size_t modelIndex) const;
    const std::vector<int>* CurrentTable() const;

    std::vector<VehicleModelConditionalWeights> _conditionalWeights;
    int _currentConditionStage = 0;
    bool _currentConditionIsVIP = false;
};

}  // namespace PebblewickGames::Game::Core
