// The game as a player feels it, headless on the real site: the sounds and pops of each action,
// the pause when the window loses focus, the menu, the settings and their keeping across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/services/haptics.h"
#include "game/bot/station_bot.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/game_pause.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/bounce.h"
#include "game/core/ui/feel_world.h"
#include "game/core/ui/floating_texts.h"
#include "game/core/ui/settings_toggle.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "support/temp_dir.h"

namespace {

using namespace FeelTesting;
using Engine::SoundKind;
using PebblewickGames::Game::Bot::StationBot;
namespace Utils = PebblewickGames::Library::Utils;

struct PauseLog : Utils::EventListener<SdkPauseEvent> {
    std::vector<bool> events;
    PauseLog() { Utils::EventManager::AddListener<SdkPauseEvent>(this); }
    ~PauseLog() override { Utils::EventManager::RemoveListener<SdkPauseEvent>(this); }
    void OnPWEvent(SdkPauseEvent e) override { events.push_back(e.IsPaused); }
};

void PlayRoute(FeelWorld& w) {
    StationBot bot(w.rt, 2);
    for (int frames = 0; !bot.Done() && frames < 60 * 120; ++frames) {
        bot.BeforeFrame();
        w.Frames(1);
    }
    ASSERT_TRUE(bot.Outcome().finished) << bot.Outcome().failure;
}

std::vector<float> PitchesOf(const Engine::Audio& audio, std::string_view name) {
    std::vector<float> out;
    for (const auto& h : audio.heard())
        if (h.kind == SoundKind::Effect && h.name == name) out.push_back(h.pitch);
    return out;
}

TEST(Feel, EachActionOfTheRouteSoundsAndShows) {
    Testing::TempDir saves;
    FeelWorld w(saves.path());
    EXPECT_EQ(w.audio().music(), "music_station");  // the level's track runs
    EXPECT_EQ(w.audio().HeardCount("music_station", SoundKind::Music), 1);
    const long long hapticsBefore = Engine::Haptics::Current().playedCount();
    PlayRoute(w);

    // Two boxes up onto the back, two down onto the mat, which squashed under each.
    EXPECT_EQ(w.audio().HeardCount("box_pick"), 2);
    EXPECT_EQ(w.audio().HeardCount("box_put"), 2);
    auto* mat = Engine::GameObject::Find("StackDrop")->GetComponent<Bounce>();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->popCount(), 2);
    // The activator chimed once when its ring was full.
    EXPECT_EQ(w.audio().HeardCount("zone_activated"), 1);
    // Three notes: the two lying close together climb a semitone, the last one (after a walk)
    // starts low again; each showed its "+10".
    const auto pitches = PitchesOf(w.audio(), "money_pick");
    EXPECT_EQ(pitches, (std::vector<float>{1, std::pow(2.0f, 1 / 12.0f), 1}));
    EXPECT_EQ(FloatingTexts::Instance()->LastText(), "+10");
    // Haptics came with the same moments.
    EXPECT_GE(Engine::Haptics::Current().playedCount() - hapticsBefore, 2 + 2 + 3 + 1);
    // The floating amounts are gone a second later.
    w.Frames(70);
    EXPECT_EQ(FloatingTexts::Instance()->ActiveCount(), 0);
}

TEST(Feel, APauseBetweenPickupsStartsTheClimbAgain) {
    Testing::TempDir saves;
    FeelWorld w(saves.path());
    auto& feedback = *ActionFeedback::Instance();
    feedback.MoneyPicked({0, 0, 0}, 10);
    w.Frames(10);
    feedback.MoneyPicked({0, 0, 0}, 10);
    w.Frames(60);  // a second: the run is over
    feedback.MoneyPicked({0, 0, 0}, 2.5);
    EXPECT_EQ(PitchesOf(w.audio(), "money_pick"), (std::vector<float>{1, std::pow(2.0f, 1 / 12.0f), 1}));
    EXPECT_EQ(FloatingTexts::Instance()->LastText(), "+2.5");
}

