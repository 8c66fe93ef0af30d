/*
 * Draws the price history as lines that grow at their head. StartGraph() takes pooled line objects
 * and seeds the series; from then on LateUpdate() feeds the station's prices to AdvanceLines(),
 * which steps, scrolls and trims the points before drawing them and placing labels and arrows.
 * Points and dots share the graph area's local space, and labels and arrows are converted to world
 * space when placed. The dots in _lineCircles run from oldest to newest and have to be shifted and
 * trimmed along with the lines.
 */
#include "game/core/ui/price_graph_ui.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/hud_texts.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Game::Core {

namespace {

// The pool is named by a pointer to member, so lines and dots share one lookup. The result is null
// when there is no shared manager or the pool is unassigned, and the callers then go without the
// object.
Utils::SimpleObjectPooler* SharedPool(Engine::Ref<Utils::SimpleObjectPooler> Utils::LevelSharedManager::*pool) {
    if (!Utils::LevelSharedManager::InstanceExists()) return nullptr;
    return (Utils::LevelSharedManager::Instance()->*pool).Get();
}

// A pooled element put at the origin of `parent`'s space (its pivot).
void PlaceAtOrigin(Engine::GameObject& obj, Engine::RectTransform* parent) {
    if (!parent) return;
    obj.transform().SetParent(&parent->transform(), false);
    if (auto* rect = obj.GetComponent<Engine::RectTransform>()) {
        // The parent's pivot is the origin of its local space. Anchoring there makes anchored
        // position zero and local position zero the same spot, so points in area space need no
        // further offset.
        rect->SetAnchors(parent->pivot(), parent->pivot());
        rect->SetAnchoredPosition({0, 0});
    }
    obj.transform().SetLocalPosition(glm::vec3(0));
}

}  // namespace

// Everything is kept in the graph area's own space: canvas units, whatever the screen's size.
glm::vec2 PriceGraphUI::ToArea(const glm::vec3& world) const {
    if (!_graphArea) return glm::vec2(world);
    return glm::vec2(_graphArea->transform().InverseTransformPoint(world));
}

PriceGraphWindow PriceGraphUI::BoxOf(Engine::RectTransform& rect) const {
    if (!rect.gameObject().activeInHierarchy()) Engine::LayOutBranch(rect);
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are used as a diagonal. The min and max below sort them, so the box stays
    // valid even if the conversion flips an axis.
    const glm::vec2 a = ToArea(corners[0]), b = ToArea(corners[2]);
    return {glm::min(a, b), glm::max(a, b)};
}

Engine::UILineRenderer* PriceGraphUI::LineOf(const Series& series) {
    return series.Line ? series.Line->GetComponent<Engine::UILineRenderer>() : nullptr;
}

void PriceGraphUI::Awake() {
    if (_graphContainer) _graphContainer->gameObject().SetActive(false);
}

void PriceGraphUI::OnEnable() {
    Utils::EventRegister::EventStartListening<LevelEvent>(this);
    LevelManager* level = LevelManager::Existing();
    // A component enabled after the level began has missed the Started event, so the graph starts
    // here instead. Checking _isActive keeps a later enable from starting over and losing the
    // history.
    if (level && level->IsLevelActive() && !_isActive) StartGraph();
}

void PriceGraphUI::OnDisable() { Utils::EventRegister::EventStopListening<LevelEvent>(this); }

void PriceGraphUI::OnPWEvent(LevelEvent e) {
    if (e.EventType == LevelEventType::Started && !_isActive) StartGraph();
}

void PriceGraphUI::SetContainerAlpha(float alpha) {
    if (_graphContainer) _graphContainer->alpha = alpha;
}

void PriceGraphUI::ToggleContainerAlpha() {
    // Any alpha above zero counts as shown: at 0.3 the first toggle goes to 0 and the next to 1.
    const bool shown = _graphContainer && _graphContainer->alpha > 0;
    SetContainerAlpha(shown ? 0.0f : 1.0f);
}

void PriceGraphUI::TakeLine(Series& series, const glm::vec4& color) {
    // A series keeps the line it already has, so calling StartGraph() again takes no second one
    // from the pool.
    if (series.Line) return;
    Utils::SimpleObjectPooler* pool = SharedPool(&Utils::LevelSharedManager::UILineRendererPooler);
    Utils::PoolableObject* line = pool ? pool->GetPooledObject() : nullptr;
    // The series works without a line object: its points still advance, and Draw() skips it
    // because LineOf() gives null.
    if (!line) return;
    line->Execute();
    line->gameObject().SetActive(true);
    PlaceAtOrigin(line->gameObject(), _graphArea.Get());
    if (auto* drawn = line->GetComponent<Engine::UILineRenderer>()) {
        drawn->color = color;
        drawn->LineThickness = _lineThickness;
    }
    series.Line = line;
}

