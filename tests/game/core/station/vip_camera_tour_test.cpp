// The first VIP's camera tour on the real site: it waits for inflation and a free onboarding slot,
// shows a VIP car with its own camera while the player waits, then gives both back; a car that
// leaves before or during the tour never leaves the player or the slot held.
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/ui/camera_focuser.h"

namespace {

using namespace StationSiteTesting;

constexpr float kFrame = 1.0f / 64;

Engine::VirtualCamera* TourCamera(CustomerInVehicle& car) {
    Vehicle* vehicle = car.Vehicle();
    return vehicle ? vehicle->gameObject().GetComponentInChildren<Engine::VirtualCamera>() : nullptr;
}

// Runs the site, its inflation held back, until its first VIP is out on a path.
CustomerInVehicle* FirstVIP(StationSite& s) {
    s.station->SetInflationEnabled(false);
    for (int i = 0; i < 64 * 60 && s.station->SpawnedVIPVehicles().empty(); ++i) s.Frames(1, kFrame);
    return s.station->SpawnedVIPVehicles().empty() ? nullptr : s.station->SpawnedVIPVehicles()[0].Vehicle.Get();
}

// Frames until `done` holds (at most `limit` seconds); the seconds it took, or -1.
template <typename Done>
float SecondsUntil(StationSite& s, Done done, float limit) {
    for (int i = 1; i <= static_cast<int>(limit * 64); ++i) {
        s.Frames(1, kFrame);
        if (done()) return i * kFrame;
    }
    return -1;
}

TEST(VIPCameraTour, EveryVIPModelOfBothStationsCarriesAFocuserWithItsOwnCamera) {
    StationSite s;
    int vipModels = 0;
    for (Vehicle* vehicle : Engine::FindObjectsOfType<Vehicle>(true)) {
        if (!vehicle->IsVIP) continue;
        ++vipModels;
        ASSERT_TRUE(vehicle->CMFocuser) << vehicle->gameObject().name();
        Engine::VirtualCamera* camera = vehicle->gameObject().GetComponentInChildren<Engine::VirtualCamera>(true);
        ASSERT_NE(camera, nullptr) << vehicle->gameObject().name();
        EXPECT_EQ(camera->priority(), GameplayController::kUnfocusPriority) << "at rest below the gameplay camera";
    }
    EXPECT_GT(vipModels, 0);
}

TEST(VIPCameraTour, TheFirstVIPWaitsForInflationThenIsShownWhileThePlayerWaits) {
    StationSite s;
    GameplayController& gameplay = *GameplayController::Instance();
    CustomerInVehicle* vip = FirstVIP(s);
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(s.station->IsVIPCameraFocusedBefore) << "the tour is claimed by the first VIP";
    s.Seconds(2);
    EXPECT_EQ(gameplay.CurrentlyOnBoarding(), nullptr) << "no tour before inflation runs";
    EXPECT_FALSE(gameplay.HasAnyStoppers());

    s.station->SetInflationEnabled(true);
    ASSERT_GE(SecondsUntil(s, [&] { return gameplay.CurrentlyOnBoarding() == s.station; }, 1), 0);
    CustomerInVehicle* shown = s.station->SpawnedVIPVehicles().at(0).Vehicle.Get();
    Engine::VirtualCamera* camera = TourCamera(*shown);
    ASSERT_NE(camera, nullptr);

    // One second after the slot is taken the camera cuts to the car and the player is held.
    const float cut = SecondsUntil(s, [&] { return camera->priority() == GameplayController::kFocusPriority; }, 2);
    EXPECT_NEAR(cut, 1.0f, 2 * kFrame);
    s.Frames(2, kFrame);
    EXPECT_TRUE(camera->IsLive());
    EXPECT_TRUE(gameplay.HasAnyStoppers());
    EXPECT_FALSE(gameplay.CanActivate());

    // Four seconds on the car, the player free 0.75 s after the cut back, the slot 1 s after it.
    const float back = SecondsUntil(s, [&] { return camera->priority() == GameplayController::kUnfocusPriority; }, 6);
    EXPECT_NEAR(back, 4.0f, 4 * kFrame);
    EXPECT_TRUE(gameplay.HasAnyStoppers());
    const float freed = SecondsUntil(s, [&] { return !gameplay.HasAnyStoppers(); }, 2);
    EXPECT_NEAR(freed, 0.75f, 2 * kFrame);
    const float released = SecondsUntil(s, [&] { return gameplay.CurrentlyOnBoarding() == nullptr; }, 2);
    EXPECT_NEAR(freed + released, 1.0f, 2 * kFrame);
    s.Frames(2, kFrame);
    EXPECT_FALSE(camera->IsLive());

    // Shown once: a later VIP gets no tour.
    s.Seconds(60);
    EXPECT_NE(gameplay.CurrentlyOnBoarding(), s.station);
}

TEST(VIPCameraTour, ACarGoneBeforeOrDuringItsTourLeavesNothingHeld) {
    struct Case {
        const char* name;
        float leaveAfterSlot;  // seconds after the slot is taken that the car goes back to its pool
    };
    const Case cases[] = {{"before the cut", 0.5f}, {"on the car", 2.5f}};
    for (const Case& c : cases) {
        StationSite s;
        GameplayController& gameplay = *GameplayController::Instance();
        ASSERT_NE(FirstVIP(s), nullptr) << c.name;
        s.station->SetInflationEnabled(true);
        ASSERT_GE(SecondsUntil(s, [&] { return gameplay.CurrentlyOnBoarding() == s.station; }, 1), 0) << c.name;
        CustomerInVehicle* car = s.station->SpawnedVIPVehicles().at(0).Vehicle.Get();
        Engine::VirtualCamera* camera = TourCamera(*car);
        s.Seconds(c.leaveAfterSlot);
        s.station->DestroyCustomerInVehicle(*car);
        ASSERT_TRUE(s.station->SpawnedVIPVehicles().empty()) << c.name;
        s.Seconds(1.25f);
        EXPECT_FALSE(gameplay.HasAnyStoppers()) << c.name;
        EXPECT_EQ(gameplay.CurrentlyOnBoarding(), nullptr) << c.name;
        EXPECT_EQ(camera->priority(), GameplayController::kUnfocusPriority) << c.name;
    }
}

TEST(VIPCameraTour, AVIPThatLeftBeforeInflationHandsTheTourToTheNextVIP) {
    StationSite s;
    GameplayController& gameplay = *GameplayController::Instance();
    CustomerInVehicle* first = FirstVIP(s);
    ASSERT_NE(first, nullptr);
    s.station->DestroyCustomerInVehicle(*first);
    s.station->SetInflationEnabled(true);
    // No car to show: the slot stays free until the next VIP is out on a path.
    int framesWithoutVIP = 0;
    for (; framesWithoutVIP < 64 * 90 && s.station->SpawnedVIPVehicles().empty(); ++framesWithoutVIP) {
        s.Frames(1, kFrame);
        if (s.station->SpawnedVIPVehicles().empty()) ASSERT_EQ(gameplay.CurrentlyOnBoarding(), nullptr);
    }
    ASSERT_FALSE(s.station->SpawnedVIPVehicles().empty());
    EXPECT_GT(framesWithoutVIP, 0);
    // That VIP is shown instead.
    CustomerInVehicle* next = s.station->SpawnedVIPVehicles().at(0).Vehicle.Get();
    const float cut =
        SecondsUntil(s, [&] { return TourCamera(*next)->priority() == GameplayController::kFocusPriority; }, 3);
    EXPECT_NEAR(cut, 1.0f, 3 * kFrame);
    EXPECT_TRUE(gameplay.HasAnyStoppers());
}

}  // namespace
