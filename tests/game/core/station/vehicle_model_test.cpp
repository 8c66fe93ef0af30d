// The customer car's models: the weighted choice by stage and VIP flag on the real car prefab, and
// the tank values a model takes from the remote settings.
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "support/set_fields.h"
#include "support/remote_settings_text.h"

namespace {

using namespace StationSiteTesting;
using Testing::SetFields;

// Malformed text makes parse throw, so a typo in a literal fails the test instead of passing as
// empty settings.
nlohmann::ordered_json Json(const char* text) { return nlohmann::ordered_json::parse(text); }

// A car of the gas pool (models: red, blue, yellow, VIP; stage tables [6,4,0,1], [4,4,3,1], [3,3,4,1]).
VehicleModelContainer& GasCarModels(StationSite& s) {
    // A helper that returns a value cannot use ASSERT, so a failed spawn is only recorded here;
    // at(0) then throws on an empty list.
    EXPECT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    return *StationSite::Cars().at(0)->ModelContainer();
}

// Each draw is passed in by hand, so the mapping from draw to model is checked exactly, with no
// randomness.
TEST(VehicleModels, TheWeightedRuleCountsOnlyModelsOfTheVisitsKind) {
    StationSite s(false);
    VehicleModelContainer& models = GasCarModels(s);
    struct Case {
        // May lie outside the three tables, to check the clamping at both ends.
        int stage;
        bool vip;
        // Also bounds the draw loop, so chosen needs at least this many entries: it is indexed
        // without a check.
        int total;
        std::vector<int> chosen;  // the model for each draw 0 .. total-1
    };
    // Stage 1 with weights [4,4,3,1] for an ordinary car: the VIP weight is left out, giving 4+4+3
    // = 11. Draws 0-3 pick model 0, 4-7 model 1 and 8-10 model 2. For a VIP only the last weight
    // counts, so the total is 1 and draw 0 picks model 3.
    const Case cases[] = {
        {0, false, 10, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {1, false, 11, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2}},
        {9, false, 10, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},  // clamped to the last table
        {-3, false, 10, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},  // clamped to the first
        {0, true, 1, {3}},
        {2, true, 1, {3}},
    };
    for (const Case& c : cases) {
        models.SetConditionType(c.stage, c.vip);
        ASSERT_EQ(models.MatchingWeightTotal(), c.total) << c.stage << c.vip;
        for (int r = 0; r < c.total; ++r) EXPECT_EQ(models.ChooseModelIndex(r), c.chosen[static_cast<size_t>(r)]) << r;
    }
}

TEST(VehicleModels, ShortEmptyAndZeroTables) {
    StationSite s(false);
    VehicleModelContainer& models = GasCarModels(s);
    // A table shorter than the model list never reaches the models past its end.
    SetFields(models, Json(R"({"_conditionalWeights": [{"RandomWeights": [5, 2]}]})"));
    // Draws 0-4 fall to model 0 and 5-6 to model 1; yellow, at index 2, is an ordinary car too but
    // has no entry.
    models.SetConditionType(0, false);
    EXPECT_EQ(models.MatchingWeightTotal(), 7);
    for (int r = 0; r < 7; ++r) EXPECT_LT(models.ChooseModelIndex(r), 2);
    // The only VIP model is at index 3, past the two entries, so nothing matches.
    models.SetConditionType(0, true);
    EXPECT_EQ(models.MatchingWeightTotal(), 0);
    EXPECT_EQ(models.ChooseModelIndex(0), 0) << "no VIP model within the table: model 0";
    // Weights of zero: the first matching model.
    SetFields(models, Json(R"({"_conditionalWeights": [{"RandomWeights": [0, 0, 0, 0]}]})"));
    // Unlike the short table above, this one has an entry for model 3, so the VIP is found
    // although the total is 0.
    models.SetConditionType(0, true);
    EXPECT_EQ(models.ChooseModelIndex(0), 3);
    // An empty table: a uniform choice among all models.
    SetFields(models, Json(R"({"_conditionalWeights": [{"RandomWeights": []}]})"));
    // The index -1 stands for no weighted pick. The VIP condition set above is still in force.
    EXPECT_EQ(models.ChooseModelIndex(0), -1);
}

TEST(VehicleModels, DrawsFollowTheWeightsAndTheVIPFlag) {
    StationSite s(false);
    VehicleModelContainer& models = GasCarModels(s);
    std::map<int, int> counts;
    models.SetConditionType(0, false);
    for (int i = 0; i < 2000; ++i) {
        models.ActivateRandomModel();
        ++counts[models.CurrentModelIndex()];
        EXPECT_FALSE(models.CurrentVehicle()->IsVIP);
    }
    // Model 2 has weight 0 at stage 0 and model 3 is the VIP. Reading a missing key from the map
    // yields 0.
    EXPECT_EQ(counts[2] + counts[3], 0);
    // The expected share is 6 / (6+4) = 0.6. Over 2000 draws the standard deviation is about
    // 0.011, so 0.05 leaves more than four deviations for chance.
    EXPECT_NEAR(counts[0] / 2000.0, 0.6, 0.05);
    models.SetConditionType(1, true);
    // One draw is enough, since only model 3 matches a VIP visit.
    models.ActivateRandomModel();
    EXPECT_EQ(models.CurrentModelIndex(), 3);
    EXPECT_TRUE(models.CurrentVehicle()->IsVIP);
}

TEST(VehicleModels, EveryModelIsACarOfItsOwnLookWithWheelsAndPoints) {
    StationSite s(false);
    for (GasZone* pump : {s.Pump(1)}) ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*pump, false));
    VehicleModelContainer& models = *StationSite::Cars().at(0)->ModelContainer();
    ASSERT_EQ(models.Models().size(), 4u);
    int vips = 0;
    for (size_t i = 0; i < models.Models().size(); ++i) {
        // CurrentVehicle follows the active model, so each model has to be activated before it is
        // inspected.
        models.ActivateModel(static_cast<int>(i));
        Vehicle* vehicle = models.CurrentVehicle();
        ASSERT_NE(vehicle, nullptr) << i;
        EXPECT_TRUE(vehicle->DriverDoorPoint && vehicle->GasFillPoint) << i;
        vips += vehicle->IsVIP ? 1 : 0;
    }
    EXPECT_EQ(vips, 1);
}

