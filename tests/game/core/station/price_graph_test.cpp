// The world-space price board: the line starts at its start point, runs right at its speed, steps
// with every base price change (with a pooled dot), scrolls to keep its head in the confiner, drops
// what has scrolled out on the left, and labels its head with the price.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/graphics/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boot/component_catalog.h"
#include "game/core/station/price_graph.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/poolable_object.h"
#include "library/utils/simple_object_pooler.h"
#include "support/set_fields.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace LibUtils = PebblewickGames::Library::Utils;

Engine::GameObject* Box(const char* name, Engine::GameObject* parent, glm::vec2 center, glm::vec2 size) {
    auto* go = Engine::GameObject::Create(name, &parent->transform());
    go->AddComponent<Engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, size, center);
    return go;
}

// A 10 x 4 board around the origin; the confiner is 8 x 3 in its middle, the line starts at x = -4.
struct Board : ::testing::Test {
    Engine::Runtime rt;
    Engine::GameObject* board = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::GameObject* label = nullptr;
    Engine::GameObject* hidden = nullptr;
    LibUtils::SimpleObjectPooler* dots = nullptr;
    PriceGraph* graph = nullptr;

    void SetUp() override {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        board = Engine::GameObject::Create("Board");
        auto* canvas = board->AddComponent<Engine::Canvas>();
        canvas->renderMode = Engine::RenderMode::WorldSpace;
        board->GetComponent<Engine::RectTransform>()->SetSizeDelta({10, 4});
        board->AddComponent<Engine::CanvasGroup>();
        auto* area = Box("Area", board, {5, 2}, {10, 4});
        auto* confiner = Box("Confiner", board, {5, 2}, {8, 3});
        auto* start = Engine::GameObject::Create("Start", &board->transform());
        start->transform().SetPosition({-4, 0, 0});
        line = Engine::GameObject::Create("Line", &board->transform());
        line->AddComponent<Engine::LineRenderer>();
        label = Box("Label", board, {0, 0}, {2, 0.5f});
        label->AddComponent<Engine::Text>();
        auto* arrow = Engine::GameObject::Create("Arrow", &board->transform());
        hidden = Engine::GameObject::Create("Legend", &board->transform());
        Engine::Canvas::ForceUpdateCanvases();

        auto* dotTemplate = Engine::GameObject::Create("Dot");
        dotTemplate->SetActive(false);
        dotTemplate->AddComponent<LibUtils::PoolableObject>();
        auto* poolObject = Engine::GameObject::Create("Dots");
        poolObject->SetActive(false);
        dots = poolObject->AddComponent<LibUtils::SimpleObjectPooler>();
        dots->ObjectToPool = dotTemplate->GetComponent<LibUtils::PoolableObject>();
        dots->PoolSize = 4;
        dots->PoolCanExpand = true;
        poolObject->SetActive(true);
        LibUtils::LevelSharedManager::Instance()->UICirclePooler = dots;

        auto* graphObject = Engine::GameObject::Create("Graph", &board->transform());
        graphObject->SetActive(false);
        graph = graphObject->AddComponent<PriceGraph>();
        Testing::SetFields(*graph,
                           {{"_lineHeightPerDollar", 1.0},
                            {"_lineSpeedX", 2.0},
                            {"_graphContainer", 1},
                            {"_graphArea", 2},
                            {"_graphStartPoint", 3},
                            {"_lineRenderer", 4},
                            {"_priceText", 5},
                            {"_graphConfiner", 6},
                            {"_lineArrow", 7},
                            {"_hiddenStart", {8}},
                            {"_priceTextOffsetFromLine", {0, 0.5}},
                            {"_lineRendererPointOffset", {0, 0, 0}},
                            {"_lineCirclePointOffset", {0, 0, 0}},
                            {"_graphAreaLineInset", {0.1, 0.2}}},
                           {{1, board}, {2, area}, {3, start}, {4, line}, {5, label}, {6, confiner}, {7, arrow}, {8, hidden}});
        graphObject->SetActive(true);
    }
    const std::vector<glm::vec3>& Points() const { return graph->LinePoints(); }
    int FreeDots() const {
        int free = 0;
        for (auto& d : dots->GetPoolObjects())
            if (d && !d->gameObject().activeSelf()) ++free;
        return free;
    }
};

