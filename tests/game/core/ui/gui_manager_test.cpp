// The heads-up display of the real gas station site, headless: counters, flying icons, the price
// box and its warning, the first tap, the result screen, the haptics switch and station panels.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/change_zone.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/base_station_ui.h"
#include "game/core/ui/currency_ui.h"
#include "game/core/ui/flying_item_icon.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/level_shared_manager.h"

namespace {

using namespace StationTesting;

// Registers itself on construction and removes itself on destruction, so the event manager never
// keeps a pointer to a dead log. Events stay in order of arrival, and a test clears them between
// its phases.
struct PickLog : Utils::EventListener<PickableItemEvent> {
    std::vector<PickableItemEvent> events;
    PickLog() { Utils::EventManager::AddListener<PickableItemEvent>(this); }
    ~PickLog() override { Utils::EventManager::RemoveListener<PickableItemEvent>(this); }
    void OnPWEvent(PickableItemEvent e) override { events.push_back(e); }
    // Adds up the quantities of the events whose source matches exactly; events from other sources
    // add 0. Three icons of 10 from one source give 30.
    double Total(const std::string& source) const {
        double total = 0;
        for (const auto& e : events) total += e.Source == source ? e.PickedItem.Quantity : 0;
        return total;
    }
};

// The base class is built first, so these pointers are looked up only after StationWorld's
// constructor has run. They are looked up once: after a scene change hud still holds the address
// of the earlier display, and a test must ask Instance() again.
struct HudWorld : StationWorld {
    GUIManager* hud = GUIManager::Instance();
    LevelManager* level = LevelManager::Instance();
    ProgressManager* progress = ProgressManager::Instance();