struct RemoteFuel : ::testing::Test {
    void Remote(const std::string& json) {
        Testing::UseRemoteSettings(json);
    }
};

// Every case sets the scene's values on a live car, reads the remote settings over them and
// compares the result.
TEST_F(RemoteFuel, RemoteTankValuesAreMadeSane) {
    struct Case {
        const char* name;
        const char* remote;
        bool vip;
        float start, max;  // the scene's values
        float expectedStart, expectedMax;
        int expectedStars;
    };
    // The start is cut to the capacity after both are read: 60 against 50 gives 50. The zero
    // capacity case starts from a scene value of 30, which shows that 12 is a fixed fallback and
    // not the scene's own value.
    const Case cases[] = {
        {"nothing remote", "{}", false, 2, 12, 2, 12, 1},
        {"a zero capacity becomes 12",
         R"({"GameSetting_DoVehiclesHaveSameGasCapacity": true, "GameSetting_VehicleGasCapacity": 0})", false, 2, 30, 2, 12, 1},
        {"a start above the capacity is cut to it",
         R"({"GameSetting_DoVehiclesHaveSameStartGasAmount": true, "GameSetting_VehicleStartGasAmount": 15})", false, 2, 12, 12,
         12, 1},
        {"a zero start is an empty tank",
         R"({"GameSetting_DoVehiclesHaveSameStartGasAmount": true, "GameSetting_VehicleStartGasAmount": 0})", false, 2, 12, 0, 12,
         1},
        {"a negative start is outside the key's range: the scene's value stays",
         R"({"GameSetting_DoVehiclesHaveSameStartGasAmount": true, "GameSetting_VehicleStartGasAmount": -4})", false, 2, 12, 2, 12,
         1},
        {"the switches off keep the scene's values",
         R"({"GameSetting_VehicleStartGasAmount": 7, "GameSetting_VehicleGasCapacity": 40})", false, 2, 12, 2, 12, 1},
        {"a VIP reads its star reward without its own tank",
         R"({"GameSetting_VehicleVIPGasFillStarReward": 4, "GameSetting_VehicleVIPGasCapacity": 50})", true, 2, 16, 2, 16, 4},
        {"an ordinary car never reads the VIP keys",
         R"({"GameSetting_VehicleVIPGasFillStarReward": 4, "GameSetting_IsVehicleVIPGasCapacityDefined": true,
             "GameSetting_VehicleVIPGasCapacity": 50})", false, 2, 12, 2, 12, 1},
        {"a VIP with its own tank",
         R"({"GameSetting_IsVehicleVIPGasCapacityDefined": true, "GameSetting_VehicleVIPStartGasAmount": 60,
             "GameSetting_VehicleVIPGasCapacity": 50})", true, 2, 16, 50, 50, 1},
    };
    for (const Case& c : cases) {
        // A new site for each case makes the car at index 0 the one spawned for it.
        StationSite s(false);
        Remote(c.remote);
        VehicleModelContainer& models = GasCarModels(s);
        models.ActivateModel(c.vip ? 3 : 0);
        Vehicle& vehicle = *models.CurrentVehicle();
        ASSERT_EQ(vehicle.IsVIP, c.vip);
        // These overwrite whatever the spawn left in the fields, so they must come after it and
        // before ReadRemoteSettings.
        vehicle.StartFuel = c.start;
        vehicle.MaxFuel = c.max;
        // A baseline of 1 lets a remote reward of 4 show whether the key was read.
        vehicle.StarRewardForVIP = 1;
        vehicle.ReadRemoteSettings();
        EXPECT_FLOAT_EQ(vehicle.StartFuel, c.expectedStart) << c.name;
        EXPECT_FLOAT_EQ(vehicle.MaxFuel, c.expectedMax) << c.name;
        EXPECT_EQ(vehicle.StarRewardForVIP, c.expectedStars) << c.name;
    }
}

}  // namespace
