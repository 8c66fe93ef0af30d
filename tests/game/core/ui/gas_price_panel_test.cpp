// The fuel price panel on the real gas station site, headless: the player opens it by standing on
// the price zone, and steps the price with taps and holds on its buttons through the touch input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_line_renderer.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/ui/price_graph_ui.h"
#include "game/core/ui/rewarded_button_ui.h"
#include "game/core/zones/gas_price_zone.h"
#include "library/utils/poolable_object.h"

namespace {

using namespace StationTesting;

struct PanelWorld : StationWorld {
    StationManager* station = StationManager::Instance();
    GasPriceZone* zone = Find<GasPriceZone>("GasPriceZone");
    GasPriceUI* panel = Find<GasPriceUI>("GasPricePanel");
    GameplayController* gameplay = GameplayController::Instance();

    explicit PanelWorld(bool open = true) {
        LevelManager::Instance()->StartLevel();
        Frames(2);
        if (open) Open();
    }
    // The player stands on the price zone, finger off the screen, until the ring is full.
    void Open() {
        Teleport(zone->transform().position());
        Seconds(2.5f);
    }
    void Leave() {
        Teleport(zone->transform().position() + glm::vec3(0, 0, -5));
        Seconds(0.2f);
    }
    bool Shown(const std::string& name) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    float Price() const { return station->NewGasPrice(); }
    void Tap(const std::string& button) {
        ASSERT_TRUE(Engine::UiAutomation::Tap(button)) << button;
        Frames(3);
    }
    static StandInAdsService& Ads() { return *dynamic_cast<StandInAdsService*>(AdsService::Current()); }
};

TEST(GasPriceUI, TheRingOpensThePanelWhichHoldsThePlayerUntilClosed) {
    PanelWorld w(false);
    ASSERT_NE(w.zone, nullptr);
    ASSERT_NE(w.panel, nullptr);
    EXPECT_FALSE(w.panel->IsShowing());
    w.Open();
    ASSERT_TRUE(w.panel->IsShowing());
    EXPECT_TRUE(w.Shown("Panel"));
    EXPECT_EQ(w.panel->CurrentGasPriceZone(), w.zone);
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), w.zone) << "the panel is the onboarding step";
    EXPECT_FALSE(w.player->CanMove());

    // A finger on the screen steers nothing while the panel is up.
    const glm::vec3 before = w.BodyPosition();
    w.Press();
    w.Stick({1, 0});
    w.Seconds(0.5f);
    w.Lift();
    w.Frames(2);
    EXPECT_LT(glm::distance(before, w.BodyPosition()), 0.01f);
    EXPECT_TRUE(w.panel->IsShowing());

    w.Tap("CloseButton");
    EXPECT_FALSE(w.panel->IsShowing());
    EXPECT_FALSE(w.Shown("Panel"));
    EXPECT_TRUE(w.player->CanMove());
    EXPECT_EQ(w.panel->CurrentGasPriceZone(), nullptr);
    // The onboarding slot is let go 0.75 s after the panel closed.
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), w.zone);
    w.Seconds(0.8f);
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), nullptr);
    // Standing on in the zone does not open it again; coming back does.
    w.Seconds(2.5f);
    EXPECT_FALSE(w.panel->IsShowing());
    w.Leave();
    w.Open();
    EXPECT_TRUE(w.panel->IsShowing());
}

TEST(GasPriceUI, LeavingTheZoneClosesThePanelAndABusySlotKeepsItShut) {
    PanelWorld w;
    ASSERT_TRUE(w.panel->IsShowing());
    w.Leave();
    EXPECT_FALSE(w.panel->IsShowing());
    w.Seconds(1);
    EXPECT_EQ(w.gameplay->CurrentlyOnBoarding(), nullptr);

    // Another sequence holds the onboarding slot: the ring fills but the panel stays shut.
    struct Other : IOnBoarding {
    } other;
    ASSERT_TRUE(w.gameplay->AddOnBoarding(&other));
    w.Open();
    EXPECT_FALSE(w.panel->IsShowing());
    EXPECT_TRUE(w.zone->IsActivated);
    w.gameplay->RemoveOnBoarding(&other, 0);
}

TEST(GasPriceUI, ATapStepsThePriceByOneStepEachWay) {
    PanelWorld w;
    ASSERT_TRUE(w.panel->IsShowing());
    struct Case {
        const char* button;
        float step;
    };
    for (Case c : {Case{"IncreaseButton", 0.02f}, Case{"DecreaseButton", -0.02f}, Case{"DecreaseButton", -0.02f}}) {
        const float before = w.Price();
        w.Tap(c.button);
        EXPECT_NEAR(w.Price() - before, c.step, 1e-5f) << c.button;
        EXPECT_FALSE(w.panel->IsHolding());
        EXPECT_EQ(w.panel->PressDuration(), 0);
        // The panel's texts follow at once.
        EXPECT_EQ(w.Find<Engine::Text>("CurrentPriceText")->text, PriceText(w.Price()));
    }
    EXPECT_EQ(w.Find<Engine::Text>("BasePriceText")->text, "5.00");
}

