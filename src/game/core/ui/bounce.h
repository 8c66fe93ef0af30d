#pragma once
// A quick squash-and-settle of an object when something lands on it or leaves it (a drop mat, a
// money pile, the carried pile). Only the look moves: an object with a model squashes the model's
// parts and keeps its transform (so its trigger volumes stay put); one without scales itself.
// Pops that come fast one after another start again from the rest shape, so they never drift it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace Engine {
class Model;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Bounce : public Engine::Behaviour {
public:
    static constexpr float kDuration = 0.25f;

    // Adds the component to the object on first use.
    static Bounce& Pop(Engine::Transform& target, float strength = 0.18f);
    void Pop(float strength);
    bool IsBouncing() const { return _tween.IsActive(); }
    int popCount() const { return _pops; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Apply(float squash);

    Engine::Ref<Engine::Model> _model;
    std::vector<glm::vec3> _restPartScales, _restPartPositions;
    glm::vec3 _restScale{1.0f};
    Engine::Tween _tween;
    int _pops = 0;
};

}  // namespace PebblewickGames::Game::Core