    // A missing text comes back as a readable marker instead of a null dereference, so a failed
    // comparison names the object that was not found.
    std::string TextOf(const std::string& name) const {
        auto* text = Find<Engine::Text>(name);
        return text ? text->text : "<missing " + name + ">";
    }
    // False for an object that is not found as well as for one that is inactive itself or through
    // a parent. An expected false therefore does not prove that the object exists.
    bool Shown(const std::string& name) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Replaces the balance, whereas PickItem adds to it.
    void SetBalance(ItemType type, double value) { level->SetItem(type, value, "test"); }
    // The old price equals the new one, so only the two base prices can tell of a change.
    // Price(2.2f, 2.1f, 2.0f) is a base price going up by 0.1 with the pump price at 2.2.
    StationGasPriceEvent Price(float price, float base, float oldBase) const {
        StationGasPriceEvent e;
        e.NewPrice = price;
        e.OldPrice = price;
        e.NewBasePrice = base;
        e.OldBasePrice = oldBase;
        return e;
    }
};

TEST(GUIManager, CountersShowTheSavedBalancesInTheirFormats) {
    HudWorld w;
    ASSERT_NE(w.hud, nullptr);
    EXPECT_EQ(w.TextOf("GoldText"), "50");  // the new game's starting money
    struct Case {
        double balance;
        const char* text;
    };
    // 99999999 is the largest amount shown in full; one more switches to the capped text with a
    // plus. 1234.5 rounds up to 1235.
    for (Case c : {Case{99999999, "99999999"}, Case{100000000, "99999999+"}, Case{1234.5, "1235"}, Case{0, "0"}}) {
        w.SetBalance(ItemType::Gold, c.balance);
        w.Frames(1);
        EXPECT_EQ(w.TextOf("GoldText"), c.text) << c.balance;
    }

    // The star bar is hidden until inflation starts, and counts towards the station's goal.
    EXPECT_FALSE(w.Shown("StarContainer"));
    w.hud->ShowGasPriceText(true);
    EXPECT_TRUE(w.Shown("StarContainer"));
    EXPECT_TRUE(w.Shown("GasPriceDiffContainer"));
    // The goal is the cost of the station's current new zone.
    auto* zoneObject = Engine::GameObject::Create("NewZone_Electric");
    // Switched off before the zone component is added and never switched on: the test needs the
    // zone only for its cost.
    zoneObject->SetActive(false);
    auto* zone = zoneObject->AddComponent<BuyableZone>();
    auto* station = StationManager::Instance();
    ASSERT_NE(station, nullptr);
    // The 9 is only a key: the last argument maps it to zoneObject, and so the field receives that
    // object.
    Testing::SetFields(*station, {{"_buyableNewZoneElectric", 9}}, {{9, zoneObject}});
    auto* fill = w.Find<Engine::Image>("StarProgressFillImage");
    ASSERT_NE(fill, nullptr);
    struct Stars {
        double balance;
        long long goal;
        const char* text;
        float fill;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The bar uses the rounded
    // count, so 2.5 of 15 fills 2/15. A goal of 0 must give a full bar rather than a division by
    // zero.
    for (Stars s : {Stars{3, 15, "3/15", 0.2f}, Stars{2.5, 15, "2/15", 2.0f / 15}, Stars{3.5, 15, "4/15", 4.0f / 15},
                    Stars{15, 15, "15/15", 1}, Stars{3, 0, "3/0", 1}}) {
        Testing::SetFields(*zone, {{"_cost", s.goal}});
        // The cost was written straight into the field, so the display has to be told that the
        // goal may have changed.
        w.hud->OnZoneProgressChanged();
        w.SetBalance(ItemType::Star, s.balance);
        w.Frames(1);
        EXPECT_EQ(w.TextOf("StarText"), s.text);
        EXPECT_FLOAT_EQ(fill->fillAmount(), s.fill) << s.text;
    }
}

TEST(GUIManager, MoneyIconsCreditTheirShareWhenTheyLand) {
    HudWorld w;
    PickLog log;
    // 1000 split over 10 icons makes each one worth 100.
    w.hud->SpawnMoneyUI({0, 0, 3}, 1000, 10, "money_pick_from_area");
    auto* pool = Utils::LevelSharedManager::Instance()->MoneyUIPooler.Get();
    ASSERT_NE(pool, nullptr);
    int flying = 0;
    // Empty pool entries are skipped, and idle icons do not count because they are inactive.
    for (const auto& icon : pool->GetPoolObjects()) flying += icon && icon->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(flying, 10);
    // Still before the first icon leaves at 0.35 s, so neither an event nor a change of the
    // balance of 50 may appear.
    w.Seconds(0.3f);
    EXPECT_TRUE(log.events.empty()) << "nothing is credited before an icon lands";
    EXPECT_EQ(w.progress->GetItemQuantity(ItemType::Gold), 50);
    // Icons leave after 0.35 s (plus up to 0.25 s) and fly for 0.5 s: some land before the others.
    size_t seen = 0;
    // Turns true only when a frame adds events while some, but not all ten, have been counted.
    // Going from 3 to 5 sets it; ten landing in one frame, from 0 to 10, would not. With the times
    // above, landings spread from 0.85 s to 1.1 s after the spawn.
    bool grewInSteps = false;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        if (log.events.size() > seen && log.events.size() < 10 && seen > 0) grewInSteps = true;
        seen = log.events.size();
    }
    EXPECT_TRUE(grewInSteps);
    ASSERT_EQ(log.events.size(), 10u);
    for (const auto& e : log.events) {
        EXPECT_EQ(e.PickedItem.Type, ItemType::Gold);
        EXPECT_DOUBLE_EQ(e.PickedItem.Quantity, 100);
        EXPECT_EQ(e.Source, "money_pick_from_area");
    }
    // The starting 50 plus ten shares of 100.
    EXPECT_EQ(w.progress->GetItemQuantity(ItemType::Gold), 1050);
    EXPECT_EQ(w.TextOf("GoldText"), "1050");
    // Landed icons must be switched off again, which leaves them idle in the pool.
    for (const auto& icon : pool->GetPoolObjects()) EXPECT_FALSE(icon->gameObject().activeSelf());

    // Stars fly one star each to the star counter.
    log.events.clear();
    // Here the number is both the icon count and the amount: three icons, three events, one star
    // each.
    w.hud->SpawnStarUI({0, 0, 3}, 3, "unlocked");
    w.Seconds(1.5f);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.Total("unlocked"), 3);
    EXPECT_EQ(log.events[0].PickedItem.Type, ItemType::Star);
    // A count of 0 flies and credits nothing.
    log.events.clear();
    // The 500 has no icon to be shared over; the call must neither divide by the count nor credit
    // the sum by itself.
    w.hud->SpawnMoneyUI({0, 0, 3}, 500, 0, "nothing");
    w.Seconds(1.5f);
    EXPECT_TRUE(log.events.empty());
}