TEST(GasPriceUI, AHoldStreamsThePriceFasterTheLongerItLastsAndAddsNoTapStep) {
    PanelWorld w;
    ASSERT_TRUE(w.panel->IsShowing());
    ASSERT_TRUE(w.station->SetGasPrice(4.76f));
    const float start = w.Price();
    const long long finger = Engine::UiAutomation::Hold("IncreaseButton");
    ASSERT_GE(finger, 0);
    // Nothing moves during the handler's detection delay (a quarter second).
    w.Frames(12);
    EXPECT_NEAR(w.Price(), start, 1e-6f);
    EXPECT_FALSE(w.panel->IsHolding());
    // The first second of the hold: the rate climbs from 0.02/s to 0.2/s along the curve, about
    // 0.02 × 10 × (0.1 + 0.9 t) integrated over one second = 0.11.
    w.Frames(4 + 60);
    EXPECT_TRUE(w.panel->IsHolding());
    EXPECT_FLOAT_EQ(w.panel->PressDuration(), 1.0f);
    const float afterOneSecond = w.Price();
    EXPECT_NEAR(afterOneSecond - start, 0.11f, 0.01f);
    // From then on a steady 0.2 per second.
    w.Seconds(0.5f);
    EXPECT_NEAR(w.Price() - afterOneSecond, 0.1f, 0.005f);
    const float held = w.Price();
    Engine::UiAutomation::Lift(finger);
    w.Frames(3);
    EXPECT_NEAR(w.Price(), held, 0.005f) << "a hold adds no tap step when it ends";
    EXPECT_FALSE(w.panel->IsHolding());
    EXPECT_EQ(w.panel->PressDuration(), 0);

    // Held past the top of the window, the price stays at the window's edge.
    const long long again = Engine::UiAutomation::Hold("IncreaseButton");
    w.Seconds(3);
    Engine::UiAutomation::Lift(again);
    w.Frames(3);
    EXPECT_FLOAT_EQ(w.Price(), w.station->GasPrice().GetPriceWindow().Max);
}

TEST(GasPriceUI, ClosingDuringAHoldLetsTheNextTapCountAsATap) {
    PanelWorld w;
    const long long finger = Engine::UiAutomation::Hold("DecreaseButton");
    w.Seconds(0.6f);
    EXPECT_TRUE(w.panel->IsHolding());
    w.panel->OnCloseButtonClicked();
    Engine::UiAutomation::Lift(finger);
    w.Frames(3);
    EXPECT_FALSE(w.panel->IsHolding());
    w.Leave();
    w.Open();
    ASSERT_TRUE(w.panel->IsShowing());
    const float before = w.Price();
    w.Tap("IncreaseButton");
    EXPECT_NEAR(w.Price() - before, 0.02f, 1e-5f);
}

