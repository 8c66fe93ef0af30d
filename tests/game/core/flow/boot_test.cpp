// The game boots through the splash scene into the saved level, and zone changes load other sites.
#include <gtest/gtest.h>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "flow_world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/flow/change_zone.h"
#include "game/core/flow/game_manager.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/haptic_manager.h"
#include "engine/services/haptics.h"
#include "library/utils/control_events.h"
#include "support/log_capture.h"

namespace {

using namespace FlowTesting;

TEST(Boot, SplashLoadsTheFirstLevelAfterAtLeastTheMinimumTimeThenTheFirstTapStartsIt) {
    GameWorld world;
    Testing::LogCapture logs;
    EventRecorder events;
    ASSERT_TRUE(world.rt.scenes().LoadScene("splash"));
    ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
    EXPECT_GE(world.rt.time().time, 1.0);  // the splash stays up at least MinLoadingTimeToStartGame
    EXPECT_LT(world.rt.time().time, 1.5);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, "Loading Level: gas_station_1")) << logs.Dump();
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0) << logs.Dump();

    world.Frame();  // the level manager's first active frame
    EXPECT_EQ(events.log, std::vector<std::string>{"Level.Opened"});
    EXPECT_FALSE(LevelManager::Instance()->IsLevelActive());
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_TRUE(ProgressManager::InstanceExists());  // kept across the load
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);  // the splash scene's settings
    EXPECT_EQ(Engine::TweenManager::Current().capacityTweens(), GameManager::kTweenCapacity);
    EXPECT_EQ(Engine::TweenManager::Current().capacitySequences(), GameManager::kSequenceCapacity);
    // Haptics start with the other persistent managers and keep their scene presets.
    ASSERT_TRUE(HapticManager::InstanceExists());
    EXPECT_EQ(HapticManager::Instance()->OnActivateZoneEnded.Type, Engine::HapticType::Success);
    const long long played = Engine::Haptics::Current().playedCount();
    HapticManager::Instance()->HapticOnActivateZoneEnded();
    EXPECT_EQ(Engine::Haptics::Current().playedCount(), played + 1);

    LibUtils::EventManager::TriggerEvent(PebblewickGames::Library::Control::TouchFirstTapEvent{});
    LibUtils::EventManager::TriggerEvent(PebblewickGames::Library::Control::TouchFirstTapEvent{});
    EXPECT_EQ(events.log, (std::vector<std::string>{"Level.Opened", "Level.Started"}));  // once only
    EXPECT_TRUE(LevelManager::Instance()->IsLevelActive());
}

// The splash's managers live on and each site's own copy of them goes as the site comes in: the
// ads stand-in must still answer, on the first site and on the next.
TEST(Boot, RewardedAdsAreAnsweredOnEverySiteLoadedAfterTheSplash) {
    GameWorld world;
    world.rt.scenes().LoadScene("splash");
    ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
    for (const char* site : {"gas_station_1", "gas_station_2"}) {
        SCOPED_TRACE(site);
        if (world.SceneName() != site) {
            ASSERT_TRUE(world.rt.scenes().LoadScene(site));
            ASSERT_TRUE(world.RunUntilScene(site));
        }
        world.Frame();  // the removed copies are gone by now
        IAdsService* ads = AdsService::Current();
        ASSERT_NE(ads, nullptr);
        EXPECT_NE(dynamic_cast<StandInAdsService*>(ads), nullptr);
        EXPECT_TRUE(ads->IsRewardedAdReady());
        SDKAdsResponseType answer = SDKAdsResponseType::None;
        AdsService::RequestRewardedAd("rw_boot_check", [&](SDKAdsResponseType r) { answer = r; });
        for (int i = 0; i < 120 && answer == SDKAdsResponseType::None; ++i) world.Frame();
        EXPECT_EQ(answer, SDKAdsResponseType::Success);
    }
}

TEST(Boot, ASavedLevelTheBuildLacksFallsBackToTheFirstLevel) {
    GameWorld world;
    Testing::LogCapture logs;
    world.rt.scenes().LoadScene("splash");
    // The splash reads the saved name when it first runs: make the save name a site that is gone.
    ProgressManager::Instance()->playerData().LevelName = "gas_station_99";
    ProgressManager::Instance()->playerData().LevelIndex = 7;
    ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "Level from progress not exits!. Loading first scene..."));
    EXPECT_EQ(ProgressManager::Instance()->playerData().LevelName, "gas_station_1");
    EXPECT_EQ(ProgressManager::Instance()->GetCurrentLevelIndex(), 1);
}

TEST(Boot, ZoneChangeCompletesStoresWaitsUnloadsAndLoadsTheOtherSite) {
    GameWorld world;
    world.rt.scenes().LoadScene("splash");
    ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
    world.Frame();
    LevelManager::Instance()->StartLevel();
    LevelManager::Instance()->PickItem(ItemType::Gold, 6, "item_picker");
    EventRecorder events;
    Testing::LogCapture logs;

    auto* zone = Engine::GameObject::Create("ZoneDoor")->AddComponent<ChangeZone>();
    // Set the tunables the way a scene file does.
    const nlohmann::ordered_json values{{"_levelProgressId", 2}, {"_delay", 0.5}};
    Engine::JsonFieldReader fields(values, nullptr, nullptr);
    zone->Fields(fields);
    const double askedAt = world.rt.time().time;
    zone->LoadZone();
    EXPECT_EQ(events.log, std::vector<std::string>{"Level.Completed"});
    ASSERT_TRUE(events.lastTally);
    EXPECT_DOUBLE_EQ(events.lastTally->at(ItemType::Gold), 6);
    // A zone change reports the tally without emptying it (only a result screen does that).
    EXPECT_DOUBLE_EQ(LevelManager::Instance()->GetPickedItemCountThisLevel(ItemType::Gold), 6);
    EXPECT_EQ(ProgressManager::Instance()->playerData().LevelName, "gas_station_2");
    EXPECT_EQ(ProgressManager::Instance()->GetCurrentLevelIndex(), 2);
    zone->LoadZone();  // a second change while the first loads is dropped whole
    EXPECT_EQ(events.log, std::vector<std::string>{"Level.Completed"});

    ASSERT_TRUE(world.RunUntilScene("gas_station_2"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, "Loading Level: gas_station_2")) << logs.Dump();
    ASSERT_EQ(events.log.size(), 2u);
    EXPECT_EQ(events.log[1], "Scene.Unloaded");
    EXPECT_GE(events.times[1] - askedAt, 0.5 + 1.0 / 60 - 1e-6);  // one frame, then the delay
    world.Frame();
    EXPECT_EQ(events.log.back(), "Level.Opened");
    EXPECT_EQ(LevelManager::LevelIndex, 2);
}

TEST(Boot, AnUnknownZoneIdIsAnErrorAndChangesNothing) {
    GameWorld world;
    world.rt.scenes().LoadScene("splash");
    ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
    world.Frame();
    Testing::LogCapture logs;
    EventRecorder events;
    LevelManager::Instance()->LoadLevelFromProgressLevelId(42, 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Level not exits in Progress with id: 42"));
    EXPECT_TRUE(events.log.empty());
    EXPECT_FALSE(LevelLoadManager::Instance()->IsLoading());
}

}  // namespace
