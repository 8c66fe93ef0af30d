/*
 * Switches an object between visual variants, with one index marking the current choice. Three
 * lifecycle calls feed one entry point, which acts only for the configured enable type, hides the
 * whole list and then makes a random or fixed pick. Random, fixed and named picks all end in
 * ActivateModel by index, which hides the old variant, moves the index and shows the new one.
 */
#include "game/core/characters/object_model.h"

#include "engine/anim/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Game::Core {

// ---- ObjectModel ----

Engine::GameObject& ObjectModel::Target() const {
    return _objectToActivate ? _objectToActivate->gameObject() : gameObject();
}

void ObjectModel::Activate() {
    Target().SetActive(true);
    _onModelActivated.Invoke();
}

void ObjectModel::DeActivate() {
    Target().SetActive(false);
    _onModelDeActivated.Invoke();
}

void ObjectModel::Fields(Engine::FieldVisitor& v) {
    v("_objectToActivate", _objectToActivate);
    v("_onModelActivated", _onModelActivated);
    v("_onModelDeActivated", _onModelDeActivated);
}

void CharacterModel::Fields(Engine::FieldVisitor& v) {
    ObjectModel::Fields(v);
    v("_skinName", _skinName);
    v("_animator", _animator);
}

// ---- ObjectModelController ----

ObjectModel* ObjectModelController::CurrentModel() const {
    // An empty list or an index outside it gives nullptr.
    if (_currentModelIndex < 0 || _currentModelIndex >= static_cast<int>(_models.size())) return nullptr;
    return _models[static_cast<size_t>(_currentModelIndex)].Get();
}

void ObjectModelController::Awake() { ActivateWithEnableType(ObjectModelEnableType::OnCreation); }
void ObjectModelController::Start() { ActivateWithEnableType(ObjectModelEnableType::OnFirstActivation); }
void ObjectModelController::OnEnable() { ActivateWithEnableType(ObjectModelEnableType::Enable); }

void ObjectModelController::ActivateWithEnableType(ObjectModelEnableType type) {
    if (type != _enableType) return;
    // On a second enable the start index, say 0, can equal the current index; unless the flag is
    // cleared, ActivateModel would take it for a repeat and leave every model hidden.
    _anyModelActivatedBefore = false;
    DeActivateAllModels();
    if (_randomizeModelOnStart) ActivateRandomModel();
    else ActivateModel(_modelStartIndex);
}

void ObjectModelController::ActivateRandomModel() {
    if (_models.empty()) return;
    int index = 0;
    // A weighted draw: with weights 1 and 3 the total is 4, r = 0 stops the running sum at index 0
    // and r = 1 to 3 at index 1. Negative weights count as zero, and when no weight is positive
    // the index stays 0.
    if (_randomWeights.size() >= 2) {
        int total = 0;
        for (int w : _randomWeights) total += w > 0 ? w : 0;
        if (total > 0) {
            const int r = Engine::Random::Range(0, total);
            int running = 0;
            for (size_t i = 0; i < _randomWeights.size(); ++i) {
                running += _randomWeights[i] > 0 ? _randomWeights[i] : 0;
                if (running > r) {
                    index = static_cast<int>(i);
                    break;
                }
            }
        }
    } else {
        index = Engine::Random::Range(0, static_cast<int>(_models.size()));
    }
    ActivateModel(index);
}

void ObjectModelController::ActivateModel(int index) {
    if (_models.empty() || index < 0 || index >= static_cast<int>(_models.size())) return;
    // Showing the current model again would repeat its callbacks, so it is skipped unless nothing
    // was activated since the last reset.
    if (_anyModelActivatedBefore && index == _currentModelIndex) return;
    _anyModelActivatedBefore = true;
    // CurrentModel reads _currentModelIndex, so the old model must be hidden before the index
    // moves.
    if (ObjectModel* current = CurrentModel()) current->DeActivate();
    _currentModelIndex = index;
    if (ObjectModel* next = CurrentModel()) next->Activate();
    _onAnyModelActivated.Invoke();
}

void ObjectModelController::DeActivateAllModels() {
    for (auto& m : _models)
        if (m) m->DeActivate();
}

void ObjectModelController::DeactivateModel(int index) {
    if (index < 0 || index >= static_cast<int>(_models.size())) return;
    if (ObjectModel* m = _models[static_cast<size_t>(index)].Get()) m->DeActivate();
}

void ObjectModelController::Fields(Engine::FieldVisitor& v) {
    v("_enableType", _enableType);
    v("_randomizeModelOnStart", _randomizeModelOnStart);
    v("_modelStartIndex", _modelStartIndex);
    v("_models", _models);
    v("_randomWeights", _randomWeights);
    v("_onAnyModelActivated", _onAnyModelActivated);
    v("_editorForModelEnabled", _editorForModelEnabled);
}

void CharacterModelController::ActivateModel(const std::string& skinName) {
    // Entries that are unset or not a CharacterModel are passed over. The index found goes to the
    // base version, so its repeat check applies here too.
    for (size_t i = 0; i < _models.size(); ++i) {
        auto* model = dynamic_cast<CharacterModel*>(_models[i].Get());
        if (model && model->SkinName() == skinName) {
            ObjectModelController::ActivateModel(static_cast<int>(i));
            return;
        }
    }
}

CharacterModel* CharacterModelController::CurrentCharacterModel() const {
    return dynamic_cast<CharacterModel*>(CurrentModel());
}

}  // namespace PebblewickGames::Game::Core
