/*
 * Points an arrow at an off-screen target. SetTarget stores the target and picks the icon; Update
 * then projects the player and the target onto the screen and places the arrow where the line
 * between them crosses the bounds, or hides it. LateUpdate compares the visibility noted at the
 * top of Update with the visibility it finds, and from that invokes the started, showing or
 * stopped callbacks. The order Update, then LateUpdate matters, since they share that one flag.
 */
#include "game/core/ui/arrow_ui.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/ui/camera_controller.h"
#include "library/utils/scene_object_extension.h"

namespace PebblewickGames::Game::Core {

bool ArrowUI::IsShowing() const { return _arrowObj && _arrowObj->gameObject().activeInHierarchy(); }

void ArrowUI::Start() {
    Hide();
    _wasShowingOnFrameStart = false;
    if (Engine::RectTransform* arrow = _arrowObj.Get()) {
        Engine::Transform& t = arrow->transform();
        // Swings between the arrow's own scale and 0.2 more, half a second each way: a scale of 1
        // goes to 1.2 and back, without end.
        _pulse = Engine::Tween::Scale(t, t.localScale().x + 0.2f, 0.5f)
                     .SetEase(Engine::Ease::OutQuad)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
        _pulse.SetTarget(&arrow->gameObject());
    }
}

// The pulse loops forever and would never finish by itself, so it is ended with this component.
void ArrowUI::OnDestroy() { _pulse.Kill(); }

void ArrowUI::SetTarget(Engine::Transform* target, StationType stationType) {
    _target = target;
    // Exactly one icon container is switched on; every type other than Electric gets the gas icon.
    const bool electric = stationType == StationType::Electric;
    if (_electricIconContainer) _electricIconContainer->gameObject().SetActive(electric);
    if (_gasIconContainer) _gasIconContainer->gameObject().SetActive(!electric);
}

// The body set in the scene wins; without one the gameplay controller's player is used. A null
// result makes Update hide the arrow.
Engine::Transform* ArrowUI::PlayerBody() const {
    if (_playerBody) return _playerBody.Get();
    const GameplayController* gameplay = GameplayController::Existing();
    return gameplay && gameplay->Player ? &gameplay->Player->transform() : nullptr;
}

void ArrowUI::Hide() {
    if (_arrowObj) _arrowObj->gameObject().SetActive(false);
}

glm::vec2 ArrowUI::WorldToScreenPointProjected(const Engine::Camera& camera, glm::vec3 p) {
    const Engine::Transform& t = camera.transform();
    const glm::vec3 f = t.forward();
    const glm::vec3 c = t.position();
    const float d = glm::dot(f, p - c);
    // d is the signed depth along the view direction. Taking away 1.01 * d of it puts a point
    // behind the camera slightly in front: d = -10 becomes -10 + 10.1 = 0.1. The sideways offset
    // stays as it was, so the point projects to its proper side instead of mirrored.
    if (d <= 0) p = c + (p - c) - 1.01f * d * f;
    const glm::vec3 s = camera.WorldToScreenPoint(p);
    return {s.x, s.y};
}

std::optional<glm::vec2> ArrowUI::SegmentRectIntersection(glm::vec2 s, glm::vec2 e, const Utils::Rect& r) {
    const float xMin = r.x, xMax = r.x + r.width, yMin = r.y, yMax = r.y + r.height;
    const float minX = std::min(s.x, e.x), maxX = std::max(s.x, e.x);
    const float minY = std::min(s.y, e.y), maxY = std::max(s.y, e.y);
    // The y of the end with the smaller x and the x of the end with the smaller y; for a vertical
    // (horizontal) segment the slope is not a number and those edges never hit.
    const float y0 = s.x <= e.x ? s.y : e.y;
    const float yAtMaxX = s.x <= e.x ? e.y : s.y;
    const float x0 = s.y <= e.y ? s.x : e.x;
    const float xAtMaxY = s.y <= e.y ? e.x : s.x;
    // On a vertical segment this divides by zero, and an edge passing the range test has edgeX -
    // minX = 0, so y becomes NaN and fails every comparison below. inverseSlope does the same for
    // horizontal ones.
    const float slope = (yAtMaxX - y0) / (maxX - minX);
    const float inverseSlope = (xAtMaxY - x0) / (maxY - minY);
    // From (50, 50) to (150, 100) in a 0 to 100 square the slope is 0.5, so the right edge is hit
    // at y = 50 + 50 * 0.5 = 75. If both ends lie outside, the first edge tested wins, not the one
    // nearest the start.
    for (const float edgeX : {xMax, xMin}) {
        if (minX <= edgeX && edgeX <= maxX) {
            const float y = y0 + (edgeX - minX) * slope;
            if (yMin <= y && y <= yMax && minY <= y && y <= maxY) return glm::vec2(edgeX, y);
        }
    }
    for (const float edgeY : {yMax, yMin}) {
        if (minY <= edgeY && edgeY <= maxY) {
            const float x = x0 + (edgeY - minY) * inverseSlope;
            if (xMin <= x && x <= xMax && minX <= x && x <= maxX) return glm::vec2(x, edgeY);
        }
    }
    return std::nullopt;
}

void ArrowUI::Update() {
    // Must be read before anything below switches the arrow, or LateUpdate would miss this frame's
    // change.
    _wasShowingOnFrameStart = IsShowing();
    Engine::Transform* target = _target.Get();
    Engine::Camera* camera = CameraController::Main();
    Engine::Transform* body = PlayerBody();
    if (!target || !camera || !body || !_arrowBounds || !_arrowObj) {
        Hide();
        return;
    }
    const glm::vec3 s3 = camera->WorldToScreenPoint(body->position());
    const glm::vec2 start{s3.x, s3.y};
    const glm::vec2 end = WorldToScreenPointProjected(*camera, target->position());
    // On an overlay canvas the bounds' world rectangle is in screen pixels.
    const Utils::Rect bounds = Utils::UIExtension::GetWorldRect(*_arrowBounds);
    const bool onScreen = end.x >= bounds.x && end.x <= bounds.x + bounds.width && end.y >= bounds.y &&
                          end.y <= bounds.y + bounds.height;
    if (onScreen) {
        Hide();
        return;
    }
    const std::optional<glm::vec2> crossing = SegmentRectIntersection(start, end, bounds);
    // The target is outside the bounds here, so a miss can happen when the player is outside them
    // too and the line passes by.
    if (!crossing) {
        Hide();
        return;
    }
    _arrowObj->gameObject().SetActive(true);
    _arrowObj->transform().SetPosition(glm::vec3(crossing->x, crossing->y, 0.0f));
    // Forward stays on the screen's axis and up is laid along the line to the target, so the
    // arrow's picture has to point up when unrotated.
    if (_arrowToRotate)
        _arrowToRotate->transform().SetRotation(
            Engine::LookRotation(glm::vec3(0, 0, 1), glm::vec3(end.x - start.x, end.y - start.y, 0)));
}

void ArrowUI::LateUpdate() {
    const bool showing = IsShowing();
    // The frame in which the arrow appears invokes started and not showing; showing follows from
    // the next frame on.
    if (!_wasShowingOnFrameStart && showing) {
        _onShowStarted.Invoke();
    } else if (_wasShowingOnFrameStart && !showing) {
        _onShowStopped.Invoke();
    } else if (showing) {
        _onShowing.Invoke();
    }
}

void ArrowUI::Fields(Engine::FieldVisitor& v) {
    v("_playerBody", _playerBody);
    v("_arrowBounds", _arrowBounds);
    v("_arrowObj", _arrowObj);
    v("_arrowToRotate", _arrowToRotate);
    v("_target", _target);
    v("_gasIconContainer", _gasIconContainer);
    v("_electricIconContainer", _electricIconContainer);
    v("_onShowStarted", _onShowStarted);
    v("_onShowing", _onShowing);
    v("_onShowStopped", _onShowStopped);
}

}  // namespace PebblewickGames::Game::Core
