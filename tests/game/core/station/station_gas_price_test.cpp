// The fuel price in the running game: the real site headless, its station manager stepping the
// price every active frame, the snapshot on the bus and in the save, a second session resuming it.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/price_graph.h"
#include "library/utils/poolable_object.h"
#include "game/core/station/station_manager.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "support/game_runtime.h"
#include "support/log_capture.h"
#include "support/remote_settings_text.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace LibUtils = PebblewickGames::Library::Utils;

constexpr float kFrame = 1.0f / 60.0f;

template <class T>
struct Recorder : LibUtils::EventListener<T> {
    Recorder() { LibUtils::EventManager::AddListener<T>(this); }
    ~Recorder() override { LibUtils::EventManager::RemoveListener<T>(this); }
    void OnPWEvent(T e) override { got.push_back(e); }
    std::vector<T> got;
};

// One run of the game on a save folder: splash, the saved site, the level started.
struct Session : Testing::GameRuntime {
    explicit Session(const Testing::TempDir& saves, const std::string& remote = "{}")
        : GameRuntime(Testing::SavesIn{saves.path()}) {
        Testing::UseRemoteSettings(remote);
        rt.scenes().LoadScene("splash");
    }
    ~Session() { rt.SendApplicationQuit(); }
    bool InSite() { return rt.activeScene() && rt.activeScene()->name() == "gas_station_1"; }
    // Until the site is the active scene; false after a while.
    bool ReachSite() {
        for (int i = 0; i < 600 && !InSite(); ++i) rt.Step(kFrame);
        return InSite();
    }
    void StartLevel() {
        LevelManager::Instance()->StartLevel();
        rt.Step(kFrame);
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) rt.Step(kFrame);
    }
    StationManager& Station() { return *StationManager::Instance(); }
    ProgressManager& Progress() { return *ProgressManager::Instance(); }
};

// Saves a station record before the site loads (while the splash still runs).
void StoreStationData(Session& s, const StationSnapshot& record) {
    s.rt.Step(kFrame);
    ASSERT_FALSE(s.InSite());
    s.Progress().SetStationData(record);
}

// A new player's prices, saved `seconds` into the first cycle (the site's curve steps from 5 to 5.5
// at 60 s).
StationSnapshot FirstCycleRecordAt(float seconds) {
    StationSnapshot record;
    record.InflationTime = seconds;
    record.NewPrice = 5.1f;
    record.OldPrice = 5.1f;
    record.StationTime = seconds;
    return record;
}

TEST(StationGasPrice, ARunningLevelInflatesAndPublishesEveryFrame) {
    Testing::TempDir saves{"forecourt-price"};
    Session s(saves);
    ASSERT_TRUE(s.ReachSite());
    // Before the level starts the price stands still at a new player's values.
    s.Seconds(1);
    EXPECT_EQ(s.Station().GasPrice().InflationTime, 0);
    EXPECT_EQ(s.Station().NewBaseGasPrice(), 5);
    EXPECT_FLOAT_EQ(s.Station().NewGasPrice(), 5.1f);

    Recorder<StationGasPriceEvent> snapshots;
    Recorder<StationInflationStarted> started;
    s.StartLevel();
    EXPECT_TRUE(s.Station().InflationEnabled);
    EXPECT_EQ(started.got.size(), 1u);
    snapshots.got.clear();
    s.Seconds(10);
    ASSERT_GE(snapshots.got.size(), 600u);  // one a frame at least
    const StationGasPriceEvent& last = snapshots.got.back();
    EXPECT_NEAR(last.InflationTime, 10 + kFrame, 0.05);
    EXPECT_EQ(last.InflationCycleIndex, 0);
    EXPECT_EQ(last.NewBasePrice, 5);  // the site's curve holds each step for a minute
    EXPECT_EQ(last.NewBasePrice, s.Station().NewBaseGasPrice());
    EXPECT_EQ(last.NewPrice, s.Station().NewGasPrice());
    // The save holds the same record, less the base prices.
    const PlayerStationData* saved = s.Progress().GetStationData();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->InflationTime, last.InflationTime);
    EXPECT_EQ(saved->NewPrice, last.NewPrice);
    EXPECT_EQ(saved->StationTime, last.StationTime);
}