void PriceGraphUI::StartGraph() {
    _station = StationManager::Existing();
    const StationManager* station = _station.Get();
    // Without a station both lines start at price 0, and LateUpdate() then leaves them where they
    // are.
    const float base = station ? station->NewBaseGasPrice() : 0.0f;
    // A hidden start point may not have been laid out yet, so its branch is laid out before its
    // position is read.
    if (_graphStartPoint && !_graphStartPoint->gameObject().activeInHierarchy())
        Engine::LayOutBranch(*_graphStartPoint);
    const glm::vec2 start = _graphStartPoint ? ToArea(_graphStartPoint->transform().position()) : glm::vec2(0);
    TakeLine(_base, _lineColor);
    _base.Start(start, base, Engine::Time::deltaTime(), BaseLineSettings());
    Draw(_base);
    if (_showPlayerPrice) {
        TakeLine(_player, _playerLineColor);
        // The graph's height is price: the player's line starts as far above the base line as the
        // markup is.
        const float price = station ? station->NewGasPrice() : base;
        const glm::vec2 rise(0, (price - base) * _lineHeightPerDollar);
        _player.Start(start + rise, price, Engine::Time::deltaTime(), PlayerLineSettings());
        Draw(_player);
    }
    if (_graphContainer) _graphContainer->gameObject().SetActive(true);
    _isActive = true;
}

void PriceGraphUI::LateUpdate() {
    if (!_isActive || _base.Points.size() < 2) return;
    const StationManager* station = _station.Get();
    if (!station) return;
    AdvanceLines(station->NewBaseGasPrice(), station->NewGasPrice(), Engine::Time::deltaTime());
}

PriceGraphSeries::Settings PriceGraphUI::BaseLineSettings() const {
    return {_lineHeightPerDollar, _lineSpeedX, glm::vec2(0), 0.0f};
}

PriceGraphSeries::Settings PriceGraphUI::PlayerLineSettings() const {
    // With the defaults of 12 units spacing and 50 units per second, player's changes less than
    // about 0.24 seconds apart fall within one step.
    return {_lineHeightPerDollar, _lineSpeedX, glm::vec2(0), _playerMinStepSpacing};
}

void PriceGraphUI::AdvanceLines(float basePrice, float playerPrice, float deltaTime) {
    if (_base.Points.size() < 2) return;
    // The change is measured from the price at the line's head, so moves between two frames add
    // up: 3.00 to 3.05 to 3.10 arrives as one change of 0.10. A dot is added only when Advance()
    // returns a corner.
    if (const auto corner = _base.Advance(basePrice, basePrice - _base.HeadPrice(), deltaTime, BaseLineSettings()))
        AddMarkerDot(*corner);
    // A player's series that was not started has no points, so it is skipped here and again when
    // drawing.
    if (_showPlayerPrice && _player.Points.size() >= 2)
        _player.Advance(playerPrice, playerPrice - _player.HeadPrice(), deltaTime, PlayerLineSettings());
    if (_graphConfiner) {
        // Scrolling moves the lines, not the confiner: one look at it serves both.
        const PriceGraphWindow confiner = BoxOf(*_graphConfiner);
        // Scrolling comes before trimming, so what this frame's shift pushes past the left edge is
        // dropped at once. Drawing follows both and gets the final points.
        Scroll(confiner);
        const float left = confiner.min.x;
        _base.TrimLeftOf(left);
        _player.TrimLeftOf(left);
        TrimDots(left);
    }
    Draw(_base);
    PlaceLabel(_base, _priceText.Get(), _priceTextOffsetFromLine);
    PlaceArrow(_base, _lineArrow.Get(), _lineArrowOffsetFromLine);
    if (_showPlayerPrice && _player.Points.size() >= 2) {
        Draw(_player);
        PlaceLabel(_player, _playerPriceText.Get(), _playerPriceTextOffsetFromLine);
        PlaceArrow(_player, _playerLineArrow.Get(), _lineArrowOffsetFromLine);
    }
}

void PriceGraphUI::AddMarkerDot(glm::vec2 at) {
    Utils::SimpleObjectPooler* pool = SharedPool(&Utils::LevelSharedManager::UICirclePooler);
    Utils::PoolableObject* dot = pool ? pool->GetPooledObject() : nullptr;
    if (!dot) return;  // a graph without dots still draws its line
    dot->Execute();
    dot->gameObject().SetActive(true);
    PlaceAtOrigin(dot->gameObject(), _graphArea.Get());
    // The corner is in area space like the line's points, so it serves directly as the local
    // position under the graph area.
    dot->transform().SetLocalPosition(glm::vec3(at, 0));
    if (auto* graphic = dot->GetComponent<Engine::Graphic>()) graphic->color = _lineColor;
    // Corners appear at the head, which moves right, so appending keeps the dots ordered by x.
    // TrimDots() relies on that order when it removes from the front.
    _lineCircles.emplace_back(dot);
}

