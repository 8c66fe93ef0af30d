/*
 * Checks how a gas tank keeps its amount within its capacity, shows it, reports changes and saves
 * it. Display and event rules are tried on a small battery tank built by hand in the running site,
 * while the liquid level and saving use the site's own tanks. The restart test runs the site twice
 * in turn on one save folder, and the first run must step enough frames for its save to be written
 * before it ends.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/renderer.h"
#include "game/core/characters/station_world.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/gas_tank.h"
#include "support/game_runtime.h"

namespace {

using namespace StationTesting;

// A battery tank of `cells` cells made in the running site (capacity 100).
struct BatteryTank {
    GasTank* tank = nullptr;
    std::vector<Engine::GameObject*> empty, filled;

    explicit BatteryTank(int cells) {
        Engine::GameObject* root = Engine::GameObject::Create("BatteryTank");
        // The root stays inactive until its cells and fields are set, so the tank first becomes
        // active fully wired.
        root->SetActive(false);
        std::map<int, Engine::GameObject*> ids;
        nlohmann::ordered_json emptyIds = nlohmann::ordered_json::array(), filledIds = emptyIds;
        for (int i = 0; i < cells; ++i) {
            empty.push_back(Engine::GameObject::Create("Empty", &root->transform()));
            filled.push_back(Engine::GameObject::Create("Filled", &root->transform()));
            // Each cell takes two keys, even for its empty model and odd for its filled one: cell
            // 2 gets 4 and 5. The two id lists pass these keys to the tank in cell order.
            ids[2 * i] = empty.back();
            ids[2 * i + 1] = filled.back();
            emptyIds.push_back(2 * i);
            filledIds.push_back(2 * i + 1);
        }
        tank = root->AddComponent<GasTank>();
        SetFields(*tank,
                  {{"_fillType", 1}, {"_maxGasAmount", 100}, {"_startGasAmount", 0}, {"_emptyBatteries", emptyIds},
                   {"_filledBatteries", filledIds}},
                  ids);
        root->SetActive(true);
    }
    // Counts lit cells from the models themselves, so it can be compared with what the tank
    // reports. In each pair exactly one model may be active, and a lit cell's index must equal the
    // count so far: with cells 0 and 2 lit, index 2 meets a count of 1 and fails.
    int LitShown() const {
        int lit = 0;
        for (std::size_t i = 0; i < filled.size(); ++i) {
            EXPECT_NE(filled[i]->activeSelf(), empty[i]->activeSelf()) << "cell " << i;
            if (filled[i]->activeSelf()) {
                EXPECT_EQ(static_cast<int>(i), lit) << "lit cells come first";
                ++lit;
            }
        }
        return lit;
    }
};

TEST(GasTank, BatteryCellsLightByLevelWithOneLitWhileAnyFuelIsLeft) {
    StationWorld w;
    BatteryTank b(5);
    struct Case {
        float amount;
        int lit;
    };
    // Five cells over 100 units make 20 a cell, and only full cells count: 39.9 / 20 is 1.995, so
    // one is lit. Above zero the count is at least one, which is why 0.001 lights a cell. 250 and
    // -5 act as 100 and 0.
    for (Case c : {Case{0, 0}, Case{0.001f, 1}, Case{19.9f, 1}, Case{20, 1}, Case{39.9f, 1}, Case{40, 2},
                   Case{99.9f, 4}, Case{100, 5}, Case{250, 5}, Case{-5, 0}}) {
        b.tank->SetCurrentGasAmount(c.amount);
        EXPECT_EQ(b.LitShown(), c.lit) << c.amount;
        EXPECT_EQ(b.tank->LitBatteryCells(), c.lit) << c.amount;
    }
}

TEST(GasTank, AmountsAreClampedAndEmptyCrossingsAreRaisedOnce) {
    StationWorld w;
    BatteryTank b(4);
    int emptied = 0, recovered = 0;
    std::vector<std::pair<float, float>> changes;
    b.tank->OnGasEmpitied().AddListener([&] { ++emptied; });
    b.tank->OnGasEmpityRecovered().AddListener([&] { ++recovered; });
    b.tank->OnGasAmountChanged().AddListener([&](float o, float n) { changes.emplace_back(o, n); });

    b.tank->FillGasTank(30);
    b.tank->FillGasTank(500);  // past the capacity
    EXPECT_FLOAT_EQ(b.tank->CurrentGasAmount(), 100);
    float room = 10;
    // The amount is passed by reference and cut to what fits, so asking for 10 on a full tank
    // leaves 0.
    b.tank->GetAddableGasAmountToTank(room);
    EXPECT_FLOAT_EQ(room, 0);
    float wanted = 130;
    // Starts as true so that the false checked below can only have come from the call.
    bool all = true;
    // Asking for 130 of 100 still succeeds with what there is: wanted comes back as 100, and the
    // flag tells that the request was not met in full.
    EXPECT_TRUE(b.tank->SpendGasFromTank(wanted, all));
    EXPECT_FALSE(all);
    EXPECT_FLOAT_EQ(wanted, 100);
    EXPECT_TRUE(b.tank->IsTankEmpty());
    float more = 5;
    b.tank->GetSpendableGasAmountFromTank(more);
    EXPECT_FLOAT_EQ(more, 0);
    // The tank is empty and more is already 0, so nothing can be spent and the call returns false.
    EXPECT_FALSE(b.tank->SpendGasFromTank(more, all));
    b.tank->FillGasTank(1);

    EXPECT_EQ(recovered, 2);  // 0 -> 30 and 0 -> 1
    EXPECT_EQ(emptied, 1);    // 100 -> 0; spending from empty raises nothing
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], (std::pair<float, float>{0, 30}));
    // The overfill is reported with the clamped amount, 100, and not as 530.
    EXPECT_EQ(changes[1], (std::pair<float, float>{30, 100}));
}

TEST(GasTank, TheSiteStationTankShowsItsLevelOnTheLiquidAndSavesIt) {
    StationWorld w;
    auto* tank = w.Find<GasTank>("StationTank_Gas");
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(tank->IsReady());
    EXPECT_EQ(tank->ProgressId(), 21);
    EXPECT_FLOAT_EQ(tank->CurrentGasAmount(), 600);  // nothing saved: the start amount
    EXPECT_FLOAT_EQ(tank->MaxGasAmount(), 1000);
    Engine::GameObject* liquid = Engine::GameObject::Find("Liquid");
    ASSERT_NE(liquid, nullptr);
    auto* renderer = liquid->GetComponent<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    struct Case {
        float amount, level;  // level = remap(amount / 1000, [0, 1] -> [0.04, 1])
    };
    // Half full gives 0.04 + 0.5 * 0.96 = 0.52, and an empty tank still shows 0.04.
    for (Case c : {Case{0, 0.04f}, Case{500, 0.52f}, Case{1000, 1}}) {
        tank->SetCurrentGasAmount(c.amount);
        EXPECT_NEAR(renderer->material()->GetFloat(GasTank::LiquidLevelProperty), c.level, 1e-5f) << c.amount;
        // Looked up by the tank's progress id with no frame stepped since the change, so the
        // amount must reach the progress data at once.
        const PlayerGasTank* saved = ProgressManager::Instance()->GetGasTank(21);
        ASSERT_NE(saved, nullptr);
        EXPECT_FLOAT_EQ(saved->CurrentGasAmount, c.amount);
        EXPECT_FLOAT_EQ(saved->MaxGasAmount, 1000);
    }
}

// Two runs of the site on one save folder.
struct SiteRun : Testing::GameRuntime {
    explicit SiteRun(const std::filesystem::path& folder) : GameRuntime(Testing::SavesIn{folder}) {
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(StationWorld::kFrame);
    }
};

TEST(GasTank, ASavedTankLevelIsRestoredAfterARestart) {
    // Declared outside the block so that the folder outlives the first run and the second can read
    // it.
    Testing::TempDir saves{"forecourt-tank-restart"};
    {
        // The inner block destroys this run before the second one opens the same folder.
        SiteRun first(saves.path());
        auto* station = Engine::GameObject::Find("StationTank_Gas")->GetComponent<GasTank>();
        auto* pump = Engine::GameObject::Find("PumpTank_2")->GetComponent<GasTank>();
        station->SetCurrentGasAmount(321.5f);
        pump->SetCurrentGasAmount(12.25f);
        first.Frames(60);  // the save is written within half a second
    }
    SiteRun second(saves.path());
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("StationTank_Gas")->GetComponent<GasTank>()->CurrentGasAmount(), 321.5f);
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("PumpTank_2")->GetComponent<GasTank>()->CurrentGasAmount(), 12.25f);
    // The first run never set this tank, so its 100 shows that the saved levels went back to their
    // own tanks.
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("PumpTank_1")->GetComponent<GasTank>()->CurrentGasAmount(), 100);
}

}  // namespace
