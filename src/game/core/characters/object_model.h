#pragma once
// Interchangeable visual variants (skins) of an object, and the controller that chooses which one
// is shown.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "game/core/characters/character_types.h"

namespace Engine {
class Animator;
class Transform;
}

namespace PebblewickGames::Game::Core {



// One visual variant: shows or hides its object (its own when none is set).
class ObjectModel : public Engine::Behaviour {
public:
    virtual void Activate();
    virtual void DeActivate();

    void Fields(Engine::FieldVisitor& v) override;

protected:
    Engine::GameObject& Target() const;

    Engine::Ref<Engine::Transform> _objectToActivate;
    Engine::CallbackList<> _onModelActivated;
    Engine::CallbackList<> _onModelDeActivated;
};

// A skin of a person: its name as the customization feature knows it, and its animator.
class CharacterModel : public ObjectModel {
public:
    const std::string& SkinName() const { return _skinName; }
    Engine::Animator* Animator() const { return _animator.Get(); }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    std::string _skinName;
    Engine::Ref<Engine::Animator> _animator;
};

class ObjectModelController : public Engine::Behaviour {
public:
    ObjectModel* CurrentModel() const;
    int CurrentModelIndex() const { return _currentModelIndex; }
    Engine::CallbackList<>& OnAnyModelActivated() { return _onAnyModelActivated; }
    const std::vector<Engine::Ref<ObjectModel>>& Models() const { return _models; }

    // Acts only when type is this controller's enable type: hides every model, then shows a random
    // or the start model.
    virtual void ActivateWithEnableType(ObjectModelEnableType type);
    // Index i with probability weight i / total (two or more weights), else uniform.
    virtual void ActivateRandomModel();
    virtual void ActivateModel(int index);
    virtual void DeActivateAllModels();
    virtual void DeactivateModel(int index);

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

    ObjectModelEnableType _enableType = ObjectModelEnableType::Enable;
    bool _randomizeModelOnStart = false;
    int _modelStartIndex = 0;
    std::vector<Engine::Ref<ObjectModel>> _models;
    std::vector<int> _randomWeights;
    Engine::CallbackList<> _onAnyModelActivated;
    bool _editorForModelEnabled = false;
    int _currentModelIndex = 0;
    bool _anyModelActivatedBefore = false;
};

class CharacterModelController : public ObjectModelController {
public:
    using ObjectModelController::ActivateModel;
    // The first model whose skin name matches exactly; unknown names change nothing.
    void ActivateModel(const std::string& skinName);
    CharacterModel* CurrentCharacterModel() const;
};

}  // namespace PebblewickGames::Game::Core
