#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/core/characters/station_world.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_pumping_obj.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_zone.h"

namespace {

using namespace StationTesting;

// Standing places of the site: in the rack's zone, by pump 1's tank, and away from both.
constexpr glm::vec3 kRack{7.7f, 0, 0.8f};
constexpr glm::vec3 kPump1Tank{0.3f, 0, 9.3f};
constexpr glm::vec3 kAway{2.8f, 0, -2.6f};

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

// Flow objects out of their pool now (on any hose).
int FlowObjectsOut() {
    int n = 0;
    for (GasPumpingObj* o : Engine::FindObjectsOfType<GasPumpingObj>())
        if (o->gameObject().activeInHierarchy()) ++n;
    return n;
}

TEST(GasTankHose, FuelVisiblyFlowsAlongAPumpingHoseAndItsFlowGoesBackToThePoolWhenItDrops) {
    HoseWorld w;
    w.pump1->SetCurrentGasAmount(40);  // 60 of room: 2.4 s of pumping
    w.Stand(kRack);
    w.Stand(kPump1Tank, 0.05f);
    ASSERT_EQ(w.rack->ActiveHoses().size(), 1u);
    w.Stand(kAway, 0.9f);
    EXPECT_EQ(FlowObjectsOut(), 0);  // plugged in, not pumping yet
    w.Seconds(0.2f);
    ASSERT_EQ(w.Hose(0).Status, GasTankHoseStatus::Pumping);
    ASSERT_EQ(w.Hose(0).GasPumpingObjs().size(), 1u);  // the first sets off at once
    EXPECT_EQ(FlowObjectsOut(), 1);
    GasPumpingObj* blob = w.Hose(0).GasPumpingObjs()[0].Get();
    EXPECT_EQ(blob->Hose(), &w.Hose(0));
    // It runs along the rope at the hose's flow speed and sits on the rope's line.
    const float before = blob->DistanceOnGasHose();
    w.Frames(6);
    EXPECT_NEAR(blob->DistanceOnGasHose() - before, w.Hose(0).GasPumpingSpeed() * 6 * StationWorld::kFrame, 1e-3f);
    const auto& points = w.Hose(0).Hose()->GasHose()->Points();
    float nearest = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1], ab = points[i] - a;
        const float t = glm::clamp(glm::dot(blob->transform().position() - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(a + ab * t, blob->transform().position()));
    }
    EXPECT_LT(nearest, 0.1f);
    // One a second while the fuel flows; each goes back at the far end.
    int most = 0;
    for (int frame = 0; frame < 60 * 3 && w.rack->ActiveHoses().size() == 1; ++frame) {
        w.Frames(1);
        most = std::max(most, FlowObjectsOut());
        for (const auto& o : w.Hose(0).GasPumpingObjs())
            EXPECT_LT(o->DistanceOnGasHose(), std::max(w.Hose(0).Hose()->GasHoseLength() - 1, 0.01f) + 0.1f);
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 3);
    // The tank is full: the hose drops and its flow shrinks away and is given back.
    ASSERT_TRUE(w.rack->ActiveHoses().empty());
    w.Seconds(0.7f);
    EXPECT_TRUE(w.Hose(0).GasPumpingObjs().empty());
    EXPECT_EQ(FlowObjectsOut(), 0);
    w.Seconds(3);
    EXPECT_EQ(FlowObjectsOut(), 0);  // a resting hose sends nothing
}

}  // namespace
