#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/bot/station_bot.h"
#include "game/core/characters/station_world.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationTesting;
using PebblewickGames::Game::Bot::StationBot;

struct GroundMoneyLog : Utils::EventListener<PickableItemEvent> {
    double gold = 0;
    GroundMoneyLog() { Utils::EventManager::AddListener<PickableItemEvent>(this); }
    ~GroundMoneyLog() override { Utils::EventManager::RemoveListener<PickableItemEvent>(this); }
    void OnPWEvent(PickableItemEvent e) override {
        if (e.Source == "money_ground" && e.PickedItem.Type == ItemType::Gold) gold += e.PickedItem.Quantity;
    }
};

// The scripted player plays the site's route through the real joystick input, headless.
TEST(StationBotScenario, WalksTheRouteCarriesStacksAndActivatesTheZoneOnce) {
    StationWorld w;
    GroundMoneyLog money;
    StationBot bot(w.rt, 2);
    auto* carWash = w.Find<UnlockedZone>("NewZone_CarWash");
    ASSERT_NE(carWash, nullptr);
    EXPECT_FALSE(carWash->Unlocked);
    int frames = 0;
    while (!bot.Done() && frames < 60 * 120) {
        bot.BeforeFrame();
        w.Frames(1);
        ++frames;
    }
    // The last notes picked up still fly to the money counter, which credits them on arrival.
    w.Seconds(1.5f);
    const auto& out = bot.Outcome();
    EXPECT_TRUE(out.finished) << out.failure;
    const std::vector<std::string> route{"StackSupply", "StackDrop", "ZoneActivator_CarWash", "MoneyZone_Pumps"};
    EXPECT_EQ(out.reached, route);
    const glm::vec3 goal = Engine::GameObject::Find("MoneyZone_Pumps")->transform().position();
    EXPECT_LT(glm::length(glm::vec2(out.finalPosition.x - goal.x, out.finalPosition.z - goal.z)), 0.6f);
    EXPECT_EQ(out.activations, 1);
    EXPECT_EQ(out.maxCarried, 2);
    EXPECT_EQ(out.delivered, 2);
    EXPECT_EQ(out.carriedAtEnd, 0);
    // The activator's scene wiring unlocked the car wash and showed it.
    EXPECT_TRUE(carWash->Unlocked);
    EXPECT_TRUE(Engine::GameObject::Find("CarWashBuilt") != nullptr);
    EXPECT_LT(out.seconds, 60);
    // The three notes lying on the money patch were collected on the way: 10 each.
    EXPECT_EQ(money.gold, 30);
}

}  // namespace
