/*
 * Steps and draws the running base price on a board in the level. StartGraph lays the first two
 * points once the level runs; from then on LateUpdate reads the station's old and new base price
 * and hands them to AdvanceLine. The 2D points in _line are the line's real state: scrolling and
 * trimming change them, LiftPoints copies them into 3D, and DrawLine sends a clamped copy to the
 * renderer in world space. The marker dots are separate objects, so Scroll and TrimLeft handle
 * them along with the points.
 */
#include "game/core/station/price_graph.h"

#include <algorithm>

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

namespace PebblewickGames::Game::Core {

// The line lives in the board's own space, so one unit is one unit of the board's layout however
// the board is placed, turned or scaled in the world.
glm::vec3 PriceGraph::ToBoard(const glm::vec3& world) const { return transform().InverseTransformPoint(world); }
glm::vec3 PriceGraph::ToWorld(const glm::vec3& board) const { return transform().TransformPoint(board); }

// Takes two opposite corners, 0 as min and 2 as max, and drops their depth, because scrolling and
// clamping work on the board's plane only.
PriceGraphWindow PriceGraph::BoxOf(const Engine::RectTransform& rect) const {
    const auto corners = rect.GetWorldCorners();
    return {glm::vec2(ToBoard(corners[0])), glm::vec2(ToBoard(corners[2]))};
}

// Only x and y of the point offset go into the 2D line; LiftPoints adds its z. With no merge
// distance, each price change makes its own step and so its own dot.
PriceGraphSeries::Settings PriceGraph::LineSettings() const {
    return {_lineHeightPerDollar, _lineSpeedX, glm::vec2(_lineRendererPointOffset), std::nullopt};
}

// Rebuilds the whole list from _line, so it must run after any change to the points and before
// DrawLine or PlaceLabelAndArrow, which read the copy.
void PriceGraph::LiftPoints() {
    _lineRendererPoints.resize(_line.Points.size());
    for (size_t i = 0; i < _line.Points.size(); ++i)
        _lineRendererPoints[i] = glm::vec3(_line.Points[i], _lineZ + _lineRendererPointOffset.z);
}

void PriceGraph::Awake() {
    for (auto& hidden : _hiddenStart)
        if (hidden) hidden->gameObject().SetActive(false);
}

void PriceGraph::OnEnable() {
    Utils::EventRegister::EventStartListening<LevelEvent>(this);
    LevelManager* level = LevelManager::Instance();
    // A board enabled while the level already runs has missed the Started event, so it starts
    // here. _isActive keeps a later enabling from starting the line over.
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
    // A missing container counts as hidden, so the toggle then sets alpha 1 and the line stays on.
    const bool shown = _graphContainer && _graphContainer->alpha > 0;
    SetContainerAlpha(shown ? 0.0f : 1.0f);
}

void PriceGraph::StartGraph() {
    const glm::vec3 start = _graphStartPoint ? ToBoard(_graphStartPoint->position()) : glm::vec3(0);
    _station = StationManager::Instance();
    // Must be set before LiftPoints, which places the points at this depth.
    _lineZ = start.z;
    // Without a station the line starts at price 0, and LateUpdate then leaves it standing.
    _line.Start(glm::vec2(start), _station ? _station->NewBaseGasPrice() : 0.0f, Engine::Time::deltaTime(),
                LineSettings());
    LiftPoints();
    DrawLine();
    for (auto& hidden : _hiddenStart)
        if (hidden) hidden->gameObject().SetActive(true);
    _isActive = true;
}

void PriceGraph::LateUpdate() {
    if (!_isActive || _lineRendererPoints.empty()) return;
    StationManager* station = _station.Get();
    if (!station) return;
    AdvanceLine(station->OldBaseGasPrice(), station->NewBaseGasPrice(), Engine::Time::deltaTime());
}

// The order matters: the line grows first, scrolling brings the new head back inside, and trimming
// then sees the shifted points. Lifting and drawing come after all three, so the label and arrow
// sit on the head's final place.
void PriceGraph::AdvanceLine(float oldBase, float newBase, float deltaTime) {
    if (const auto corner = _line.Advance(newBase, newBase - oldBase, deltaTime, LineSettings())) AddMarkerDot(*corner);
    if (_graphConfiner) {
        const PriceGraphWindow confiner = BoxOf(*_graphConfiner);
        Scroll(confiner);
        TrimLeft(confiner);
    }
    LiftPoints();
    DrawLine();
    PlaceLabelAndArrow(newBase);
}

void PriceGraph::AddMarkerDot(glm::vec2 at) {
    auto* shared = Utils::LevelSharedManager::InstanceIfExists();
    Utils::SimpleObjectPooler* pool = shared ? shared->UICirclePooler.Get() : nullptr;
    Utils::PoolableObject* dot = pool ? pool->GetPooledObject() : nullptr;
    if (!dot) return;  // a board without dots still draws its line
    Engine::Transform& t = dot->transform();
    // The parent is set before the world position, so changing parents cannot move the dot off its
    // corner.
    if (_graphArea) t.SetParent(&_graphArea->transform());
    t.SetPosition(ToWorld(glm::vec3(at, _lineZ) + _lineCirclePointOffset));
    t.SetLocalScale(t.localScale() * _lineCircleScale);
    dot->Execute();
    dot->gameObject().SetActive(true);
    _lineCircles.emplace_back(dot);
}

void PriceGraph::Scroll(const PriceGraphWindow& confiner) {
    if (_line.Points.empty()) return;
    // With the head at x 12 and the confiner's right edge at 10, the shift is -2 in x.
    const glm::vec2 by = PriceGraphSeries::ScrollFor(_line.Points.back(), confiner);
    if (by == glm::vec2(0)) return;
    _line.Shift(by);
    // Dots get the same shift as the points. It is a distance on the board, so each position goes
    // into board space, is moved there and goes back to the world.
    for (auto& dot : _lineCircles)
        if (dot) dot->transform().SetPosition(ToWorld(ToBoard(dot->transform().position()) + glm::vec3(by, 0)));
}

void PriceGraph::TrimLeft(const PriceGraphWindow& confiner) {
    const float left = confiner.min.x;
    _line.TrimLeftOf(left);
    // A dot that no longer exists reports x equal to `left`, which is not less than it, so it is
    // not counted as scrolled out.
    const auto dotsOut = PriceGraphSeries::ScrolledOut(_lineCircles, left, [this, left](const auto& dot) {
        return dot ? ToBoard(dot->transform().position()).x : left;
    });
    // The dots to drop are destroyed before their references are erased, since afterwards the
    // board could no longer reach them.
    for (auto it = _lineCircles.begin(); it != _lineCircles.begin() + dotsOut; ++it)
        if (*it) (*it)->Destroy();
    _lineCircles.erase(_lineCircles.begin(), _lineCircles.begin() + dotsOut);
}

void PriceGraph::DrawLine() {
    if (!_lineRenderer) return;
    std::vector<glm::vec3>& drawn = _drawnPoints;
    // Clamping works on a copy. If it changed the stored points, parts pressed against the area's
    // border would keep that false position in later frames.
    drawn.assign(_lineRendererPoints.begin(), _lineRendererPoints.end());
    if (_graphArea) {
        const PriceGraphWindow area = BoxOf(*_graphArea);
        for (auto& p : drawn) {
            // The upper bound is never let below the lower one, as std::clamp needs. In an area
            // from 0 to 0.15 with inset 0.1 the upper bound would be 0.05, so 0.1 is used for
            // both.
            p.x = std::clamp(p.x, area.min.x + _graphAreaLineInset.x, std::max(area.min.x + _graphAreaLineInset.x, area.max.x - _graphAreaLineInset.x));
            p.y = std::clamp(p.y, area.min.y + _graphAreaLineInset.y, std::max(area.min.y + _graphAreaLineInset.y, area.max.y - _graphAreaLineInset.y));
        }
    }
    for (auto& p : drawn) p = ToWorld(p);
    _lineRenderer->SetUseWorldSpace(true);
    // Positions go to the renderer only when they differ from those it holds.
    if (_lineRenderer->positions() != drawn) _lineRenderer->SetPositions(drawn);
}

void PriceGraph::PlaceLabelAndArrow(float newBase) {
    if (_lineRendererPoints.empty()) return;
    const glm::vec3 head = _lineRendererPoints.back();
    if (_priceText) {
        const std::string& shown = _priceShown.For(newBase, [](float price) { return fmt::format("{:.2f} $", price); });
        if (_priceText->text != shown) _priceText->text = shown;
        _priceText->transform().SetPosition(ToWorld(head + glm::vec3(_priceTextOffsetFromLine, 0)));
    }
    // The angle comes from the last two points, so the arrow waits until there are two.
    if (_lineArrow && _lineRendererPoints.size() >= 2) {
        _lineArrow->SetLocalRotation(glm::angleAxis(glm::radians(_line.HeadAngleDegrees()), glm::vec3(0, 0, 1)));
        _lineArrow->SetPosition(ToWorld(head + glm::vec3(_lineArrowOffsetFromLine, 0)));
    }
}

// Visits the scene settings only; run-time state such as the points, the dots and _isActive is
// left out.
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
