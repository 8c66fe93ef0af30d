// The scripted player plays the real site for a few minutes of game time, through the touch input
// only, while the report audits money and fuel frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "game/bot/game_bot.h"
#include "game/core/characters/money.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/money_zone.h"
#include "game/report/economy_report.h"
#include "support/temp_dir.h"

namespace {

using namespace StationTesting;
using PebblewickGames::Game::Bot::BotTask;
using PebblewickGames::Game::Bot::GameBot;
using PebblewickGames::Game::Report::EconomyReport;

struct AuditedSite : StationWorld {
    Testing::TempDir reportDir{"forecourt-play-report"};
    std::unique_ptr<EconomyReport> report = std::make_unique<EconomyReport>(reportDir.path());

    AuditedSite() {
        EXPECT_FALSE(report->Failed()) << report->Error();
        LevelManager::Instance()->StartLevel();  // the player's first tap
        Frame();
        EXPECT_TRUE(report->Audit().Began());
    }
    void Frame() {
        rt.Step(kFrame);
        report->AfterFrame(rt.time().time);
    }
    // `watch` sees every frame once it is stepped.
    template <class Watch>
    void Play(GameBot& bot, float seconds, Watch&& watch) {
        const float until = Engine::Time::time() + seconds;
        while (Engine::Time::time() < until) {
            bot.BeforeFrame();
            Frame();
            watch();
        }
    }
    void Play(GameBot& bot, float seconds) {
        Play(bot, seconds, [] {});
    }
};

TEST(StationPlay, TheBotPlaysFourMinutesAndNothingIsMadeOrLost) {
    AuditedSite site;
    GameBot bot(site.rt);
    // The price panel as the bot uses it: opened at the board, the price moved by taps towards what
    // the bot wants, and closed when it is there.
    const auto* panel = Engine::FindObjectOfType<GasPriceUI>(true);
    ASSERT_NE(panel, nullptr);
    const StationManager* station = StationManager::Instance();
    struct Visit {
        float gapAtOpen = 0, gapAtClose = 0, step = 0;
        int changes = 0;
        bool closed = false;
    };
    std::vector<Visit> visits;
    bool open = false;
    float price = station->NewGasPrice();
    auto gap = [&] { return std::fabs(station->NewGasPrice() - station->NewBaseGasPrice() * 1.01f); };
    site.Play(bot, 240, [&] {
        if (panel->IsShowing() && !open) visits.push_back({gap(), 0, panel->GasChange(), 0, false});
        if (panel->IsShowing() && station->NewGasPrice() != price) ++visits.back().changes;
        if (!panel->IsShowing() && open) visits.back().gapAtClose = gap(), visits.back().closed = true;
        open = panel->IsShowing();
        price = station->NewGasPrice();
    });
    ASSERT_TRUE(site.report->Finish(site.rt.time().time));

    const auto& money = site.report->Audit().Money();
    const auto& fuel = site.report->Audit().Fuel();
    EXPECT_TRUE(money.ok) << "worst difference " << money.worstDifference;
    EXPECT_TRUE(fuel.ok) << fuel.failedFrames << " frames, worst excess " << fuel.worstFrameExcess;
    EXPECT_TRUE(site.report->InvariantsHold());
    // It played: customers paid at the pumps, the player took the money in and bought with it,
    // carried hoses to the pumps' tanks, and fuel went out in the cars.
    EXPECT_GT(money.payments, 0);
    EXPECT_GT(money.credited, money.startingNotes);
    EXPECT_GE(site.report->ZonesBought().size(), 1u);
    // The free pad and the ad pad buy their zones too, standing on them as on a patch.
    const auto& bought = site.report->ZonesBought();
    for (const char* zone : {"BuyableZone_CarWash", "BuyableZone_Vending"})
        EXPECT_NE(std::find(bought.begin(), bought.end(), zone), bought.end()) << zone;
    EXPECT_GT(site.report->CustomersServed(), 5);
    EXPECT_GT(fuel.throughHoses, 0);
    EXPECT_GT(fuel.droveOffInCars, 0);
    const auto& stats = bot.Stats();
    EXPECT_GT(stats.finished.count(BotTask::BuyZone), 0u);
    EXPECT_GT(stats.finished.count(BotTask::FetchHose), 0u);
    EXPECT_GT(stats.finished.count(BotTask::CollectPile), 0u);
    // No stall: every hose taken to a pump was plugged in, and hardly a goal was given up.
    auto count = [](const std::map<BotTask, int>& counts, BotTask task) {
        const auto it = counts.find(task);
        return it == counts.end() ? 0 : it->second;
    };
    EXPECT_GT(count(stats.started, BotTask::CarryHoseToPump), 0);
    // A carry begun just before the run ends is still under way: neither plugged in nor given up.
    const int carryUnderWay = bot.CurrentTask() == BotTask::CarryHoseToPump ? 1 : 0;
    EXPECT_EQ(count(stats.finished, BotTask::CarryHoseToPump) + carryUnderWay,
              count(stats.started, BotTask::CarryHoseToPump));
    EXPECT_LE(stats.givenUp, 3);
    // The price board was visited, the panel closed every time, with the price moved onto the
    // bot's mark (within half a tap) by its taps.
    ASSERT_FALSE(visits.empty());
    EXPECT_GT(count(stats.finished, BotTask::SetPrice), 0);
    EXPECT_GT(stats.priceTaps, 0);
    EXPECT_FALSE(panel->IsShowing());
    for (const Visit& v : visits) {
        EXPECT_TRUE(v.closed);
        EXPECT_LE(v.gapAtClose, v.step * 0.5f + 1e-4f);
        if (v.gapAtOpen > v.step) EXPECT_GT(v.changes, 0);
    }
}

// The audit is only worth its "true" if it says "false" when money or fuel goes missing.
TEST(StationPlay, TheAuditCatchesMoneyAndFuelThatVanish) {
    struct Case {
        const char* what;
        bool money;  // which check must fail
        void (*leak)();
    };
    const Case cases[] = {
        {"a pile's note put back in its pool uncounted", true,
         [] {
             for (auto* pile : Engine::FindObjectsOfType<MoneyZone>())
                 for (const auto& note : pile->Moneys())
                     if (note) {
                         note->MoneyAmount -= 5;  // five of it gone
                         return;
                     }
         }},
        {"a ground note taken without reaching the balance", true,
         [] {
             for (auto* note : Engine::FindObjectsOfType<Money>())
                 if (!note->IsPicked()) {
                     note->Destroy();
                     return;
                 }
         }},
        {"fuel spilt from a tank", false,
         [] {
             for (auto* tank : Engine::FindObjectsOfType<GasTank>())
                 if (tank->CurrentGasAmount() > 10) {
                     tank->SetCurrentGasAmount(tank->CurrentGasAmount() - 0.01f);
                     return;
                 }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AuditedSite site;
        site.Frame();
        EXPECT_TRUE(site.report->Audit().Money().ok);
        EXPECT_TRUE(site.report->Audit().Fuel().ok);
        c.leak();
        site.Frame();
        EXPECT_EQ(site.report->Audit().Money().ok, !c.money);
        EXPECT_EQ(site.report->Audit().Fuel().ok, c.money);
        EXPECT_FALSE(site.report->InvariantsHold());
    }
}

}  // namespace
