// The economy report of a headless run: its header, one row per game second, the price state of the
// running site in each row, sales and income counted in the second they happen, and the summary.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "game/report/economy_report.h"
#include "library/utils/event_manager.h"
#include "support/game_runtime.h"
#include "support/remote_settings_text.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;
using PebblewickGames::Game::Report::EconomyReport;
namespace LibUtils = PebblewickGames::Library::Utils;

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

struct ReportRun : ::testing::Test, Testing::GameRuntime {
    Testing::TempDir dir{"forecourt-report"};
    std::unique_ptr<EconomyReport> report;

    ReportRun() : GameRuntime("forecourt-report-saves") {}
    void SetUp() override {
        Testing::UseRemoteSettings("{}");
        report = std::make_unique<EconomyReport>(dir.path() / "report");
        ASSERT_FALSE(report->Failed()) << report->Error();
        rt.scenes().LoadScene("gas_station_1");
    }
    void Frame() {
        rt.Step(kFrame);
        report->AfterFrame(rt.time().time);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) Frame();
    }
};

TEST_F(ReportRun, OneRowPerSecondWithThePriceOfTheRunningSite) {
    Frame();
    LevelManager::Instance()->StartLevel();
    Seconds(2.5f);
    // In the fourth second a driver fills up and the player picks up money.
    Seconds(0.5f);
    Seconds(0.25f);
    LibUtils::EventManager::TriggerEvent(CustomerGasFillEvent{.Customer = nullptr, .FilledAmount = 3.5f});
    LevelManager::Instance()->PickItem(ItemType::Gold, 12.5, "money");
    LevelManager::Instance()->SetItem(ItemType::Gold, 0, "reset");  // a set total is not income
    Seconds(1.75f);
    const StationManager* station = StationManager::Instance();
    const float basePrice = station->NewBaseGasPrice();
    ASSERT_TRUE(report->Finish(rt.time().time));

    const auto rows = ReadCsv(dir.path() / "report" / "economy.csv");
    ASSERT_EQ(rows.size(), 6u);  // the header and the seconds 1..5
    std::string header;
    for (const auto& cell : rows[0]) header += (header.empty() ? "" : ",") + cell;
    EXPECT_EQ(header, EconomyReport::Header);
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), 10u);
        EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(rows[i][7], "0.00");  // no customer paid in this run
        EXPECT_FALSE(rows[i][3].empty());
        EXPECT_EQ(rows[i][2], "0");
    }
    // Inflation runs with the level: its time grows second by second, the price inside its window.
    EXPECT_LT(std::stof(rows[1][1]), std::stof(rows[5][1]));
    EXPECT_NEAR(std::stof(rows[5][1]), 5, 0.1);  // the level started in the first frame
    EXPECT_NEAR(std::stof(rows[5][3]), basePrice, 1e-4);
    EXPECT_NEAR(std::stof(rows[5][4]), 5.1, 1e-4);
    const float anger = std::stof(rows[5][5]);
    EXPECT_GT(anger, 0);
    EXPECT_LT(anger, 1);
    // Amounts land in their own second only.
    EXPECT_EQ(rows[4][6], "3.500");
    EXPECT_EQ(rows[4][8], "12.50");
    EXPECT_EQ(rows[3][6], "0.000");
    EXPECT_EQ(rows[5][8], "0.00");
    EXPECT_EQ(rows[5][9], "0.00");  // the balance after the reset

    std::ifstream summaryFile(dir.path() / "report" / "summary.json");
    const auto summary = nlohmann::json::parse(summaryFile);
    EXPECT_EQ(summary["rows"], 5);
    EXPECT_EQ(summary["fuel_sold"], 3.5);
    EXPECT_EQ(summary["money_collected"], 12.5);
    EXPECT_EQ(summary["money_paid"], 0.0);
    EXPECT_EQ(summary["cycle_at_end"], 0);
    EXPECT_NEAR(summary["base_price_at_end"].get<double>(), basePrice, 1e-4);
}

TEST(EconomyReport, AFolderThatCannotBeWrittenIsAnError) {
    Testing::TempDir dir{"forecourt-report"};
    std::ofstream(dir.path() / "file") << "x";
    EconomyReport report(dir.path() / "file" / "below");
    EXPECT_TRUE(report.Failed());
    EXPECT_NE(report.Error().find("economy.csv"), std::string::npos);
    EXPECT_FALSE(report.Finish(1));
}

}  // namespace