TEST(GUIManager, MoneyWithoutAnIconIsCreditedAtOnceWithItsSource) {
    HudWorld w;
    PickLog log;
    auto* shared = Utils::LevelSharedManager::Instance();
    // With growth switched off, the present size of the pool is a hard limit on the icons in
    // flight.
    shared->MoneyUIPooler->PoolCanExpand = false;
    // Every icon of the pool is in flight: the rest cannot fly but is not lost.
    const int poolSize = static_cast<int>(shared->MoneyUIPooler->GetPoolObjects().size());
    // The sum is chosen so that each share is 10 whatever the pool's size. With a pool of 20 it
    // would be 230 over 23 icons, and three shares would find no icon.
    w.hud->SpawnMoneyUI({0, 0, 3}, 10.0 * (poolSize + 3), poolSize + 3, "money_pick_from_area");
    // No frame has run since the call, so these three events come from inside SpawnMoneyUI itself.
    // The others follow once their icons have landed.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.Total("money_pick_from_area"), 30);
    w.Seconds(1.5f);
    EXPECT_EQ(log.Total("money_pick_from_area"), 10.0 * (poolSize + 3));
    // Without a pool at all, the same.
    log.events.clear();
    shared->MoneyUIPooler = nullptr;
    w.hud->SpawnMoneyUI({0, 0, 3}, 40, 2, "money_ground");
    // Both shares of 20 arrive during the call, still as separate events with their own source.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.Total("money_ground"), 40);
}

TEST(GUIManager, MoneyInFlightIsCreditedWhenASceneChangeTakesTheIconsBack) {
    HudWorld w;
    PickLog log;
    w.hud->SpawnMoneyUI({0, 0, 3}, 100, 5, "money_pick_from_area");
    // Two frames are too few for a landing, so the whole 100 is still in the air when the scene
    // changes.
    w.Frames(2);
    ASSERT_TRUE(log.events.empty());
    w.level->RestartLevel(0);
    w.Frames(3);
    EXPECT_EQ(log.Total("money_pick_from_area"), 100);
    // The starting 50 plus the 100 that was in flight: the restart keeps the balance and loses no
    // share.
    EXPECT_EQ(w.progress->GetItemQuantity(ItemType::Gold), 150);
    // Once only: the killed flights do not land later in the new scene.
    w.Seconds(2);
    // Five icons, five events in total. A flight that outlived the restart would add a sixth.
    EXPECT_EQ(log.events.size(), 5u);
    auto* pool = Utils::LevelSharedManager::Instance()->MoneyUIPooler.Get();
    for (const auto& icon : pool->GetPoolObjects()) EXPECT_FALSE(icon->gameObject().activeSelf());
    // The display is asked for anew because w.hud was looked up before the restart.
    ASSERT_NE(GUIManager::Instance(), nullptr);
    EXPECT_EQ(w.TextOf("GoldText"), "150");
}

TEST(GUIManager, ThePriceDifferenceShowsItsSignInItsColour) {
    HudWorld w;
    w.hud->ShowGasPriceText(true);
    auto* text = w.Find<Engine::Text>("GasPriceDiffText");
    ASSERT_NE(text, nullptr);
    struct Case {
        float price, base;
        const char* text;
        glm::vec4 colour;
    };
    // Each case passes its base as the old base too, so only the gap between price and base is at
    // work. 1.5 against 2.0 gives a minus sign, a space and the size of the gap without a sign of
    // its own.
    for (Case c : {Case{2.5f, 2.0f, "+ 0.50 $", w.hud->GasPricePlusColor},
                   Case{1.5f, 2.0f, "- 0.50 $", w.hud->GasPriceNegativeColor},
                   Case{2.0f, 2.0f, "0.00 $", w.hud->GasPriceEqualColor}}) {
        Utils::EventManager::TriggerEvent(w.Price(c.price, c.base, c.base));
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->color, c.colour) << c.text;
    }
    // Guards the table above: if both colours were equal, the colour checks could not tell the two
    // sides apart.
    EXPECT_NE(w.hud->GasPricePlusColor, w.hud->GasPriceNegativeColor);
}

