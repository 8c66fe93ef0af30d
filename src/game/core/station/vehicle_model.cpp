/*
 * Chooses which model a pooled customer vehicle shows, by weighted random draw. SetConditionType
 * fixes the stage and VIP flag, and ActivateRandomModel then sums the weights of the matching
 * models, draws below that sum and maps the draw to a model index. The condition has to be set
 * before activation, since the draw reads it.
 */
#include "game/core/station/vehicle_model.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/random.h"
#include "game/core/station/vehicle.h"

namespace PebblewickGames::Game::Core {

void VehicleModel::Fields(Engine::FieldVisitor& v) {
    CharacterModel::Fields(v);
    v("_vehicle", _vehicle);
}

void to_json(nlohmann::ordered_json& j, const VehicleModelConditionalWeights& w) {
    j = nlohmann::ordered_json{{"RandomWeights", w.RandomWeights}};
}

void from_json(const nlohmann::ordered_json& j, VehicleModelConditionalWeights& w) {
    // at() throws when the key is missing, so a table without RandomWeights fails to load and does
    // not become an empty one.
    w.RandomWeights = j.at("RandomWeights").get<std::vector<int>>();
}

void VehicleModelContainer::SetConditionType(int stage, bool isVIP) {
    _currentConditionIsVIP = isVIP;
    // Keeps the upper bound at 0 when there are no tables, because std::clamp needs its low bound
    // not above its high one.
    const int last = std::max(0, WeightTableCount() - 1);
    _currentConditionStage = std::clamp(stage, 0, last);
}

const std::vector<int>* VehicleModelContainer::CurrentTable() const {
    if (_conditionalWeights.empty()) return nullptr;
    const size_t stage = static_cast<size_t>(std::clamp(_currentConditionStage, 0, WeightTableCount() - 1));
    return &_conditionalWeights[stage].RandomWeights;
}

// A table may be longer than the model list; surplus entries never match, and neither do models
// without a customer Vehicle.
bool VehicleModelContainer::Matches(size_t modelIndex) const {
    if (modelIndex >= _models.size()) return false;
    auto* model = dynamic_cast<VehicleModel*>(_models[modelIndex].Get());
    auto* vehicle = model ? dynamic_cast<Vehicle*>(model->Vehicle()) : nullptr;
    return vehicle && vehicle->IsVIP == _currentConditionIsVIP;
}

int VehicleModelContainer::MatchingWeightTotal() const {
    const std::vector<int>* table = CurrentTable();
    if (!table) return 0;
    int total = 0;
    for (size_t i = 0; i < table->size(); ++i)
        if (Matches(i)) total += (*table)[i];
    return total;
}

// With weights {2, 5, 3} and only models 0 and 2 matching, the total is 5: draws 0 and 1 pick
// model 0, draws 2 to 4 pick model 2.
int VehicleModelContainer::ChooseModelIndex(int r) const {
    const std::vector<int>* table = CurrentTable();
    if (!table || table->empty()) return -1;
    // No positive weight to draw from: the first matching model is taken, or model 0 when none
    // matches.
    if (MatchingWeightTotal() <= 0) {
        for (size_t i = 0; i < table->size(); ++i)
            if (Matches(i)) return static_cast<int>(i);
        return 0;
    }
    int running = 0;
    for (size_t i = 0; i < table->size(); ++i) {
        if (!Matches(i)) continue;
        running += (*table)[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

void VehicleModelContainer::ActivateRandomModel() {
    if (_models.empty()) return;
    const int total = MatchingWeightTotal();
    const int r = total > 0 ? Engine::Random::Range(0, total) : 0;
    const int index = ChooseModelIndex(r);
    // A negative index means there was no weight table or an empty one, so each model is equally
    // likely.
    ActivateModel(index < 0 ? Engine::Random::Range(0, static_cast<int>(_models.size())) : index);
}

Vehicle* VehicleModelContainer::CurrentVehicle() const {
    auto* model = dynamic_cast<VehicleModel*>(CurrentModel());
    return model ? dynamic_cast<Vehicle*>(model->Vehicle()) : nullptr;
}

void VehicleModelContainer::Fields(Engine::FieldVisitor& v) {
    ObjectModelController::Fields(v);
    v("_conditionalWeights", _conditionalWeights);
}

}  // namespace PebblewickGames::Game::Core
