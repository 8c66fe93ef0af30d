#include "game/core/station/price_graph.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/line_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/poolable_object.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Game::Core {

// The line lives in the board's own space, so one unit is one unit of the board's layout however
// the board is placed, turned or scaled in the world.
glm::vec3 PriceGraph::ToBoard(const glm::vec3& world) const { return transform().InverseTransformPoint(world); }
glm::vec3 PriceGraph::ToWorld(const glm::vec3& board) const { return transform().TransformPoint(board); }

PriceGraph::Box PriceGraph::BoxOf(const Engine::RectTransform& rect) const {
    const auto corners = rect.GetWorldCorners();
    return {ToBoard(corners[0]), ToBoard(corners[2])};
}

void PriceGraph::Awake() {
    for (auto& hidden : _hiddenStart)
        if (hidden) hidden->gameObject().SetActive(false);
}

void PriceGraph::OnEnable() {
    Utils::EventRegister::EventStartListening<LevelEvent>(this);
    LevelManager* level = LevelManager::Instance();
    if (level && level->IsLevelActive() && !_isActive) StartGraph();
}

void PriceGraph::OnDisable() { Utils::EventRegister::EventStopListening<LevelEvent>(this); }

void PriceGraph::OnPWEvent(LevelEvent e) {
    if (e.EventType == LevelEventType::Started && !_isActive) StartGraph();
}

void PriceGraph::Activate(bool status) { gameObject().SetActive(status); }

void PriceGraph::SetContainerAlpha(float alpha) {
    if (_graphContainer) _graphContainer->alpha = alpha;
    if (_lineRenderer) _lineRenderer->gameObject().SetActive(alpha > 0);
}

void PriceGraph::ToggleContainerAlpha() {
    const bool shown = _graphContainer && _graphContainer->alpha > 0;
    SetContainerAlpha(shown ? 0.0f : 1.0f);
}

void PriceGraph::StartGraph() {
    const glm::vec3 start = _graphStartPoint ? ToBoard(_graphStartPoint->position()) : glm::vec3(0);
    _lineRendererPoints.clear();
    _lineRendererPoints.push_back(start + _lineRendererPointOffset);
    _lineRendererPoints.push_back(start + glm::vec3(_lineSpeedX * Engine::Time::deltaTime(), 0, 0) + _lineRendererPointOffset);
    DrawLine();
    for (auto& hidden : _hiddenStart)
        if (hidden) hidden->gameObject().SetActive(true);
    _station = StationManager::Instance();
    _isActive = true;
}

void PriceGraph::LateUpdate() {
    if (!_isActive || _lineRendererPoints.empty()) return;
    StationManager* station = _station.Get();
    if (!station) return;
    AdvanceLine(station->OldBaseGasPrice(), station->NewBaseGasPrice(), Engine::Time::deltaTime());
}

void PriceGraph::AdvanceLine(float oldBase, float newBase, float deltaTime) {
    glm::vec3& head = _lineRendererPoints.back();
    if (oldBase == newBase) {
        head.x += _lineSpeedX * deltaTime;
    } else {
        const float startZ = _graphStartPoint ? ToBoard(_graphStartPoint->position()).z : head.z;
        const glm::vec3 at(head.x + _lineSpeedX * deltaTime, (newBase - oldBase) * _lineHeightPerDollar + head.y, startZ);
        _lineRendererPoints.push_back(at + _lineRendererPointOffset);
        _lineRendererPoints.push_back(at + glm::vec3(1, 0, 0) + _lineRendererPointOffset);  // the new head
        AddMarkerDot(at);
    }
    Scroll();
    TrimLeft();
    DrawLine();
    PlaceLabelAndArrow(newBase);
}

void PriceGraph::AddMarkerDot(const glm::vec3& at) {
    auto* shared = Utils::LevelSharedManager::InstanceIfExists();
    Utils::SimpleObjectPooler* pool = shared ? shared->UICirclePooler.Get() : nullptr;
    Utils::PoolableObject* dot = pool ? pool->GetPooledObject() : nullptr;
    if (!dot) return;  // a board without dots still draws its line
    Engine::Transform& t = dot->transform();
    if (_graphArea) t.SetParent(&_graphArea->transform());
    t.SetPosition(ToWorld(at + _lineCirclePointOffset));
    t.SetLocalScale(t.localScale() * _lineCircleScale);
    dot->Execute();
    dot->gameObject().SetActive(true);
    _lineCircles.emplace_back(dot);
}