TEST(GUIManager, TheWarningStaysThreeSecondsAfterTheLastBasePriceChange) {
    HudWorld w;
    w.hud->ShowGasPriceText(true);
    EXPECT_FALSE(w.hud->IsGasPriceDiffWarningShown());
    // The price moving alone does not warn.
    Utils::EventManager::TriggerEvent(w.Price(2.2f, 2.0f, 2.0f));
    EXPECT_FALSE(w.hud->IsGasPriceDiffWarningShown());
    // The base goes from 2.0 to 2.1 while the price stays at 2.2, which is what sets the warning
    // off. It must be up at once, before another frame runs.
    Utils::EventManager::TriggerEvent(w.Price(2.2f, 2.1f, 2.0f));
    EXPECT_TRUE(w.hud->IsGasPriceDiffWarningShown());
    EXPECT_TRUE(w.hud->IsWarningEffectActive());
    EXPECT_TRUE(w.Shown("WarningEffect"));
    w.Seconds(2);
    // A second change during the warning starts the three seconds again, moving the end from 3 s
    // to 5 s after the first change. The checks at 4.5 s and 5.2 s lie on either side of it.
    Utils::EventManager::TriggerEvent(w.Price(2.2f, 2.3f, 2.1f));
    w.Seconds(2.5f);  // 4.5 s after the first change, 2.5 s after the second
    EXPECT_TRUE(w.hud->IsGasPriceDiffWarningShown());
    w.Seconds(0.7f);
    EXPECT_FALSE(w.hud->IsGasPriceDiffWarningShown());
    EXPECT_FALSE(w.hud->IsWarningEffectActive());
    EXPECT_FALSE(w.Shown("WarningEffect"));
}