TEST(StationGasPrice, ASecondSessionResumesTheSavedPriceAndCycle) {
    Testing::TempDir saves{"forecourt-price"};
    StationGasPriceEvent last;
    {
        Session s(saves);
        StationSnapshot record;
        record.InflationCycleIndex = 1;
        record.InflationTime = 600;  // the last key of cycle 1
        record.NewPrice = 15.5f;
        record.OldPrice = 15.5f;
        record.StationTime = 1200;
        record.IsTruckCalledBefore = true;
        StoreStationData(s, record);
        ASSERT_TRUE(s.ReachSite());
        EXPECT_EQ(s.Station().GasPrice().InflationCycleIndex, 1);
        EXPECT_NEAR(s.Station().NewBaseGasPrice(), 15, 1e-3);
        EXPECT_TRUE(s.Station().IsTruckCalledBefore);
        Recorder<StationGasPriceEvent> snapshots;
        s.StartLevel();
        s.Seconds(3);  // across the start of cycle 2: the base jumps from 15 to 20
        ASSERT_FALSE(snapshots.got.empty());
        last = snapshots.got.back();
        EXPECT_EQ(last.InflationCycleIndex, 2);
        EXPECT_NEAR(last.NewBasePrice, 20, 1e-2);
        EXPECT_GE(last.NewPrice, 19);  // dragged up into the new window
        EXPECT_TRUE(last.IsTruckCalledBefore);
    }
    Session again(saves);
    ASSERT_TRUE(again.ReachSite());
    const GasPriceEconomy& price = again.Station().GasPrice();
    EXPECT_EQ(price.InflationCycleIndex, last.InflationCycleIndex);
    EXPECT_EQ(price.InflationTime, last.InflationTime);
    EXPECT_EQ(price.NewGasPrice, last.NewPrice);
    EXPECT_EQ(price.NewBaseGasPrice, last.NewBasePrice);
    EXPECT_EQ(price.CurrentStationTime, last.StationTime);
    EXPECT_EQ(price.TimeSinceLevelStarted, 0);  // a new scene
    EXPECT_TRUE(again.Station().IsTruckCalledBefore);
}

TEST(StationGasPrice, ADamagedSavedRecordIsTreatedAsAbsent) {
    Testing::TempDir saves{"forecourt-price"};
    Session s(saves);
    StationSnapshot record;
    record.InflationTime = std::numeric_limits<float>::quiet_NaN();
    record.NewPrice = 9;
    record.IsCeoTutorialShownBefore = true;
    StoreStationData(s, record);
    Testing::LogCapture log;
    ASSERT_TRUE(s.ReachSite());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "station data holds a time or price that is not a number")) << log.Dump();
    EXPECT_EQ(s.Station().NewBaseGasPrice(), 5);  // a new player's station
    EXPECT_FLOAT_EQ(s.Station().NewGasPrice(), 5.1f);
    EXPECT_FALSE(s.Station().IsCeoTutorialShownBefore);
    s.StartLevel();
    s.Seconds(1);
    const PlayerStationData* saved = s.Progress().GetStationData();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsFinite());
    EXPECT_GT(saved->InflationTime, 0.9f);
}

TEST(StationGasPrice, TheAutomaticPriceIsAnnouncedOnAndOff) {
    Testing::TempDir saves{"forecourt-price"};
    Session s(saves, R"({"GameSetting_GasPriceAutoAdjustTime": 1})");
    ASSERT_TRUE(s.ReachSite());
    s.StartLevel();
    Recorder<StationGasPriceAutoAdjustEvent> switches;
    Recorder<StationGasPriceEvent> snapshots;
    s.Station().AddGasPrice(1);  // the top of the window: angry drivers
    EXPECT_NEAR(s.Station().GetAngerPercent01(), 1, 1e-4);
    s.Station().OnAutoAdjustPriceStarted();
    s.Station().OnAutoAdjustPriceStarted();  // a second time: nothing
    ASSERT_EQ(switches.got.size(), 1u);
    EXPECT_TRUE(switches.got[0].IsAutoAdjust);
    ASSERT_FALSE(snapshots.got.empty());
    EXPECT_TRUE(snapshots.got.back().IsGasPriceAutoAdjustEnabled);
    EXPECT_LT(s.Station().GetAngerPercent01(), 1e-4);
    s.Seconds(0.5f);
    EXPECT_TRUE(s.Station().IsGasPriceAutoAdjustEnabled());
    EXPECT_NEAR(s.Station().GasPriceAutoAdjustTimeLeft(), 0.5f, 0.05f);
    s.Seconds(1);
    ASSERT_EQ(switches.got.size(), 2u);
    EXPECT_FALSE(switches.got[1].IsAutoAdjust);
    EXPECT_FALSE(s.Station().IsGasPriceAutoAdjustEnabled());
    EXPECT_FALSE(snapshots.got.back().IsGasPriceAutoAdjustEnabled);
    EXPECT_EQ(s.Station().GasPriceAutoAdjustTimeLeft(), 1);
}