// The base line's head leads: both lines move together, so the markup keeps its height.
void PriceGraphUI::Scroll(const PriceGraphWindow& confiner) {
    const glm::vec2 by = PriceGraphSeries::ScrollFor(_base.Points.back(), confiner);
    // No shift is needed this frame, so the walk over the points and dots is spared.
    if (by == glm::vec2(0)) return;
    _base.Shift(by);
    _player.Shift(by);
    for (auto& dot : _lineCircles)
        if (dot) dot->transform().SetLocalPosition(dot->transform().localPosition() + glm::vec3(by, 0));
}

void PriceGraphUI::TrimDots(float left) {
    // A dot whose reference is gone has no position to read, so it is given the edge's own x. The
    // result is a count from the front: 2 means the first two dots go.
    const auto out = PriceGraphSeries::ScrolledOut(_lineCircles, left, [left](const auto& dot) {
        return dot ? dot->transform().localPosition().x : left;
    });
    // The dots are destroyed before the erase, because the list is how the graph reaches them.
    // References that are already gone are skipped but still erased.
    for (auto it = _lineCircles.begin(); it != _lineCircles.begin() + out; ++it)
        if (*it) (*it)->Destroy();
    _lineCircles.erase(_lineCircles.begin(), _lineCircles.begin() + out);
}

void PriceGraphUI::Draw(const Series& series) {
    // The whole list is handed over each time, since a scroll moves every point and a trim removes
    // some from the front.
    if (Engine::UILineRenderer* line = LineOf(series)) line->Points = series.Points;
}

void PriceGraphUI::PlaceLabel(Series& series, Engine::Text* text, glm::vec2 offset) {
    if (!text || series.Points.empty()) return;
    const std::string& shown = series.Label.For(series.HeadPrice(), [](float price) { return PriceText(price) + " $"; });
    // Assigned only when the text differs, so a steady price does not touch the text component
    // every frame.
    if (text->text != shown) text->text = shown;
    // The label need not be a child of the graph area, so its place goes through world space. The
    // offset is added before the conversion and so is in area units, scaling with the canvas.
    if (_graphArea)
        text->transform().SetPosition(
            _graphArea->transform().TransformPoint(glm::vec3(series.Points.back() + offset, 0)));
}

void PriceGraphUI::PlaceArrow(const Series& series, Engine::Transform* arrow, glm::vec2 offset) {
    // A direction takes two points, where the label needs only one.
    if (!arrow || series.Points.size() < 2) return;
    // The arrow turns about z alone, in the canvas plane, by the angle of the line at its head.
    arrow->SetLocalRotation(glm::angleAxis(glm::radians(series.HeadAngleDegrees()), glm::vec3(0, 0, 1)));
    if (_graphArea)
        arrow->SetPosition(_graphArea->transform().TransformPoint(glm::vec3(series.Points.back() + offset, 0)));
}

void PriceGraphUI::Fields(Engine::FieldVisitor& v) {
    v("_lineHeightPerDollar", _lineHeightPerDollar);
    v("_lineSpeedX", _lineSpeedX);
    v("_graphContainer", _graphContainer);
    v("_graphArea", _graphArea);
    v("_graphStartPoint", _graphStartPoint);
    v("_graphConfiner", _graphConfiner);
    v("_lineArrow", _lineArrow);
    v("_priceText", _priceText);
    v("_priceTextOffsetFromLine", _priceTextOffsetFromLine);
    v("_lineArrowOffsetFromLine", _lineArrowOffsetFromLine);
    v("_lineColor", _lineColor);
    v("_lineThickness", _lineThickness);
    v("_showPlayerPrice", _showPlayerPrice);
    v("_playerLineColor", _playerLineColor);
    v("_playerLineArrow", _playerLineArrow);
    v("_playerPriceText", _playerPriceText);
    v("_playerPriceTextOffsetFromLine", _playerPriceTextOffsetFromLine);
    v("_playerMinStepSpacing", _playerMinStepSpacing);
}

void PriceGraphUI::Methods(Engine::MethodVisitor& m) {
    m("StartGraph", [this] { StartGraph(); });
    m("SetContainerAlpha", [this](float alpha) { SetContainerAlpha(alpha); });
    m("ToggleContainerAlpha", [this] { ToggleContainerAlpha(); });
}

}  // namespace PebblewickGames::Game::Core
