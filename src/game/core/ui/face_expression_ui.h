#pragma once
// A drawn face of the price panel brought to life by its animator: the float "AngerNormalized"
// (how strongly the face's own mood shows, 0..1) grows its mouth, tilts its brows and deepens its
// colour, and the "FaceChange" state pops its features once when the panel opens.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {
class Animator;
class Image;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class FaceExpressionUI : public Engine::Behaviour {
public:
    static constexpr const char* kMoodParameter = "AngerNormalized";
    static constexpr const char* kChangeState = "FaceChange";

    float Mood() const { return _mood; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Animator> _animator;  // default: the one on this object
    Engine::Ref<Engine::Image> _skin;
    Engine::Ref<Engine::Transform> _mouth;
    std::vector<Engine::Ref<Engine::Transform>> _brows;  // tilted by ±_browTilt, alternating
    Engine::Ref<Engine::Transform> _features;
    glm::vec4 _calmColor{0.75f, 0.75f, 0.75f, 1};
    glm::vec4 _moodColor{1, 1, 1, 1};
    float _mouthScaleCalm = 0.55f;  // the mouth's scale at mood 0; 1 at the strongest
    float _browTilt = 25;           // degrees
    float _popScale = 0.18f;

    float _mood = 0;
};

}  // namespace PebblewickGames::Game::Core
