#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/core/characters/station_world.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_zone.h"

namespace {

using namespace StationTesting;

// Standing places of the site: in the rack's zone, by pump 1's tank, and away from both.
constexpr glm::vec3 kRack{7.7f, 0, 0.8f};
constexpr glm::vec3 kPump1Tank{0.3f, 0, 9.3f};
constexpr glm::vec3 kAway{4, 0, -2};

struct HoseWorld : StationWorld {
    GasTankHoseDistributer* rack = Find<GasTankHoseDistributer>("HoseRack");
    GasTank* station = Find<GasTank>("StationTank_Gas");
    GasTank* pump1 = Find<GasTank>("PumpTank_1");
    HoseWorld() {
        EXPECT_NE(rack, nullptr);
        EXPECT_NE(station, nullptr);
        EXPECT_NE(pump1, nullptr);
        Seconds(1.3f);  // the rack gives hoses a moment after its zone is unlocked
    }
    GasTankHoseController& Hose(int i) const { return *rack->HoseControllers()[i]; }
    CharacterAction Action() const { return player->Action().CurrentState(); }
    void Stand(glm::vec3 p, float seconds = 0.1f) {
        Teleport(p);
        Seconds(seconds);
    }
};

TEST(GasTankHose, ThePlayerCarriesARackHoseAsASaggingRopeThatFollows) {
    HoseWorld w;
    w.Stand(kRack);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    EXPECT_EQ(w.Hose(0).Status, GasTankHoseStatus::Holding);
    EXPECT_EQ(w.player->HoldingGasTankHoseIndex, 0);
    Engine::Transform* end = w.Hose(0).Hose()->GasHoseEnd();
    EXPECT_EQ(end->parent(), w.player->GasHoseAttachPoint());

    w.Stand(kAway, 1.0f);
    Engine::Rope* rope = w.Hose(0).Hose()->GasHose();
    ASSERT_TRUE(rope->isSimulated());
    const auto& points = rope->Points();
    ASSERT_GE(points.size(), 3u);
    EXPECT_NEAR(glm::distance(points.back(), w.player->GasHoseAttachPoint()->position()), 0, 0.05f);
    // Between its two ends the hose hangs below the straight line.
    const glm::vec3 mid = points[points.size() / 2];
    EXPECT_LT(mid.y, 0.5f * (points.front().y + points.back().y));
}

TEST(GasTankHose, UsableHosesAreTheUnlockedPumpsOfTheStationUpToTheRack) {
    HoseWorld w;
    auto* pump2 = w.Find<GasZone>("GasZone_Pump2");
    auto* pump3 = w.Find<GasZone>("GasZone_Pump3");
    EXPECT_EQ(w.rack->UsableHoseCount(), 2);  // two open pumps, two hoses
    pump3->Unlock(true);
    EXPECT_EQ(w.rack->UsableHoseCount(), 2);  // three pumps, still two hoses
    pump3->Lock();
    pump2->Lock();
    EXPECT_EQ(w.rack->UsableHoseCount(), 1);
    // With one usable hose the second one cannot be taken even though it hangs free.
    w.Hose(0).Status = GasTankHoseStatus::Attached;
    w.Stand(kRack);
    EXPECT_EQ(w.Action(), CharacterAction::None);
    EXPECT_EQ(w.Hose(1).Status, GasTankHoseStatus::Ready);
}

TEST(GasTankHose, WalkingBackIntoTheRackPutsTheHoseBackOnlyHalfASecondAfterLeaving) {
    HoseWorld w;
    w.Stand(kRack);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    w.Stand(kAway, 0.05f);
    w.Stand(kRack, 0.2f);  // back within half a second of leaving: nothing
    EXPECT_EQ(w.Action(), CharacterAction::HoldingHose);
    w.Stand(kAway, 0.6f);
    w.Stand(kRack, 0.1f);
    EXPECT_EQ(w.Action(), CharacterAction::None);
    EXPECT_FALSE(w.rack->IsHosesEnabled);
    // The hose springs home and the rack gives none for two seconds.
    w.Seconds(1.7f);
    EXPECT_EQ(w.Hose(0).Status, GasTankHoseStatus::Ready);
    EXPECT_EQ(w.Action(), CharacterAction::None);
    w.Seconds(0.4f);
    EXPECT_TRUE(w.rack->IsHosesEnabled);
    EXPECT_EQ(w.Action(), CharacterAction::HoldingHose);
}

TEST(GasTankHose, APluggedHoseMovesFuelFrameByFrameConservedUntilThePumpTankIsFull) {
    HoseWorld w;
    w.pump1->SetCurrentGasAmount(90);  // 10 units of room
    w.Stand(kRack);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    w.Stand(kPump1Tank, 0.05f);
    ASSERT_EQ(w.Action(), CharacterAction::None);
    ASSERT_EQ(w.rack->ActiveHoses().size(), 1u);
    EXPECT_EQ(w.Hose(0).Status, GasTankHoseStatus::Attached);
    EXPECT_EQ(w.Hose(0).Hose()->GasHoseEnd()->parent(), w.pump1->GasHoseAttachPoint());
    EXPECT_TRUE(StationManager::Instance()->IsGasHoseAttachedBefore);

    w.Stand(kAway, 0);
    const float total = w.station->CurrentGasAmount() + w.pump1->CurrentGasAmount();
    // 50 ms frames at 25 a second: 1.25 units a frame, once the hose has waited its second.
    std::vector<float> moved;
    for (int frame = 0; frame < 60 && w.rack->ActiveHoses().size() == 1; ++frame) {
        const float before = w.pump1->CurrentGasAmount();
        w.rt.Step(0.05f);
        moved.push_back(w.pump1->CurrentGasAmount() - before);
        EXPECT_NEAR(w.station->CurrentGasAmount() + w.pump1->CurrentGasAmount(), total, total * 1e-6f) << frame;
    }
    EXPECT_FLOAT_EQ(w.pump1->CurrentGasAmount(), 100);
    int pumping = 0;
    for (float m : moved)
        if (m > 0) {
            EXPECT_NEAR(m, 1.25f, 1e-4f);
            ++pumping;
        }
    EXPECT_EQ(pumping, 8);
    // The frame after the tank is full finds no room and drops the hose.
    EXPECT_EQ(moved.back(), 0);
    EXPECT_TRUE(w.rack->ActiveHoses().empty());
    EXPECT_EQ(w.Hose(0).Status, GasTankHoseStatus::Dropped);
    w.Seconds(0.6f + 1 + 2 + 0.1f);
    EXPECT_EQ(w.Hose(0).Status, GasTankHoseStatus::Ready);
}

TEST(GasTankHose, AnEmptyStationTankDropsTheHoseAndATankTakesOneHoseOfTheRack) {
    HoseWorld w;
    w.station->SetCurrentGasAmount(3);
    w.pump1->SetCurrentGasAmount(0);
    w.Stand(kRack);
    w.Stand(kPump1Tank, 0.05f);
    ASSERT_EQ(w.rack->ActiveHoses().size(), 1u);
    // A second hose is refused by a tank already fed from this rack.
    w.Stand(kRack);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    EXPECT_EQ(w.player->HoldingGasTankHoseIndex, 1);
    w.Stand(kPump1Tank, 0.1f);
    EXPECT_EQ(w.Action(), CharacterAction::HoldingHose);
    w.Stand(kAway, 2);
    EXPECT_FLOAT_EQ(w.station->CurrentGasAmount(), 0);
    EXPECT_FLOAT_EQ(w.pump1->CurrentGasAmount(), 3);
    EXPECT_TRUE(w.rack->ActiveHoses().empty());
}

}  // namespace