TEST(Feel, LosingFocusStopsGameTimeUntilATap) {
    Testing::TempDir saves;
    FeelWorld w(saves.path());
    PauseLog log;
    w.rt.SendApplicationPause(true);  // the window lost focus
    EXPECT_TRUE(w.Shown("PauseScreen"));
    EXPECT_FALSE(w.Shown("GearButton"));
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(log.events, std::vector<bool>{true});
    const float frozen = Engine::Time::time();
    w.Frames(120);
    EXPECT_EQ(Engine::Time::time(), frozen);
    w.rt.SendApplicationPause(false);  // focus back: still paused, waiting for the player
    w.Frames(10);
    EXPECT_EQ(Engine::Time::timeScale(), 0);

    ASSERT_TRUE(w.Tap("PauseScreen"));
    EXPECT_FALSE(w.Shown("PauseScreen"));
    EXPECT_TRUE(w.Shown("GearButton"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(log.events, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.audio().HeardCount("ui_tap"), 1);
    w.Frames(30);
    EXPECT_NEAR(Engine::Time::time() - frozen, 31 * FeelWorld::kFrame, 0.02f);
}

TEST(Feel, EscapeAndTheGearOpenTheMenuAndBackStepsOut) {
    Testing::TempDir saves;
    FeelWorld w(saves.path());
    auto back = [&] {
        Engine::InputSystem::Current().BackButton();
        w.Frames(2);
    };
    back();
    EXPECT_EQ(w.menu().CurrentScreen(), PauseMenu::Screen::Menu);
    EXPECT_TRUE(w.Shown("MenuPanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    ASSERT_TRUE(w.Tap("SettingsButton"));
    EXPECT_TRUE(w.Shown("SettingsPanel"));
    EXPECT_FALSE(w.Shown("MenuPanel"));
    back();  // settings -> menu
    EXPECT_TRUE(w.Shown("MenuPanel"));
    back();  // menu -> playing
    EXPECT_EQ(w.menu().CurrentScreen(), PauseMenu::Screen::None);
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    ASSERT_TRUE(w.Tap("GearButton"));
    EXPECT_TRUE(w.Shown("MenuPanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    ASSERT_TRUE(w.Tap("ResumeButton"));
    EXPECT_FALSE(w.Shown("MenuPanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // An ad pausing at the same time as the menu keeps the game paused until it is over too.
    ASSERT_TRUE(w.Tap("GearButton"));
    GamePause::Current().Pause(PauseReason::Ad);
    ASSERT_TRUE(w.Tap("ResumeButton"));
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    GamePause::Current().UnPause(PauseReason::Ad);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST(Feel, QuitFromTheMenuSavesFirst) {
    Testing::TempDir saves;
    FeelWorld w(saves.path());
    auto& progress = *ProgressManager::Instance();
    ASSERT_TRUE(w.Tap("GearButton"));
    LevelManager::Instance()->PickItem(ItemType::Gold, 123, "test");
    const double money = progress.GetItemQuantity(ItemType::Gold);
    w.Frames(60);  // the game is paused: the queued save waits for game time
    ASSERT_TRUE(progress.IsSaveQueued());
    ASSERT_TRUE(w.Tap("QuitButton"));
    EXPECT_TRUE(w.rt.quitRequested());
    EXPECT_FALSE(progress.IsSaveQueued());
    const auto stored = ProgressManager::ReadStoredPlayerData();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Items.at(0).Quantity, money);
}

TEST(Feel, SettingsApplyAtOnceAndSurviveARestart) {
    Testing::TempDir saves;
    {
        FeelWorld w(saves.path());
        ASSERT_TRUE(w.Tap("GearButton"));
        ASSERT_TRUE(w.Tap("SettingsButton"));
        std::vector<SettingsToggle*> toggles;
        for (const char* name : {"SoundToggle", "MusicToggle", "HapticsToggle"})
            toggles.push_back(Engine::GameObject::Find(name)->GetComponent<SettingsToggle>());
        for (SettingsToggle* t : toggles) EXPECT_TRUE(t->IsOn());
        ASSERT_TRUE(w.Tap("MusicToggle"));
        EXPECT_FALSE(w.audio().musicEnabled());
        EXPECT_EQ(w.audio().HeardCount("music_station", SoundKind::MusicStop), 1);
        ASSERT_TRUE(w.Tap("HapticsToggle"));
        EXPECT_FALSE(HapticManager::Instance()->IsEnabled);
        const long long haptics = Engine::Haptics::Current().playedCount();
        HapticManager::Instance()->HapticOnMoneyPicked();
        EXPECT_EQ(Engine::Haptics::Current().playedCount(), haptics);
        ASSERT_TRUE(w.Tap("SoundToggle"));  // this tap still sounds; the next does not
        EXPECT_FALSE(w.audio().effectsEnabled());
        for (SettingsToggle* t : toggles) EXPECT_FALSE(t->IsOn());
        const int taps = w.audio().HeardCount("ui_tap");
        ASSERT_TRUE(w.Tap("BackButton"));
        EXPECT_EQ(w.audio().HeardCount("ui_tap"), taps);
        w.rt.SendApplicationQuit();
    }
    FeelWorld again(saves.path());
    EXPECT_FALSE(again.audio().effectsEnabled());
    EXPECT_FALSE(again.audio().musicEnabled());
    EXPECT_EQ(again.audio().HeardCount("music_station", SoundKind::Music), 0);
    EXPECT_FALSE(HapticManager::Instance()->IsEnabled);
    ASSERT_TRUE(again.Tap("GearButton"));
    ASSERT_TRUE(again.Tap("SettingsButton"));
    EXPECT_FALSE(Engine::GameObject::Find("SoundToggle")->GetComponent<SettingsToggle>()->IsOn());
    // And back on, heard again straight away.
    ASSERT_TRUE(again.Tap("SoundToggle"));
    ASSERT_TRUE(again.Tap("BackButton"));
    EXPECT_EQ(again.audio().HeardCount("ui_tap"), 1);
}

// The fuel of the site's station tanks and pump tanks, by kind and saved record.
std::map<std::string, float> TankLevels() {
    std::map<std::string, float> levels;
    auto add = [&](const char* kind, GasTank* tank) {
        if (tank && tank->ProgressId() >= 0)
            levels[std::string(kind) + "#" + std::to_string(tank->ProgressId())] = tank->CurrentGasAmount();
    };
    for (GasTankZone* zone : Engine::FindObjectsOfType<GasTankZone>(true)) add("station tank", zone->Tank());
    for (GasZone* zone : Engine::FindObjectsOfType<GasZone>(true)) add("pump tank", zone->GasTank());
    return levels;
}

TEST(SiteRoundTrip, WhatThePlayerBuiltIsThereAfterARestart) {
    Testing::TempDir saves;
    double money = 0;
    std::map<std::string, float> tanks;
    {
        FeelWorld w(saves.path());
        PlayRoute(w);
        auto* carWash = Engine::GameObject::Find("NewZone_CarWash")->GetComponent<UnlockedZone>();
        ASSERT_TRUE(carWash->Unlocked);
        money = ProgressManager::Instance()->GetItemQuantity(ItemType::Gold);
        // Fuel drawn from a station tank and a pump tank, as a hose and a fill draw it.
        for (GasTank* tank : {Engine::FindObjectsOfType<GasTankZone>().at(0)->Tank(),
                              Engine::FindObjectsOfType<GasZone>().at(0)->GasTank()}) {
            float requested = tank->CurrentGasAmount() * 0.375f;
            bool spent = false;
            ASSERT_TRUE(tank->SpendGasFromTank(requested, spent));
        }
        w.Frames(10);
        tanks = TankLevels();
        w.rt.SendApplicationQuit();  // the player closes the game
    }
    {
        FeelWorld w(saves.path());
        auto* carWash = Engine::GameObject::Find("NewZone_CarWash")->GetComponent<UnlockedZone>();
        EXPECT_TRUE(carWash->Unlocked);
        EXPECT_TRUE(w.Shown("CarWashBuilt"));
        EXPECT_EQ(ProgressManager::Instance()->GetItemQuantity(ItemType::Gold), money);
        const PlayerBuyable* record = ProgressManager::Instance()->GetBuyable(501);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->IsBought);
        // The station's and the pumps' fuel as it was left.
        const std::map<std::string, float> restored = TankLevels();
        ASSERT_EQ(restored.size(), tanks.size());
        for (const auto& [tank, level] : tanks) {
            ASSERT_TRUE(restored.contains(tank)) << tank;
            EXPECT_FLOAT_EQ(restored.at(tank), level) << tank;
        }
    }
    // The zone still locked on a new game, and its tanks at their start levels, for comparison.
    Testing::TempDir fresh;
    FeelWorld newGame(fresh.path());
    EXPECT_FALSE(Engine::GameObject::Find("NewZone_CarWash")->GetComponent<UnlockedZone>()->Unlocked);
    const std::map<std::string, float> startLevels = TankLevels();
    int played = 0;
    for (const auto& [tank, level] : tanks) played += startLevels.contains(tank) && startLevels.at(tank) != level;
    EXPECT_GT(played, 0) << "the route moved fuel, so the restored levels are the played ones";
    auto hasKind = [&](const std::string& kind) {
        return std::any_of(tanks.begin(), tanks.end(), [&](const auto& t) { return t.first.starts_with(kind); });
    };
    EXPECT_TRUE(hasKind("station tank"));
    EXPECT_TRUE(hasKind("pump tank"));
}

}  // namespace