TEST(GUIManager, APriceBelowTheBasePulsesUntilItIsRaised) {
    HudWorld w;
    w.hud->ShowGasPriceText(true);
    auto* parent = Engine::GameObject::Find("GasPriceDiffTextParent");
    ASSERT_NE(parent, nullptr);
    EXPECT_FALSE(w.hud->IsPriceDiffTextPulsing());
    // The base is the same before and after, so the pulse begins at once, without a punch to wait
    // for.
    Utils::EventManager::TriggerEvent(w.Price(1.8f, 2.0f, 2.0f));
    EXPECT_TRUE(w.hud->IsPriceDiffTextPulsing());
    w.Seconds(0.2f);
    EXPECT_GT(parent->transform().localScale().x, 1.01f);
    // A price equal to the base is enough to end the pulse. The scale must be back at exactly 1 in
    // the same call, or the text would stay enlarged.
    Utils::EventManager::TriggerEvent(w.Price(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(w.hud->IsPriceDiffTextPulsing());
    EXPECT_FLOAT_EQ(parent->transform().localScale().x, 1.0f);
    // A base price change waits for its punch before it decides.
    Utils::EventManager::TriggerEvent(w.Price(1.8f, 2.0f, 1.9f));
    // The price is 0.2 below the base, yet no pulse runs while the punch plays; half a second
    // later the punch is over and the pulse has begun.
    EXPECT_FALSE(w.hud->IsPriceDiffTextPulsing());
    w.Seconds(0.5f);
    EXPECT_TRUE(w.hud->IsPriceDiffTextPulsing());
}

TEST(GUIManager, TheFirstTapStartsTheLevelAndClearsThePrompt) {
    HudWorld w;
    EXPECT_TRUE(w.Shown("TouchToStart"));
    EXPECT_TRUE(w.Shown("LevelText"));
    EXPECT_EQ(w.TextOf("LevelText"), "DAY 1");
    EXPECT_EQ(w.TextOf("ProgressLevelText"), "1");
    EXPECT_FALSE(w.level->IsLevelActive());
    Engine::UiAutomation::TapAt({540, 900});
    w.Frames(3);
    EXPECT_TRUE(w.level->IsLevelActive());
    EXPECT_FALSE(w.Shown("TouchToStart"));
    EXPECT_FALSE(w.Shown("LevelText"));
    // This site starts its inflation with the level: the station shows the price box and the stars.
    EXPECT_TRUE(w.Shown("GasPriceDiffContainer"));
    EXPECT_TRUE(w.Shown("StarContainer"));
    w.Frames(2);
    // The amount comes from the running station, so only the currency ending is checked.
    const std::string price = w.TextOf("GasPriceDiffText");
    EXPECT_NE(price.find(" $"), std::string::npos) << price;
}

TEST(GUIManager, AFailedLevelShowsItsResultWithTheMoneyGained) {
    HudWorld w;
    // Added to the starting 50. The result below must read 120, the gain of this level, and not
    // the balance of 170.
    w.level->PickItem(ItemType::Gold, 120, "test");
    w.level->LevelFailed();
    w.Seconds(1);
    // The panel opens with a delay: not yet at 1 s, but there at 2.2 s.
    EXPECT_FALSE(w.hud->IsResultShown());
    w.Seconds(1.2f);
    ASSERT_TRUE(w.hud->IsResultShown());
    EXPECT_TRUE(w.Shown("LevelCompletedContainer"));
    EXPECT_EQ(w.TextOf("LevelCompletedText"), "FAILED!");
    EXPECT_EQ(w.TextOf("LevelCompletedGoldText"), "120");
    EXPECT_TRUE(w.Shown("LevelFailContainer"));
    EXPECT_FALSE(w.Shown("LevelSuccessContainer"));
    EXPECT_FALSE(w.Shown("ProgressContainer"));
}

TEST(GUIManager, ACompletedLevelShowsSuccessAndItsBar) {
    HudWorld w;
    auto* slider = w.Find<Engine::Image>("ProgressSliderImage");
    ASSERT_NE(slider, nullptr);
    w.Frames(1);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0);
    w.level->LevelCompleted();
    w.Frames(2);
    // The bar fills within two frames, well ahead of the result panel.
    EXPECT_FLOAT_EQ(slider->fillAmount(), 1);
    w.Seconds(2.2f);
    ASSERT_TRUE(w.hud->IsResultShown());
    EXPECT_EQ(w.TextOf("LevelCompletedText"), "COMPLETED!");
    // Nothing was picked up, so the gain is 0 although the player still owns the starting money.
    EXPECT_EQ(w.TextOf("LevelCompletedGoldText"), "0");
    EXPECT_TRUE(w.Shown("LevelSuccessContainer"));
    EXPECT_FALSE(w.Shown("LevelFailContainer"));
}

TEST(GUIManager, PlayingAFinishedLevelAgainNeverStoresALevelBelowOne) {
    struct Case {
        int savedIndex, storedIndex;
    };
    // The stored index is one less than the saved one, but stops at 1: 3 gives 2, 2 gives 1 and 1
    // stays 1.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        HudWorld w;
        w.progress->SetLevel(c.savedIndex);
        w.hud->RestartLevelAfterCompleted();
        EXPECT_EQ(w.progress->GetCurrentLevelIndex(), c.storedIndex) << c.savedIndex;
        ASSERT_NE(w.progress->GetLevel(w.progress->GetCurrentLevelIndex()), nullptr);
        EXPECT_EQ(w.progress->GetLevelToLoad(), w.progress->GetLevel(c.storedIndex)->LevelName);
        // Passes when the button is not found or is found but disabled. Either way it cannot be
        // pressed a second time, which would step the level back again.
        EXPECT_FALSE(w.Find<Engine::Button>("LevelWinRestartButton") &&
                     w.Find<Engine::Button>("LevelWinRestartButton")->interactable);
    }
}

TEST(GUIManager, TheHapticsSwitchTurnsHapticsOffAndOnAndIsSaved) {
    HudWorld w;
    auto* haptics = HapticManager::Instance();
    auto* icon = w.Find<Engine::Image>("HapticButton");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(haptics->IsEnabled);
    EXPECT_EQ(icon->sprite, w.hud->HapticEnabledSprite);
    // Haptics start switched on, so three taps give off, on, off. The third shows that the switch
    // works again after a full round.
    for (bool expected : {false, true, false}) {
        ASSERT_TRUE(Engine::UiAutomation::Tap("HapticButtonBack"));
        w.Frames(3);
        EXPECT_EQ(haptics->IsEnabled, expected);
        EXPECT_EQ(w.progress->GetHapticEnabled(), expected);
        EXPECT_EQ(icon->sprite, expected ? w.hud->HapticEnabledSprite : w.hud->HapticDisabledSprite);
        // After three frames the save may still be waiting or may already be written; both count.
        EXPECT_TRUE(w.progress->IsSaveQueued() || w.progress->WriteCount() > 0);
    }
    // The tap on the switch is a button press, not a walk: the joystick stayed hidden.
    EXPECT_LT(glm::distance(w.BodyPosition(), glm::vec3(0)), 0.01f);
}

