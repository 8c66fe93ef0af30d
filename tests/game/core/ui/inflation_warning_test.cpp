// The first inflation warning on the real gas station site, headless: it comes just before the base
// price first moves, turns the camera to the board, swaps the board for the strip and back on its
// schedule, holds the player meanwhile, and is shown once per player.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/price_graph.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/ui/inflation_warning_ui.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationTesting;

struct TutorialLog : Utils::EventListener<TutorialShownEvent> {
    std::vector<std::pair<float, bool>> events;  // (game time, shown)
    TutorialLog() { Utils::EventManager::AddListener<TutorialShownEvent>(this); }
    ~TutorialLog() override { Utils::EventManager::RemoveListener<TutorialShownEvent>(this); }
    void OnPWEvent(TutorialShownEvent e) override { events.emplace_back(Engine::Time::time(), e.IsShown); }
};

struct WarningWorld : StationWorld {
    StationManager* station = StationManager::Instance();
    GameplayController* gameplay = GameplayController::Instance();
    InflationWarningUI* warning = nullptr;
    TutorialLog log;

    WarningWorld() {
        LevelManager::Instance()->StartLevel();
        Frames(2);
        for (InflationWarningUI* w : Engine::FindObjectsOfType<InflationWarningUI>(true)) warning = w;
    }
    float BoardAlpha() const {
        return station->GetPriceGraph()
                   ? station->GetPriceGraph()->gameObject().GetComponent<Engine::CanvasGroup>()->alpha
                   : -1;
    }
    // Steps until the warning starts (or the time runs out); true when it did.
    bool RunUntilTheWarning(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && log.events.empty(); ++i) rt.Step(0.05f);
        return !log.events.empty();
    }
};

TEST(InflationWarningUI, TheSignPulsesOnlyWhileTheStripIsShown) {
    WarningWorld w;
    ASSERT_NE(w.warning, nullptr);
    Engine::GameObject* sign = Engine::GameObject::Find("WarningSign");
    ASSERT_NE(sign, nullptr);
    auto scaleOverASecond = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 20; ++i) {
            w.rt.Step(0.05f);
            lo = std::min(lo, sign->transform().localScale().x);
            hi = std::max(hi, sign->transform().localScale().x);
        }
        return hi - lo;
    };
    EXPECT_EQ(scaleOverASecond(), 0) << "hidden: still";
    w.warning->SetContainerAlpha(1);
    EXPECT_GT(scaleOverASecond(), 0.1f) << "shown: it pulses";
    w.warning->SetContainerAlpha(0);
    EXPECT_EQ(scaleOverASecond(), 0) << "hidden again: still";
}

TEST(InflationWarningUI, TheStripShowsThePriceDifferenceAndTheLastMoveOfTheBase) {
    WarningWorld w;
    ASSERT_NE(w.warning, nullptr);
    EXPECT_TRUE(w.warning->gameObject().activeSelf()) << "shown with the other inflation screens";
    EXPECT_EQ(w.warning->ContainerAlpha(), 0);
    auto* profit = w.Find<Engine::Text>("ProfitText");
    auto* inflation = w.Find<Engine::Text>("InflationText");
    ASSERT_TRUE(profit && inflation);
    const GUIManager* hud = GUIManager::Instance();
    struct Case {
        float price, base, oldBase;
        const char* profit;
        glm::vec4 profitColor;
        const char* inflation;
    };
    const glm::vec4 red{1, 0.3f, 0.25f, 1}, green{0.35f, 0.95f, 0.45f, 1};
    for (Case c : {Case{5.1f, 5, 5, "+ 0.10 $", hud->GasPricePlusColor, "INCREASED!"},
                   Case{5.5f, 5.5f, 5, "0.00 $", hud->GasPriceEqualColor, "INCREASED!"},
                   Case{5.2f, 5.4f, 5.5f, "- 0.20 $", hud->GasPriceNegativeColor, "DECREASED!"},
                   Case{5.45f, 5.4f, 5.4f, "+ 0.05 $", hud->GasPricePlusColor, "DECREASED!"}}) {
        StationGasPriceEvent e;
        e.NewPrice = c.price;
        e.NewBasePrice = c.base;
        e.OldBasePrice = c.oldBase;
        w.warning->OnPWEvent(e);
        EXPECT_EQ(profit->text, c.profit);
        EXPECT_EQ(profit->color, c.profitColor) << c.profit;
        EXPECT_EQ(inflation->text, c.inflation) << c.profit;
        EXPECT_EQ(inflation->color, std::string(c.inflation) == "INCREASED!" ? red : green);
    }
}

