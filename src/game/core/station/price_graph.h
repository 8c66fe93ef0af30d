#pragma once
// The world-space price board: the running base price drawn as a line that moves right at a steady
// speed and steps up or down by the price change, with a dot at every change, the price at its head
// and an arrow pointing along it. The line scrolls to keep its head inside the confiner and drops
// the points that have scrolled out on the left.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/core/station/price_graph_series.h"
#include "game/core/ui/hud_texts.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class CanvasGroup;
class LineRenderer;
class RectTransform;
class Text;
class Transform;
}

namespace PebblewickGames::Library::Utils {
class PoolableObject;
}

namespace PebblewickGames::Game::Core {

class StationManager;

class PriceGraph : public Engine::Behaviour, public Utils::EventListener<LevelEvent> {
public:
    // Shows or hides the board's object.
    void Activate(bool status);
    // Board opacity; the line is drawn only while the board can be seen.
    void SetContainerAlpha(float alpha);
    void ToggleContainerAlpha();
    void StartGraph();

    bool IsActive() const { return _isActive; }
    // Oldest first, in the board's space; the last point is the head.
    const std::vector<glm::vec3>& LinePoints() const { return _lineRendererPoints; }
    const std::vector<Engine::Ref<Library::Utils::PoolableObject>>& LineCircles() const { return _lineCircles; }

    // One frame of the line with the station's base prices of this frame and the last: a step and a
    // dot where they differ, then scroll, trim, draw, label. The late step calls it every frame.
    void AdvanceLine(float oldBase, float newBase, float deltaTime);

    void OnPWEvent(LevelEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    glm::vec3 ToBoard(const glm::vec3& world) const;
    glm::vec3 ToWorld(const glm::vec3& board) const;
    // The rectangle in the board's space.
    PriceGraphWindow BoxOf(const Engine::RectTransform& rect) const;
    PriceGraphSeries::Settings LineSettings() const;
    // The line's 2D points on the board's face, at the start point's depth and lifted off by the
    // point offset.
    void LiftPoints();
    void AddMarkerDot(glm::vec2 at);
    // Scrolling moves the line, not the confiner: one look at it a frame serves both.
    void Scroll(const PriceGraphWindow& confiner);
    void TrimLeft(const PriceGraphWindow& confiner);
    void DrawLine();
    void PlaceLabelAndArrow(float newBase);

    float _lineHeightPerDollar = 100;
    float _lineSpeedX = 50;
    Engine::Ref<Engine::CanvasGroup> _graphContainer;
    Engine::Ref<Engine::RectTransform> _graphArea;
    Engine::Ref<Engine::Transform> _graphStartPoint;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::Text> _priceText;
    Engine::Ref<Engine::RectTransform> _graphConfiner;
    Engine::Ref<Engine::Transform> _lineArrow;
    std::vector<Engine::Ref<Engine::Transform>> _hiddenStart;
    glm::vec2 _priceTextOffsetFromLine{0, 50};
    glm::vec2 _lineArrowOffsetFromLine{0, 0};
    glm::vec3 _lineRendererPointOffset{0, 0, 0.1f};
    glm::vec3 _lineCirclePointOffset{0, 0, 0.2f};
    // A marker dot's scale against its pooled size (a board laid out in canvas units needs 1).
    float _lineCircleScale = 0.02f;
    glm::vec2 _graphAreaLineInset{0.1f, 0.2f};

    bool _isActive = false;
    Engine::Ref<StationManager> _station;  // found once, when the graph starts
    PriceGraphSeries _line;
    float _lineZ = 0;  // the line lies in the start point's plane of the board
    std::vector<glm::vec3> _lineRendererPoints;
    std::vector<glm::vec3> _drawnPoints;  // kept between frames, so drawing makes no new list
    RememberedText<float> _priceShown;    // the label's text, made when the price changes
    std::vector<Engine::Ref<Library::Utils::PoolableObject>> _lineCircles;
};

}  // namespace PebblewickGames::Game::Core