TEST(GUIManager, TheZoneChangeFadeCoversTheScreenAndBlocksInput) {
    HudWorld w;
    auto* fade = w.Find<Engine::CanvasGroup>("ZoneChangeContainer");
    ASSERT_EQ(fade, nullptr);  // hidden until a change
    w.hud->ShowZoneChangeUI(true);
    // Searched for again because the first lookup returned null while the object was hidden.
    fade = w.Find<Engine::CanvasGroup>("ZoneChangeContainer");
    ASSERT_NE(fade, nullptr);
    // Input is blocked from the first moment, while the cover is still fully transparent;
    // otherwise taps would get through during the fade.
    EXPECT_TRUE(fade->blocksRaycasts);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    // The wide limits only ask that the fade is under way at 0.4 s; at 0.9 s it must be complete.
    w.Seconds(0.4f);
    EXPECT_GT(fade->alpha, 0.2f);
    EXPECT_LT(fade->alpha, 0.8f);
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    // A zone change reports its level completed: the fade stays, no result panel opens under it.
    Utils::EventManager::TriggerEvent(LevelEvent{LevelEventType::Completed, nullptr});
    EXPECT_FALSE(w.hud->IsResultShown());
    w.hud->ShowZoneChangeUI(false);
    // Input is free as soon as the fade-out begins, before the picture has cleared.
    EXPECT_FALSE(fade->blocksRaycasts);
    w.Seconds(1);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    EXPECT_FALSE(fade->gameObject().activeSelf());
}

TEST(GUIManager, AZoneChangeFadesOutTheSiteAndTheNextSiteFadesIn) {
    HudWorld w;
    auto* hudObject = &w.hud->gameObject();
    auto* changer = Engine::GameObject::Create("ChangeZone")->AddComponent<ChangeZone>();
    // Wires the event to a method by name, with key 5 standing for the display's object. LoadZone
    // then calls ShowZoneChangeUI(true) through it, and the test never starts the fade itself.
    Testing::SetFields(
        *changer,
        {{"_levelProgressId", 2},
         {"_delay", 1},
         {"_onZoneChangeStarted",
          {{{"target", 5}, {"component", "GUIManager"}, {"method", "ShowZoneChangeUI"}, {"argument", true}}}}},
        {{5, hudObject}});
    changer->LoadZone();
    auto* fade = w.Find<Engine::CanvasGroup>("ZoneChangeContainer");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->blocksRaycasts);
    w.Seconds(0.5f);
    EXPECT_FALSE(w.hud->IsResultShown());  // the level's Completed on the way out opens no panel
    // Gives an empty name when no scene is active, so the loop below can keep polling during the
    // change.
    auto activeScene = [] {
        Engine::Scene* scene = Engine::SceneManager::Instance().GetActiveScene();
        return scene ? scene->name() : std::string();
    };
    // Stops at the first frame in which the new scene is active, because the checks after it need
    // the start of its fade. The limit of 180 frames turns a change that never comes into a
    // failure instead of an endless loop.
    for (int frame = 0; frame < 180 && activeScene() != "gas_station_2"; ++frame) w.Frames(1);
    ASSERT_EQ(activeScene(), "gas_station_2");
    w.Frames(1);
    // The new site's display starts covered and clears; no "tap to start" on a later site.
    GUIManager* next = GUIManager::Instance();
    ASSERT_NE(next, nullptr);
    // Only the address of the earlier display is compared; w.hud must not be dereferenced after
    // the scene change.
    EXPECT_NE(next, w.hud);
    auto* nextFade = w.Find<Engine::CanvasGroup>("ZoneChangeContainer");
    ASSERT_NE(nextFade, nullptr);
    EXPECT_FALSE(nextFade->blocksRaycasts);
    // One frame in, the cover is still almost opaque, yet input is already free.
    EXPECT_GT(nextFade->alpha, 0.9f);
    EXPECT_FALSE(w.Shown("TouchToStart"));
    w.Seconds(1);
    EXPECT_EQ(w.Find<Engine::CanvasGroup>("ZoneChangeContainer"), nullptr);
}

