#pragma once
// The price graph of the price panel: the base price drawn as a screen-space line that moves right
// at a steady speed and steps up or down by each change, with a dot at every change, the price at
// its head and an arrow along it; it scrolls to keep its head inside the confiner and drops what
// has scrolled out on the left. Beside it, the player's price runs as a second line in the same
// frame (its distance from the base line is the markup), scrolled and trimmed with it.
//
// It runs from the level's start whether or not the panel is open, so opening the panel shows the
// history: keep the component on an object that stays active, pointing into the panel.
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
class RectTransform;
class Text;
class Transform;
class UILineRenderer;
}  // namespace Engine

namespace PebblewickGames::Library::Utils {
class PoolableObject;
}

namespace PebblewickGames::Game::Core {

class StationManager;

class PriceGraphUI : public Engine::Behaviour, public Utils::EventListener<LevelEvent> {
public:
    // One line of the graph, in the graph area's space, and the line component drawing it.
    struct Series : PriceGraphSeries {
        Engine::Ref<Library::Utils::PoolableObject> Line;
        RememberedText<float> Label;  // the head's price as its label shows it
    };

    void StartGraph();
    void SetContainerAlpha(float alpha);
    void ToggleContainerAlpha();

    bool IsActive() const { return _isActive; }
    const Series& BaseSeries() const { return _base; }
    const Series& PlayerSeries() const { return _player; }
    bool ShowsPlayerPrice() const { return _showPlayerPrice; }
    const std::vector<Engine::Ref<Library::Utils::PoolableObject>>& LineCircles() const { return _lineCircles; }
    static Engine::UILineRenderer* LineOf(const Series& series);

    // One frame with the prices now: the lines step (the base line with a dot) where they moved,
    // then scroll, trim, draw, label. The late step calls it every frame.
    void AdvanceLines(float basePrice, float playerPrice, float deltaTime);

    void OnPWEvent(LevelEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    glm::vec2 ToArea(const glm::vec3& world) const;
    // The rectangle in the area's space, laid out first when the panel is hidden (the layout pass
    // skips it then).
    PriceGraphWindow BoxOf(Engine::RectTransform& rect) const;
    void TakeLine(Series& series, const glm::vec4& color);
    // The base line marks every change; the player's merges the steps a held button makes.
    PriceGraphSeries::Settings BaseLineSettings() const;
    PriceGraphSeries::Settings PlayerLineSettings() const;
    void AddMarkerDot(glm::vec2 at);
    void Scroll(const PriceGraphWindow& confiner);
    void TrimDots(float left);
    void Draw(const Series& series);
    void PlaceLabel(Series& series, Engine::Text* text, glm::vec2 offset);
    void PlaceArrow(const Series& series, Engine::Transform* arrow, glm::vec2 offset);

    float _lineHeightPerDollar = 100;
    float _lineSpeedX = 50;
    Engine::Ref<Engine::CanvasGroup> _graphContainer;
    Engine::Ref<Engine::RectTransform> _graphArea;
    Engine::Ref<Engine::RectTransform> _graphStartPoint;
    Engine::Ref<Engine::RectTransform> _graphConfiner;
    Engine::Ref<Engine::Transform> _lineArrow;
    Engine::Ref<Engine::Text> _priceText;
    glm::vec2 _priceTextOffsetFromLine{0, 50};
    glm::vec2 _lineArrowOffsetFromLine{0, 0};
    glm::vec4 _lineColor{1, 1, 1, 1};
    float _lineThickness = 5;
    // The player's line.
    bool _showPlayerPrice = false;
    glm::vec4 _playerLineColor{0, 1, 0, 1};
    Engine::Ref<Engine::Transform> _playerLineArrow;
    Engine::Ref<Engine::Text> _playerPriceText;
    glm::vec2 _playerPriceTextOffsetFromLine{0, -50};
    // Player's changes closer together than this (along x) make one step: a held price button
    // moves the price every frame.
    float _playerMinStepSpacing = 12;

    bool _isActive = false;
    Engine::Ref<StationManager> _station;
    Series _base;
    Series _player;
    std::vector<Engine::Ref<Library::Utils::PoolableObject>> _lineCircles;
};

}  // namespace PebblewickGames::Game::Core