TEST(StationGasPrice, TheFirstInflationWarningTakesTheOnboardingSlotOnlyWhenAScreenPlaysIt) {
    {
    Testing::TempDir saves{"forecourt-price"};
    Session s(saves);
    StoreStationData(s, FirstCycleRecordAt(55));
    ASSERT_TRUE(s.ReachSite());
    s.StartLevel();
    int shown = 0;
    s.Station().OnInflationWarningStarted().AddListener([&] { ++shown; });
    s.Seconds(2.1f);  // the first look ahead, at 2 s, sees no change yet ...
    EXPECT_EQ(shown, 0);
    s.Seconds(1.3f);
    EXPECT_EQ(shown, 0);
    s.Seconds(0.2f);  // ... then it looks every frame, and sees the step 1.5 s before it comes
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.Station().NewBaseGasPrice(), 5);
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), &s.Station());
    s.Station().StopInflationWarningTutorial();
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), nullptr);
    s.Seconds(5);
    EXPECT_EQ(s.Station().NewBaseGasPrice(), 5.5f);
    EXPECT_EQ(shown, 1);  // once per scene; the screen records it for the player
    }

    // Without a warning screen the slot is never taken (nothing would give it back).
    Testing::TempDir other{"forecourt-price"};
    Session bare(other);
    ASSERT_TRUE(bare.ReachSite());
    bare.StartLevel();
    bare.Seconds(3);
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), nullptr);
}

// The board over the canopy is a world-space canvas a hundredth of a unit to its pixel: a step of
// the base price is marked with a dot from the shared pool, which must come out dot-sized there,
// not at its own size in world units (a dot many metres wide once covered half the screen).
TEST(StationGasPrice, TheBoardMarksAPriceStepWithADotThatFitsOnIt) {
    Testing::TempDir saves{"forecourt-price"};
    Session s(saves);
    StoreStationData(s, FirstCycleRecordAt(58));
    ASSERT_TRUE(s.ReachSite());
    s.StartLevel();
    Engine::GameObject* board = Engine::GameObject::Find("PriceBoard");
    ASSERT_NE(board, nullptr);
    auto* graph = board->GetComponent<PriceGraph>();
    ASSERT_NE(graph, nullptr);
    s.Seconds(4);
    ASSERT_EQ(s.Station().NewBaseGasPrice(), 5.5f);
    ASSERT_TRUE(graph->IsActive());
    ASSERT_FALSE(graph->LineCircles().empty());

    auto* boardRect = board->GetComponent<Engine::RectTransform>();
    const float boardHeight = boardRect->sizeDelta().y * board->transform().lossyScale().y;
    for (const auto& dot : graph->LineCircles()) {
        ASSERT_TRUE(dot);
        auto* rect = dot->GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const float width = rect->sizeDelta().x * dot->transform().lossyScale().x;
        EXPECT_GT(width, boardHeight / 100);
        EXPECT_LT(width, boardHeight / 4) << "a dot " << width << " units wide on a board " << boardHeight << " high";
        // On the board's face, not hanging in front of it.
        const glm::vec3 local = board->transform().InverseTransformPoint(dot->transform().position());
        EXPECT_LT(std::abs(local.x), boardRect->sizeDelta().x);
        EXPECT_LT(std::abs(local.y), boardRect->sizeDelta().y);
    }
}

}  // namespace
