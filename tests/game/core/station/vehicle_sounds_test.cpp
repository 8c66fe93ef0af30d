// Car sounds on the real site through the headless recorder: engines run while cars move and stop
// with them, only the nearest few hold a voice, and a car held by the car in front honks once after
// a long hold, never in chorus with another.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle_sounds.h"
#include "game/core/station/vehicle_spline_mover.h"

namespace {

using namespace StationSiteTesting;
using Engine::Audio;
using Engine::SoundKind;

constexpr float kFrame = 1.0f / 64;

TEST(VehicleSounds, EnginesRunWhileCarsMoveAndOnlyTheNearestHoldAVoice) {
    StationSite s;
    Audio& audio = Audio::Current();
    int movingSeen = 0, standingSeen = 0;
    std::map<CustomerInVehicle*, bool> movingBefore;  // a car just sent out is heard from its next frame
    for (int i = 0; i < 64 * 40; ++i) {
        s.Frames(1, kFrame);
        std::map<CustomerInVehicle*, bool> movingNow;
        for (CustomerInVehicle* car : StationSite::Cars()) {
            auto* sounds = car->GetComponent<VehicleSounds>();
            ASSERT_NE(sounds, nullptr);
            const bool moving = car->VehicleMover()->CurrentVehicleSpeed() > VehicleSounds::MovingSpeed;
            movingNow[car] = moving;
            if (!movingBefore.contains(car) || movingBefore[car] != moving) continue;
            EXPECT_EQ(sounds->IsEngineRunning(), moving);
            (moving ? movingSeen : standingSeen) += 1;
        }
        movingBefore = std::move(movingNow);
        EXPECT_LE(audio.voiceCount(), Audio::kLoopVoices);
    }
    EXPECT_GT(movingSeen, 0);
    EXPECT_GT(standingSeen, 0) << "cars stood at the pumps";
    EXPECT_GT(audio.HeardCount("car_engine", SoundKind::LoopStart), 0);
    EXPECT_GT(audio.HeardCount("car_engine", SoundKind::LoopStop), 0);
}

TEST(VehicleSounds, ACarHeldByTheCarInFrontHonksOnceAfterALongHoldAndNeverInChorus) {
    StationSite s;
    Audio& audio = Audio::Current();
    audio.ClearHeard();
    // Queues build behind the cars at the pumps; a hold at the pump itself is service, not traffic.
    float longestHold = 0;
    std::vector<double> horns;
    for (int i = 0; i < 64 * 120; ++i) {
        s.Frames(1, kFrame);
        for (CustomerInVehicle* car : StationSite::Cars()) {
            auto* sounds = car->GetComponent<VehicleSounds>();
            longestHold = std::max(longestHold, sounds->HeldSeconds());
            if (!car->VehicleMover()->Stoppers().empty()) EXPECT_EQ(sounds->HeldSeconds(), 0.0f);
        }
    }
    for (const Engine::HeardSound& h : audio.heard())
        if (h.kind == SoundKind::Effect && h.name == VehicleSounds::HornSound) horns.push_back(h.time);
    ASSERT_GT(longestHold, 8.0f) << "the site's queues hold cars long enough to honk";
    ASSERT_FALSE(horns.empty());
    for (size_t i = 1; i < horns.size(); ++i) EXPECT_GE(horns[i] - horns[i - 1], 4.0 - 1e-6) << "horn " << i;
    EXPECT_GE(horns[0], 8.0) << "no car honks before it has been held 8 s";
}

}  // namespace
