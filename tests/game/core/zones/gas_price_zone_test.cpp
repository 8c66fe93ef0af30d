// The price board's zone on the real gas station site, headless: its sign, and the inflation it
// starts when unlocked.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/graphics/text_mesh.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/zones/gas_price_zone.h"

namespace {

using namespace StationTesting;

struct PriceZoneWorld : StationWorld {
    // These initialisers run after the StationWorld base is built, so the searches already have a
    // site to look in. The constructor body then starts the level and steps two frames before a
    // test reads anything.
    StationManager* station = StationManager::Instance();
    GasPriceZone* zone = Find<GasPriceZone>("GasPriceZone");

    PriceZoneWorld() {
        LevelManager::Instance()->StartLevel();
        Frames(2);
    }
    float Price() const { return station->NewGasPrice(); }
    // A label of the zone's sign, shown or hidden.
    static Engine::TextMesh* Label(const std::string& name) {
        // The true takes in inactive objects too, which the timer's label needs because it is
        // hidden until the timer runs.
        for (Engine::TextMesh* text : Engine::FindObjectsOfType<Engine::TextMesh>(true))
            if (text->gameObject().name() == name) return text;
        return nullptr;
    }
};

TEST(GasPriceZone, TheSignShowsThePriceAndTheAutomaticPriceTimerOnlyWhileItRuns) {
    PriceZoneWorld w;
    auto* price = w.Label("PriceZonePrice");
    auto* timer = w.Label("PriceZoneAutoTimer");
    ASSERT_TRUE(price && timer);
    EXPECT_EQ(price->text(), PriceText(w.Price()));
    EXPECT_FALSE(timer->gameObject().activeSelf());
    w.station->AddGasPrice(0.05f);
    // No frame is stepped after the price change, so the label has to follow it at once.
    EXPECT_EQ(price->text(), PriceText(w.Price()));

    w.station->ActivateAutoAdjustGasPrice(true);
    w.Frames(1);
    EXPECT_TRUE(timer->gameObject().activeSelf());
    // One frame has gone from the three minutes and the fraction is dropped, so 179.98 seconds
    // would read 02:59.
    EXPECT_EQ(timer->text(), "02:59");
    w.Seconds(65);
    EXPECT_EQ(timer->text(), MinutesSecondsText(w.station->GasPriceAutoAdjustTimeLeft()));
    // About 115 seconds are left by now, which is one minute and some seconds.
    EXPECT_EQ(timer->text().substr(0, 3), "01:");
    w.station->ActivateAutoAdjustGasPrice(false);
    w.Frames(1);
    EXPECT_FALSE(timer->gameObject().activeSelf());

    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 125.9 gives 2 minutes and 5 seconds, and 59.99 stays below
    // 01:00. Negative time reads as zero.
    for (Case c :
         {Case{180, "03:00"}, Case{125.9f, "02:05"}, Case{59.99f, "00:59"}, Case{0, "00:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(MinutesSecondsText(c.seconds), c.text) << c.seconds;
}

TEST(GasPriceZone, UnlockingItStartsTheInflation) {
    PriceZoneWorld w;
    EXPECT_TRUE(w.zone->Unlocked);
    EXPECT_TRUE(w.station->InflationEnabled) << "the site's price zone is open from the start";
    // Inflation is already on in this site, so it is switched off first; otherwise the last check
    // would pass even if Unlock did nothing.
    w.station->SetInflationEnabled(false);
    w.zone->Unlock(true);
    EXPECT_TRUE(w.station->InflationEnabled);
}

}  // namespace