TEST_F(Board, TheLineStartsAtItsPointAndRunsRightWhileThePriceHolds) {
    EXPECT_FALSE(hidden->activeSelf());  // hidden until the graph starts
    EXPECT_FALSE(graph->IsActive());
    graph->StartGraph();
    EXPECT_TRUE(graph->IsActive());
    EXPECT_TRUE(hidden->activeSelf());
    ASSERT_EQ(Points().size(), 2u);
    EXPECT_EQ(Points()[0], glm::vec3(-4, 0, 0));

    graph->AdvanceLine(5, 5, 0.5f);  // no change: the head moves right by speed x time
    ASSERT_EQ(Points().size(), 2u);
    EXPECT_NEAR(Points()[1].x, -3, 1e-4);
    EXPECT_EQ(graph->LineCircles().size(), 0u);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->text, "5.00 $");
    EXPECT_EQ(line->GetComponent<Engine::LineRenderer>()->positionCount(), 2);
}

TEST_F(Board, APriceChangeStepsTheLineAndMarksItWithAPooledDot) {
    graph->StartGraph();
    const glm::vec3 head = Points().back();
    graph->AdvanceLine(5, 5.5f, 0.5f);
    ASSERT_EQ(Points().size(), 4u);
    EXPECT_NEAR(Points()[2].x, head.x + 1, 1e-4);
    EXPECT_NEAR(Points()[2].y, 0.5f, 1e-4);  // half a dollar up at one unit per dollar
    EXPECT_NEAR(Points()[3].x, Points()[2].x + 1, 1e-4);
    ASSERT_EQ(graph->LineCircles().size(), 1u);
    const auto& dot = graph->LineCircles()[0];
    EXPECT_TRUE(dot->gameObject().activeSelf());
    EXPECT_NEAR(dot->transform().position().y, 0.5f, 1e-4);
    EXPECT_NEAR(dot->transform().localScale().x, 0.02f, 1e-6);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->text, "5.50 $");
    EXPECT_NEAR(label->transform().position().y, 1.0f, 1e-4);  // above the head by its offset
}

TEST_F(Board, TheHeadIsKeptInTheConfinerAndWhatScrollsOutIsDropped) {
    graph->StartGraph();
    // Rising steps run the head past the right edge (x = 4) and the top (y = 1.5).
    for (int i = 0; i < 40; ++i) {
        graph->AdvanceLine(5, 5.25f, 0.25f);
        const glm::vec3 head = Points().back();
        ASSERT_LE(head.x, 4 + 1e-4) << i;
        ASSERT_LE(head.y, 1.5f + 1e-4) << i;
        // At most one point and one dot stay left of the confiner.
        ASSERT_LE(std::count_if(Points().begin(), Points().end(), [](auto& p) { return p.x < -4; }), 1) << i;
    }
    EXPECT_LT(Points().size(), 20u);  // bounded by the visible width, not by the run
    EXPECT_GT(FreeDots(), 0);        // dropped dots went back to their pool
    for (const auto& p : line->GetComponent<Engine::LineRenderer>()->positions()) {
        EXPECT_GE(p.x, -5 + 0.1f - 1e-4);
        EXPECT_LE(p.y, 2 - 0.2f + 1e-4);
    }

    // A fall out of the bottom puts the head on the top edge, not the bottom one.
    graph->AdvanceLine(5, 1, 0.25f);
    EXPECT_NEAR(Points().back().y, 1.5f, 1e-4);
}

TEST_F(Board, OpacityShowsAndHidesTheBoardAndItsLine) {
    auto* group = board->GetComponent<Engine::CanvasGroup>();
    graph->SetContainerAlpha(0);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(line->activeSelf());
    graph->ToggleContainerAlpha();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(line->activeSelf());
    graph->ToggleContainerAlpha();
    EXPECT_EQ(group->alpha, 0);
    graph->Activate(false);
    EXPECT_FALSE(graph->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(Board, TheLineKeepsToTheBoardWhereverTheBoardStands) {
    board->transform().SetPosition({3, 2, 10});
    board->transform().SetLocalScale(glm::vec3(0.5f));
    Engine::Canvas::ForceUpdateCanvases();
    graph->StartGraph();
    for (int i = 0; i < 40; ++i) graph->AdvanceLine(5, 5.25f, 0.25f);
    // In the board's own units the line is the same as on a board at the origin.
    const glm::vec3 head = Points().back();
    EXPECT_LE(head.x, 4 + 1e-3);
    EXPECT_LE(head.y, 1.5f + 1e-3);
    EXPECT_GT(head.x, 3);
    // In the world it is drawn on the board.
    const auto& drawn = line->GetComponent<Engine::LineRenderer>()->positions();
    ASSERT_EQ(drawn.size(), Points().size());
    const glm::vec3 world = graph->transform().TransformPoint(head);
    EXPECT_NEAR(drawn.back().x, world.x, 1e-3);
    EXPECT_NEAR(drawn.back().z, 10, 1e-3);
    EXPECT_LT(drawn.back().x, 3 + 2 + 1e-3);  // inside the half-size board around x = 3
}

}  // namespace