void PriceGraph::Scroll() {
    if (!_graphConfiner) return;
    const Box box = BoxOf(*_graphConfiner);
    const glm::vec3 head = _lineRendererPoints.back();
    const float sx = head.x > box.max.x ? head.x - box.max.x : 0.0f;
    // Leaving at either side puts the head on the top edge: a rising price has the room above it.
    const float sy = (head.y > box.max.y || head.y < box.min.y) ? head.y - box.max.y : 0.0f;
    if (sx == 0 && sy == 0) return;
    const glm::vec3 shift(sx, sy, 0);
    for (auto& p : _lineRendererPoints) p -= shift;
    for (auto& dot : _lineCircles)
        if (dot) dot->transform().SetPosition(ToWorld(ToBoard(dot->transform().position()) - shift));
}

void PriceGraph::TrimLeft() {
    if (!_graphConfiner) return;
    const float left = BoxOf(*_graphConfiner).min.x;
    // One point stays outside, so the line still reaches the left edge.
    const auto pointsOut = std::count_if(_lineRendererPoints.begin(), _lineRendererPoints.end(),
                                         [left](const glm::vec3& p) { return p.x < left; });
    if (pointsOut >= 2) _lineRendererPoints.erase(_lineRendererPoints.begin(), _lineRendererPoints.begin() + (pointsOut - 1));
    const auto dotsOut = std::count_if(_lineCircles.begin(), _lineCircles.end(),
                                       [this, left](const auto& dot) { return dot && ToBoard(dot->transform().position()).x < left; });
    if (dotsOut >= 2) {
        for (auto it = _lineCircles.begin(); it != _lineCircles.begin() + (dotsOut - 1); ++it)
            if (*it) (*it)->Destroy();
        _lineCircles.erase(_lineCircles.begin(), _lineCircles.begin() + (dotsOut - 1));
    }
}

void PriceGraph::DrawLine() {
    if (!_lineRenderer) return;
    std::vector<glm::vec3> drawn = _lineRendererPoints;
    if (_graphArea) {
        const Box area = BoxOf(*_graphArea);
        for (auto& p : drawn) {
            p.x = std::clamp(p.x, area.min.x + _graphAreaLineInset.x, std::max(area.min.x + _graphAreaLineInset.x, area.max.x - _graphAreaLineInset.x));
            p.y = std::clamp(p.y, area.min.y + _graphAreaLineInset.y, std::max(area.min.y + _graphAreaLineInset.y, area.max.y - _graphAreaLineInset.y));
        }
    }
    for (auto& p : drawn) p = ToWorld(p);
    _lineRenderer->SetUseWorldSpace(true);
    _lineRenderer->SetPositions(std::move(drawn));
}

void PriceGraph::PlaceLabelAndArrow(float newBase) {
    const glm::vec3 head = _lineRendererPoints.back();
    if (_priceText) {
        _priceText->text = fmt::format("{:.2f} $", newBase);
        _priceText->transform().SetPosition(ToWorld(head + glm::vec3(_priceTextOffsetFromLine, 0)));
    }
    if (_lineArrow && _lineRendererPoints.size() >= 2) {
        const glm::vec3 previous = _lineRendererPoints[_lineRendererPoints.size() - 2];
        const float angle = std::atan2(head.y - previous.y, head.x - previous.x) * Library::Utils::PWMaths::Rad2Deg;
        _lineArrow->SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
        _lineArrow->SetPosition(ToWorld(head + glm::vec3(_lineArrowOffsetFromLine, 0)));
    }
}

void PriceGraph::Fields(Engine::FieldVisitor& v) {
    v("_lineHeightPerDollar", _lineHeightPerDollar);
    v("_lineSpeedX", _lineSpeedX);
    v("_graphContainer", _graphContainer);
    v("_graphArea", _graphArea);
    v("_graphStartPoint", _graphStartPoint);
    v("_lineRenderer", _lineRenderer);
    v("_priceText", _priceText);
    v("_graphConfiner", _graphConfiner);
    v("_lineArrow", _lineArrow);
    v("_hiddenStart", _hiddenStart);
    v("_priceTextOffsetFromLine", _priceTextOffsetFromLine);
    v("_lineArrowOffsetFromLine", _lineArrowOffsetFromLine);
    v("_lineRendererPointOffset", _lineRendererPointOffset);
    v("_lineCirclePointOffset", _lineCirclePointOffset);
    v("_lineCircleScale", _lineCircleScale);
    v("_graphAreaLineInset", _graphAreaLineInset);
}

}  // namespace PebblewickGames::Game::Core
