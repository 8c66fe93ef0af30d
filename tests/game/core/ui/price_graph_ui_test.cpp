// The price panel's graph on the real gas station site, headless: its lines against the prices the
// station actually had, frame by frame.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_line_renderer.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/price_graph_ui.h"
#include "library/utils/poolable_object.h"

namespace {

using namespace StationTesting;

constexpr float kHeightPerDollar = 160;  // the panel's graph
constexpr float kSpeed = 50;

struct GraphWorld : StationWorld {
    StationManager* station = StationManager::Instance();
    PriceGraphUI* graph = Find<PriceGraphUI>("GasPricePanel");
    std::vector<float> bases, prices;  // the station's prices after each frame

    GraphWorld() {
        LevelManager::Instance()->StartLevel();
        Frames(1);
    }
    void Run(float seconds, float dt) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) {
            rt.Step(dt);
            bases.push_back(station->NewBaseGasPrice());
            prices.push_back(station->NewGasPrice());
        }
    }
    // The heights the line held, oldest first: one per level (a step is two points at one height).
    static std::vector<float> Levels(const PriceGraphUI::Series& s) {
        std::vector<float> out;
        for (const glm::vec2& p : s.Points)
            if (out.empty() || std::abs(out.back() - p.y) > 1e-3f) out.push_back(p.y);
        return out;
    }
};

TEST(PriceGraphUI, StartsWithTheLevelWithBothLinesTheMarkupApart) {
    StationWorld before;
    auto* idle = before.Find<PriceGraphUI>("GasPricePanel");
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->IsActive()) << "nothing runs before the level starts";

    GraphWorld w;
    ASSERT_NE(w.graph, nullptr);
    ASSERT_TRUE(w.graph->IsActive());
    ASSERT_TRUE(w.graph->ShowsPlayerPrice());
    const auto& base = w.graph->BaseSeries();
    const auto& player = w.graph->PlayerSeries();
    ASSERT_GE(base.Points.size(), 2u);
    ASSERT_GE(player.Points.size(), 2u);
    // The player's line runs the markup (0.10) above the base line.
    EXPECT_NEAR(player.Points.back().y - base.Points.back().y,
                (w.station->NewGasPrice() - w.station->NewBaseGasPrice()) * kHeightPerDollar, 1e-3f);
    EXPECT_FLOAT_EQ(player.Points.back().x, base.Points.back().x);
    // Each line is its own pooled line component, drawing its points.
    Engine::UILineRenderer* baseLine = PriceGraphUI::LineOf(base);
    Engine::UILineRenderer* playerLine = PriceGraphUI::LineOf(player);
    ASSERT_TRUE(baseLine && playerLine);
    EXPECT_NE(baseLine, playerLine);
    w.Run(0.5f, 1.0f / 60);
    EXPECT_EQ(baseLine->Points, w.graph->BaseSeries().Points);
    EXPECT_EQ(playerLine->Points, w.graph->PlayerSeries().Points);
    EXPECT_NE(baseLine->color, playerLine->color);
    // The head moves right at the line's speed.
    const float x0 = w.graph->BaseSeries().Points.back().x;
    w.Run(1, 1.0f / 60);
    EXPECT_NEAR(w.graph->BaseSeries().Points.back().x - x0, kSpeed, 0.5f);
}

TEST(PriceGraphUI, LinesStepWithTheStationsPricesAndTheBaseLineMarksItsChanges) {
    GraphWorld w;
    // The player's taps: three steps of 0.02 half a second apart.
    for (int i = 0; i < 3; ++i) {
        w.station->AddGasPrice(0.02f);
        w.Run(0.5f, 1.0f / 60);
    }
    std::vector<float> levels = GraphWorld::Levels(w.graph->PlayerSeries());
    ASSERT_GE(levels.size(), 4u);
    for (size_t i = levels.size() - 3; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i] - levels[i - 1], 0.02f * kHeightPerDollar, 1e-3f);
    EXPECT_TRUE(w.graph->LineCircles().empty()) << "the base price has not moved yet";

    // Past the first minute the site's base price steps from 5.00 to 5.50; the window drags the
    // player's price up with it.
    w.Run(60, 0.05f);
    ASSERT_FLOAT_EQ(w.station->NewBaseGasPrice(), 5.5f);
    float baseBefore = w.bases.front(), baseAfter = w.bases.back();
    levels = GraphWorld::Levels(w.graph->BaseSeries());
    ASSERT_GE(levels.size(), 2u);
    EXPECT_NEAR(levels.back() - levels[levels.size() - 2], (baseAfter - baseBefore) * kHeightPerDollar, 1e-2f);
    ASSERT_FALSE(w.graph->LineCircles().empty());
    // The dot sits on the step.
    const auto& points = w.graph->BaseSeries().Points;
    const auto* dot = w.graph->LineCircles().back().Get();
    ASSERT_NE(dot, nullptr);
    const glm::vec3 at = dot->transform().localPosition();
    bool onAPoint = false;
    for (const glm::vec2& p : points) onAPoint = onAPoint || glm::distance(glm::vec2(at), p) < 1e-2f;
    EXPECT_TRUE(onAPoint);
    // The two lines are still exactly the markup apart.
    EXPECT_NEAR(w.graph->PlayerSeries().Points.back().y - points.back().y,
                (w.station->NewGasPrice() - w.station->NewBaseGasPrice()) * kHeightPerDollar, 1e-2f);
    // What scrolled out on the left is gone, one point kept outside.
    EXPECT_LT(points.size(), 12u);
}

TEST(PriceGraphUI, AHeldButtonMakesOneStepPerSpacingNotOnePerFrame) {
    GraphWorld w;
    const size_t before = w.graph->PlayerSeries().Points.size();
    const float startLevel = w.graph->PlayerSeries().Points.back().y;
    for (int i = 0; i < 60; ++i) {
        w.station->AddGasPrice(0.001f);
        w.Run(1.0f / 60, 1.0f / 60);
    }
    const auto& player = w.graph->PlayerSeries();
    // A second at 50 units a second with a step at most every 13 units: no more than 4 steps.
    EXPECT_LE(player.Points.size() - before, 2u * 5);
    EXPECT_NEAR(player.Points.back().y - startLevel, (w.prices.back() - w.prices.front() + 0.001f) * kHeightPerDollar,
                0.05f);
}

}  // namespace