TEST(GasPriceUI, FacesFollowTheAngerOverTheirHalvesOfTheBar) {
    struct Case {
        float anger;
        float happy;
        float angry;
    };
    for (Case c : {Case{0, 1, 0}, Case{0.25f, 0.5f, 0}, Case{0.5f, 0, 0}, Case{0.75f, 0, 0.5f}, Case{1, 0, 1},
                   Case{-0.3f, 1, 0}, Case{1.4f, 0, 1}}) {
        const AngerFaces faces = AngerFacesFor(c.anger);
        EXPECT_FLOAT_EQ(faces.Happy, c.happy) << c.anger;
        EXPECT_FLOAT_EQ(faces.Angry, c.angry) << c.anger;
    }

    // On the panel: the faces grow from the angry face's rest scale to 1.2 times it, the pointer
    // sits at the anger's share of the bar, and the animators never pass 0.98.
    PanelWorld w;
    ASSERT_TRUE(w.panel->IsShowing());
    auto* happy = Engine::GameObject::Find("HappyFace");
    auto* angry = Engine::GameObject::Find("AngryFace");
    auto* pointer = Engine::GameObject::Find("AngerBarPointer");
    auto* begin = Engine::GameObject::Find("AngerBarBeginning");
    auto* end = Engine::GameObject::Find("AngerBarEnding");
    ASSERT_TRUE(happy && angry && pointer && begin && end);
    const auto window = w.station->GasPrice().GetPriceWindow();
    for (float price : {window.Min, 5.1f, window.Max}) {
        w.station->SetGasPrice(price);
        w.Frames(2);
        const float anger = w.station->GetAngerPercent01();
        const AngerFaces faces = AngerFacesFor(anger);
        EXPECT_NEAR(happy->transform().localScale().x, 1 + 0.2f * faces.Happy, 1e-4f) << price;
        EXPECT_NEAR(angry->transform().localScale().x, 1 + 0.2f * faces.Angry, 1e-4f) << price;
        const float bx = begin->transform().position().x, ex = end->transform().position().x;
        EXPECT_NEAR(pointer->transform().position().x, bx + std::clamp(anger, 0.0f, 1.0f) * (ex - bx), 0.5f) << price;
        const float happyParam = happy->GetComponent<Engine::Animator>()->GetFloat("AngerNormalized");
        const float angryParam = angry->GetComponent<Engine::Animator>()->GetFloat("AngerNormalized");
        EXPECT_FLOAT_EQ(happyParam, std::min(faces.Happy, 0.98f));
        EXPECT_FLOAT_EQ(angryParam, std::min(faces.Angry, 0.98f));
    }
    // At the bottom of the window drivers are calm; at the top, as angry as can be.
    w.station->SetGasPrice(window.Min);
    w.Frames(2);
    EXPECT_FLOAT_EQ(happy->GetComponent<Engine::Animator>()->GetFloat("AngerNormalized"), 0.98f);
    w.station->SetGasPrice(window.Max);
    w.Frames(2);
    EXPECT_FLOAT_EQ(angry->GetComponent<Engine::Animator>()->GetFloat("AngerNormalized"), 0.98f);
}

TEST(GasPriceUI, TheAutomaticPriceComesFromARewardedAdAndHidesTheButtonsWhileItRuns) {
    PanelWorld w;
    ASSERT_TRUE(w.panel->IsShowing());
    auto* ad = w.Find<RewardedButtonUI>("AutoPriceButton");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->IsClickable());

    // A skipped ad changes nothing but gives the button back.
    w.Ads().SetAnswer(SDKAdsResponseType::Skipped);
    w.Tap("AutoPriceButton");
    EXPECT_FALSE(ad->IsClickable()) << "out of use while the ad runs";
    w.Seconds(1.2f);
    EXPECT_FALSE(w.station->IsGasPriceAutoAdjustEnabled());
    EXPECT_TRUE(ad->IsClickable());
    EXPECT_TRUE(w.Shown("IncreaseButton"));

    w.Ads().SetAnswer(SDKAdsResponseType::Success);
    w.Tap("AutoPriceButton");
    w.Seconds(1.2f);
    ASSERT_TRUE(w.station->IsGasPriceAutoAdjustEnabled());
    const std::string expected = std::string(GasPriceUI::kAutoAdjustPlacementPrefix) + w.zone->AreaNameWithId();
    EXPECT_EQ(w.Ads().RequestedPlacements().back(), expected);
    EXPECT_NE(w.zone->AreaNameWithId(), "");
    EXPECT_FALSE(w.Shown("IncreaseButton"));
    EXPECT_FALSE(w.Shown("DecreaseButton"));
    EXPECT_TRUE(w.Shown("AutoPriceOn"));
    EXPECT_FALSE(ad->IsClickable());
    EXPECT_EQ(w.Find<Engine::Text>("AutoPriceTimeLeft")->text,
              MinutesSecondsText(w.station->GasPriceAutoAdjustTimeLeft()));

    // Reopened, the panel still hides them.
    w.Tap("CloseButton");
    w.Leave();
    w.Open();
    ASSERT_TRUE(w.panel->IsShowing());
    EXPECT_FALSE(w.Shown("IncreaseButton"));
    EXPECT_TRUE(w.Shown("AutoPriceOn"));

    // When it ends the buttons come back on their own.
    w.station->ActivateAutoAdjustGasPrice(false);
    w.Frames(1);
    EXPECT_TRUE(w.Shown("IncreaseButton"));
    EXPECT_FALSE(w.Shown("AutoPriceOn"));
    EXPECT_TRUE(ad->IsClickable());
}

TEST(GasPriceUI, WithoutAnAdsServiceTheButtonIsGivenBackAtOnce) {
    PanelWorld w;
    IAdsService* service = AdsService::Current();
    AdsService::Uninstall(service);
    w.panel->OnRewardedAutoAdjustPriceButtonClicked();
    EXPECT_FALSE(w.station->IsGasPriceAutoAdjustEnabled());
    EXPECT_TRUE(w.Shown("IncreaseButton"));
    EXPECT_FALSE(w.Find<RewardedButtonUI>("AutoPriceButton")->IsClickable()) << "no service: no ad can be shown";
    AdsService::Install(service);
}

}  // namespace