TEST(InflationWarningUI, TheFirstWarningRunsItsStepsOnScheduleAndOnlyOnce) {
    WarningWorld w;
    ASSERT_NE(w.warning, nullptr);
    auto* camera = w.Find<Engine::VirtualCamera>("FocusCamera_PriceBoard");
    ASSERT_NE(camera, nullptr);
    // The site's base price first moves a minute in; the warning comes 1.5 s ahead of it.
    ASSERT_TRUE(w.RunUntilTheWarning(70));
    const float start = w.log.events.front().first;
    EXPECT_NEAR(start, 58.5f, 0.3f);
    EXPECT_FLOAT_EQ(w.station->NewBaseGasPrice(), 5.0f);
    EXPECT_TRUE(w.log.events.front().second);
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), w.station);
    EXPECT_FALSE(w.player->CanMove());
    EXPECT_EQ(camera->priority(), GameplayController::kFocusPriority);

    // Short steps from here; each check lands inside a step, away from its edges. A wait ends on
    // the first frame past its time, so each of the six can run over by up to one step.
    constexpr float kStep = 1.0f / 128;
    auto until = [&](float t) {
        while (Engine::Time::time() < start + t) w.rt.Step(kStep);
    };
    until(2.7f);
    EXPECT_EQ(w.warning->ContainerAlpha(), 0);
    EXPECT_EQ(w.BoardAlpha(), 1);
    until(2.9f);
    EXPECT_EQ(w.warning->ContainerAlpha(), 1) << "the strip takes the board's place";
    EXPECT_EQ(w.BoardAlpha(), 0);
    until(3.65f);
    auto* inflation = w.Find<Engine::Text>("InflationText");
    EXPECT_GT(inflation->transform().localScale().x, 1.05f) << "the inflation text is punched";
    EXPECT_EQ(inflation->text, "INCREASED!") << "the base price has moved by now";
    until(5.5f);
    EXPECT_FALSE(ProgressManager::Instance()->GetInflationDataShown());
    EXPECT_EQ(camera->priority(), GameplayController::kFocusPriority);
    until(5.7f);
    EXPECT_TRUE(ProgressManager::Instance()->GetInflationDataShown());
    EXPECT_EQ(camera->priority(), GameplayController::kUnfocusPriority);
    EXPECT_FALSE(w.player->CanMove()) << "the player waits out the camera's return";
    until(6.4f);
    EXPECT_TRUE(w.player->CanMove());
    EXPECT_EQ(w.warning->ContainerAlpha(), 1);
    until(6.7f);
    EXPECT_EQ(w.warning->ContainerAlpha(), 0);
    EXPECT_EQ(w.BoardAlpha(), 1);
    ASSERT_EQ(w.log.events.size(), 1u);
    until(6.85f + 6 * kStep + 0.01f);
    ASSERT_EQ(w.log.events.size(), 2u);
    EXPECT_FALSE(w.log.events.back().second);
    const float took = w.log.events.back().first - start;
    EXPECT_GE(took, 6.85f - 1e-3f);
    EXPECT_LE(took, 6.85f + 6 * kStep + 1e-3f);
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), nullptr);

    // The next base move passes without a warning.
    for (int i = 0; i < 70 * 20; ++i) w.rt.Step(0.05f);
    EXPECT_FLOAT_EQ(w.station->NewBaseGasPrice(), 6.0f);
    EXPECT_EQ(w.log.events.size(), 2u);
}

TEST(InflationWarningUI, TheWarningClosesAnOpenPanelAndWaitsForItsSlot) {
    WarningWorld w;
    auto* panel = w.Find<GasPriceUI>("GasPricePanel");
    ASSERT_NE(panel, nullptr);
    // A panel opened from outside the price zone (no onboarding slot held) closes for the warning.
    panel->ShowUI(true, nullptr);
    ASSERT_TRUE(w.RunUntilTheWarning(70));
    EXPECT_FALSE(panel->IsShowing());
}

}  // namespace
