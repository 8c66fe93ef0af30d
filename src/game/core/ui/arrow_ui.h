#pragma once
// The screen-edge arrow that points from the player towards something off screen that waits for
// them (a tanker truck at its tank). The station manager sets the target every frame; the arrow
// sits where the line from the player to the target leaves the arrow's bounds, turned along it,
// and hides while the target is on screen or there is none.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/game_types.h"
#include "library/utils/pw_maths.h"
#include "library/utils/singleton.h"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class ArrowUI : public Utils::Singleton<ArrowUI> {
public:
    bool IsShowing() const;
    Engine::Transform* Target() const { return _target.Get(); }
    Engine::CallbackList<>& OnShowStarted() { return _onShowStarted; }
    Engine::CallbackList<>& OnShowing() { return _onShowing; }
    Engine::CallbackList<>& OnShowStopped() { return _onShowStopped; }

    void SetTarget(Engine::Transform* target, StationType stationType);

    // A world point on the screen; a point level with or behind the camera is first moved just in
    // front of it, so the arrow still points to the right side.
    static glm::vec2 WorldToScreenPointProjected(const Engine::Camera& camera, glm::vec3 worldPosition);
    // Where the segment from `start` to `end` crosses the rectangle's edges (right, left, top,
    // bottom tried in that order); none when it does not cross them.
    static std::optional<glm::vec2> SegmentRectIntersection(glm::vec2 start, glm::vec2 end, const Utils::Rect& rect);

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Hide();
    // Where the line starts: the player's body (the scene's, else the gameplay controller's player).
    Engine::Transform* PlayerBody() const;

    Engine::Ref<Engine::Transform> _playerBody;
    Engine::Ref<Engine::RectTransform> _arrowBounds;
    Engine::Ref<Engine::RectTransform> _arrowObj;
    Engine::Ref<Engine::RectTransform> _arrowToRotate;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::RectTransform> _gasIconContainer;
    Engine::Ref<Engine::RectTransform> _electricIconContainer;
    Engine::CallbackList<> _onShowStarted;
    Engine::CallbackList<> _onShowing;
    Engine::CallbackList<> _onShowStopped;
    bool _wasShowingOnFrameStart = false;
    Engine::Tween _pulse;
};

}  // namespace PebblewickGames::Game::Core