// A panel of the station: showing it holds the player still; closing it, or a tutorial coming up,
// lets it walk again.
TEST(BaseStationUI, AShownPanelHoldsThePlayerUntilItCloses) {
    // Both ways of closing run through the same steps, each in a world of its own.
    enum class Close { Button, Tutorial };
    for (Close close : {Close::Button, Close::Tutorial}) {
        HudWorld w;
        auto* panelObject = Engine::GameObject::Create("PricePanel");
        auto* container = Engine::GameObject::Create("PricePanelContainer");
        container->AddComponent<Engine::CanvasGroup>();
        container->transform().SetParent(&panelObject->transform(), false);
        // Off while the component is added and its fields are set, so that the panel becomes
        // active only with its name and container in place.
        panelObject->SetActive(false);
        auto* panel = panelObject->AddComponent<BaseStationUI>();
        Testing::SetFields(*panel, {{"_viewName", "gas_price"}, {"_container", 7}}, {{7, container}});
        panelObject->SetActive(true);
        // The container was created active, so it is the panel's activation that hides it.
        EXPECT_FALSE(container->activeSelf());
        EXPECT_FALSE(panel->IsShowing());

        panel->ShowUI(true);
        EXPECT_TRUE(panel->IsShowing());
        EXPECT_TRUE(container->activeSelf());
        const glm::vec3 start = w.BodyPosition();
        // The touch goes down and the stick is pushed while the panel is open; a full second of
        // this must not move the body.
        w.Press();
        w.Frames(1);
        w.Stick({1, 0});
        w.Seconds(1);
        EXPECT_NEAR(glm::distance(w.BodyPosition(), start), 0, 1e-4f);
        if (close == Close::Button) {
            panel->OnCloseButtonClicked();
        } else {
            // A tutorial reported as shown has to close the panel without a press on its button.
            Utils::EventManager::TriggerEvent(TutorialShownEvent{nullptr, true});
        }
        EXPECT_FALSE(panel->IsShowing());
        EXPECT_FALSE(container->activeSelf());
        w.Seconds(0.5f);
        // The stick has been held all along, so the player sets off without a new touch once the
        // panel is gone.
        EXPECT_GT(glm::distance(w.BodyPosition(), start), 1.0f);
        w.Lift();
    }
}

}  // namespace

namespace {

// A counter of one currency on another screen: it shows the balance and follows its own currency.
TEST(CurrencyUI, ShowsItsBalanceAndFollowsOnlyItsCurrency) {
    HudWorld w;
    auto* label = Engine::GameObject::Create("StarBalance");
    label->SetActive(false);
    auto* text = label->AddComponent<Engine::Text>();
    auto* counter = label->AddComponent<CurrencyUI>();
    // The 2 selects the currency, stars as the checks below show, while 3 is a key that leads back
    // to the label itself.
    Testing::SetFields(*counter, {{"_currency", 2}, {"_currencyText", 3}}, {{3, label}});
    w.SetBalance(ItemType::Star, 7.4);
    label->SetActive(true);
    // The balance was set before the label was switched on, so it is read on activation and not
    // from an event. 7.4 is shown as 7.
    EXPECT_EQ(text->text, "7");
    w.level->PickItem(ItemType::Star, 5, "test");
    // The full balance is kept and only the text is rounded: 7.4 + 5 = 12.4 gives 12, without
    // waiting for a frame.
    EXPECT_EQ(text->text, "12");
    w.Frames(3);
    EXPECT_GT(label->transform().localScale().x, 1.0f);  // it punches on a change of its currency
    // Lets the punch run out, or the last check would find the label still enlarged.
    w.Seconds(1);
    w.level->PickItem(ItemType::Gold, 100, "test");
    EXPECT_EQ(text->text, "12");
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.0f);
}

}  // namespace
