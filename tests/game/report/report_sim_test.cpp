// forecourt-sim --report DIR writes the report of its run, and scripts/plot-report draws every
// quantity of it as a PNG and an SVG.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/report/economy_report.h"
#include "support/temp_dir.h"

namespace {

// The sim binary and the plot script come in as macros that expand to string literals, so the
// build must define both. A fresh temp folder holds the saves and the report apart.
TEST(ReportSim, TheSimWritesTheReportAndThePlotScriptDrawsIt) {
    Testing::TempDir dir{"forecourt-report"};
    const auto report = dir.path() / "report";
    // The single quotes keep a path with spaces as one shell argument. Output is thrown away, so
    // the exit status is all that tells success from failure.
    const std::string sim = std::string("'" FORECOURT_SIM_BINARY "' --seconds 8 --data-dir '") +
                            (dir.path() / "saves").string() + "' --report '" + report.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(sim.c_str()), 0);
    std::ifstream csv(report / "economy.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header, PebblewickGames::Game::Report::EconomyReport::Header);
    int rows = 0;
    // The header is already read, so this counts data rows only: 8 seconds of play must give 8,
    // one per second.
    for (std::string line; std::getline(csv, line);) ++rows;
    EXPECT_EQ(rows, 8);
    std::ifstream summaryFile(report / "summary.json");
    EXPECT_EQ(nlohmann::json::parse(summaryFile)["rows"], 8);

    const std::string plot = std::string("'" FORECOURT_PLOT_SCRIPT "' '") + report.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(plot.c_str()), 0);
    for (const char* quantity : {"inflation_time", "cycle", "base_price", "player_price", "anger", "fuel_sold",
                                 "money_paid", "money_collected", "money", "prices"}) {
        for (const char* ext : {".png", ".svg"}) {
            const auto file = report / "plots" / (std::string(quantity) + ext);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
            // file_size throws on a missing file, so the 0 stands in and the check fails while the
            // loop goes on to the next file.
            EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, 1000u) << file;
        }
    }
    // A folder without a report is refused.
    const std::string bad = std::string("'" FORECOURT_PLOT_SCRIPT "' '") + (dir.path() / "none").string() + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
