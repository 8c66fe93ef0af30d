/*
 * Checks how a payment is split into notes, how the notes reach their spots on a pile and are
 * collected, and how a generator makes notes on a timer. Apart from the split arithmetic, the
 * tests run in a station world where the player is kept away from the pile until a test sends him
 * there. Collecting clears the pile and returns the notes to their pool first; the Gold total
 * rises later, through events that PickLog records.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/io/data_folder.h"
#include "engine/physics/collider.h"
#include "library/utils/contact_notifiers.h"
#include "engine/io/preference_store.h"
#include "engine/ui/text.h"
#include "game/core/characters/money.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/simple_object_pooler.h"

namespace {

using namespace StationTesting;
namespace Library = PebblewickGames::Library;

// Registers itself for its own lifetime, so it records only pickups credited while it exists.
// Create it after the world, so that it is destroyed and unregistered first, and do not copy it,
// since the event manager knows it by address.
struct PickLog : Library::Utils::EventListener<PickableItemEvent> {
    std::vector<PickableItemEvent> events;
    PickLog() { Library::Utils::EventManager::AddListener<PickableItemEvent>(this); }
    ~PickLog() override { Library::Utils::EventManager::RemoveListener<PickableItemEvent>(this); }
    void OnPWEvent(PickableItemEvent e) override { events.push_back(e); }
    double Total() const {
        double sum = 0;
        for (const auto& e : events) sum += e.PickedItem.Quantity;
        return sum;
    }
};

// The pile beside the first pump island of the real site, with the player standing well away.
struct PileWorld : StationWorld {
    MoneyZone* zone = nullptr;
    Library::Utils::SimpleObjectPooler* pool = nullptr;
    static constexpr glm::vec3 kAway{-6, 0, 2};

    PileWorld() {
        zone = Find<MoneyZone>("MoneyZone_Pump1");
        pool = Find<Library::Utils::SimpleObjectPooler>("MoneyModelPool");
        // The player has to be away before frames run, or he could collect the starting notes that
        // several tests count.
        Teleport(kAway);
        Frames(2);
        LevelManager::Instance()->StartLevel();
    }
    glm::vec3 ZonePosition() const { return zone->transform().position(); }
    // Counts over the whole pool, not over one pile, so it includes notes of any zone drawing from
    // the same pool, such as the generator further down.
    int ActiveNotes() const {
        int n = 0;
        for (auto& o : pool->GetPoolObjects())
            if (o && o->gameObject().activeSelf()) ++n;
        return n;
    }
    // Stands the player on the pile for a few frames so the pickup can trigger, then moves him off
    // so that notes spawned afterwards stay where they land.
    void Collect() {
        Teleport(ZonePosition());
        Frames(3);
        Teleport(kAway);
        Frames(2);
    }
};

TEST(MoneySplit, PaymentsSplitIntoNotesAndASmallPaymentIsNeverLost) {
    // The rows pin the order of the steps: divide by the split amount, round, hold the result
    // between 1 and the cap, then multiply by the scaler. That is why 100 with a cap of 4 and a
    // scaler of 2 gives 6 notes and not 4. Amounts of zero or less give none.
    struct Case {
        double amount;
        float split;
        int max;
        int scaler;
        int notes;
    } cases[] = {
        {100, 30, 4, 1, 3},  // 3.33 -> 3 notes of 33.33
        {200, 30, 4, 1, 4},  // 6.67 -> capped at 4 notes of 50
        {100, 30, 4, 2, 6},  // scaler 2: 6 notes of 16.67
        {75, 30, 4, 1, 2},   // 2.5 rounds to the even 2
        {45, 30, 4, 1, 2},   // 1.5 rounds to the even 2
        {15, 30, 4, 1, 1},   // 0.5 would round to 0: still one note
        {1, 30, 4, 1, 1},
        {10, 30, 4, 2, 2},   // the one note, times the scaler
        {0, 30, 4, 1, 0},    // nothing bought, nothing paid
        {-5, 30, 4, 1, 0},
        {50, 0, 0, 1, 1},    // split values below 1 count as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneySplitCount(c.amount, c.split, c.max, c.scaler), c.notes)
            << c.amount << " split " << c.split << " max " << c.max << " scaler " << c.scaler;
}

TEST(MoneyZone, StartsWithItsStartingNotesOnTheFirstSpots) {
    PileWorld w;
    ASSERT_NE(w.zone, nullptr);
    // Three notes of 20 make the 60 checked next.
    ASSERT_EQ(w.zone->MoneyCount(), 3);
    EXPECT_DOUBLE_EQ(w.zone->MoneyAmount(), 60);
    for (int i = 0; i < 3; ++i) {
        const std::string spot = "MoneySpot_" + std::to_string(i + 1);
        EXPECT_EQ(w.zone->Moneys()[i]->transform().parent()->gameObject().name(), spot);
        EXPECT_NEAR(glm::distance(w.zone->Moneys()[i]->transform().position(), Engine::GameObject::Find(spot)->transform().position()),
                    0, 1e-4f);
    }
}

TEST(MoneyZone, APaymentFliesOntoThePileAsSplitNotes) {
    PileWorld w;
    w.Collect();
    ASSERT_EQ(w.zone->MoneyCount(), 0);
    int generated = 0;
    // Counts calls, to show below that a payment raises the event once as a whole and not once for
    // each of its three notes.
    w.zone->OnMoneyGenerated().AddListener([&] { ++generated; });
    const glm::vec3 from = w.ZonePosition() + glm::vec3(3, 1, -3);
    w.zone->SpawnMoneySplitted(from, 100);
    w.Frames(1);
    EXPECT_EQ(w.zone->MoneyCount(), 0);  // the notes come one by one
    w.Seconds(1.5f);
    ASSERT_EQ(w.zone->MoneyCount(), 3);
    EXPECT_EQ(generated, 1);
    for (const auto& m : w.zone->Moneys()) EXPECT_NEAR(m->MoneyAmount, 100.0 / 3, 1e-9);
    // Landed: each note lies on its spot, turned as the spot.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(w.zone->Moneys()[i]->transform().localPosition(), glm::vec3(0)), 0, 1e-3f);

    // A small payment still lands as one note.
    w.zone->SpawnMoneySplitted(from, 10);
    w.Seconds(1);
    ASSERT_EQ(w.zone->MoneyCount(), 4);
    EXPECT_DOUBLE_EQ(w.zone->Moneys().back()->MoneyAmount, 10);
    EXPECT_EQ(generated, 2);
}

TEST(MoneyZone, ANoteRisesOnItsWayToThePile) {
    PileWorld w;
    w.Collect();
    const glm::vec3 from = w.ZonePosition() + glm::vec3(4, 0.5f, 0);
    MoneyModel* note = w.zone->SpawnMoney(from, 5, false);
    ASSERT_NE(note, nullptr);
    // A note is parented to its spot as soon as it is spawned, even while it is in the air, so the
    // target can be read before it lands.
    const glm::vec3 spot = note->transform().parent()->position();
    float highest = note->transform().position().y;
    for (int i = 0; i < 40; ++i) {
        w.Frames(1);
        highest = std::max(highest, note->transform().position().y);
    }
    // Measured against the higher of the two ends, so a straight path between them could not pass.
    EXPECT_GT(highest, std::max(from.y, spot.y) + 0.5f);  // an arc, not a slide
    EXPECT_NEAR(glm::distance(note->transform().position(), spot), 0, 1e-3f);
}

TEST(MoneyZone, MoreNotesThanSpotsPileOnTheLastSpot) {
    PileWorld w;
    w.Collect();
    std::vector<Engine::Transform*> spots;
    // Keeps only the parent of each note. Both the order of the spots and their reuse can then be
    // checked by comparing pointers.
    for (int i = 0; i < 20; ++i) spots.push_back(w.zone->SpawnMoney(w.ZonePosition(), 1, true)->transform().parent());
    EXPECT_EQ(spots[0]->gameObject().name(), "MoneySpot_1");
    EXPECT_EQ(spots[14]->gameObject().name(), "MoneySpot_15");
    for (int i = 15; i < 20; ++i) EXPECT_EQ(spots[i], spots[14]);
    // Collection starts the next pile from the first spot again.
    w.Collect();
    EXPECT_EQ(w.zone->SpawnMoney(w.ZonePosition(), 1, true)->transform().parent(), spots[0]);
}

TEST(MoneyZone, ThePlayerCollectsThePileIntoTheSavedTotalThroughTheHud) {
    PileWorld w;
    PickLog log;
    w.zone->SpawnMoneySplitted(w.ZonePosition() + glm::vec3(2, 1, 0), 100);
    w.Seconds(0.1f);  // notes in the air are collected too
    int picked = 0;
    w.zone->OnMoneyPicked().AddListener([&] { ++picked; });
    // Taken before the pickup, so the checks depend on the gain and not on the gold the player
    // starts with.
    const double before = ProgressManager::Instance()->GetItemQuantity(ItemType::Gold);
    w.Seconds(1.5f);
    ASSERT_EQ(w.zone->MoneyCount(), 6);  // 3 starting notes of 20 and the payment of 100
    EXPECT_EQ(w.ActiveNotes(), 6);

    w.Teleport(w.ZonePosition());
    w.Frames(3);
    EXPECT_EQ(w.zone->MoneyCount(), 0);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(w.ActiveNotes(), 0);  // every note back in its pool, off the pile's spots
    // Pooled notes must be detached from the pile as well as inactive. rfind with position 0
    // returns 0 only when the parent's name begins with the prefix, so any other result means the
    // note has left its spot.
    for (auto& o : w.pool->GetPoolObjects())
        EXPECT_NE(o->transform().parent()->gameObject().name().rfind("MoneySpot_", 0), 0u);
    EXPECT_TRUE(log.events.empty());  // credited when the icons reach the counter
    EXPECT_DOUBLE_EQ(ProgressManager::Instance()->GetItemQuantity(ItemType::Gold), before);

    w.Seconds(2);
    ASSERT_EQ(log.events.size(), 6u);
    for (const auto& e : log.events) {
        EXPECT_EQ(e.PickedItem.Type, ItemType::Gold);
        EXPECT_EQ(e.Source, kMoneyPickFromAreaSource);
    }
    // Three starting notes of 20 plus the payment of 100.
    EXPECT_NEAR(log.Total(), 160, 1e-6);
    EXPECT_NEAR(ProgressManager::Instance()->GetItemQuantity(ItemType::Gold), before + 160, 1e-6);
    // ...and the stored document holds the new total.
    const auto stored =
        Engine::Storage::Current().preferences().GetString(ProgressManager::PlayerDataPrefKey).value_or("");
    ASSERT_FALSE(stored.empty());
    // Looks for the digits of the whole-number total anywhere in the saved text, without depending
    // on the document's layout.
    EXPECT_NE(stored.find(std::to_string(static_cast<int>(before + 160))), std::string::npos) << stored;

    // Standing on an empty pile does nothing.
    w.Frames(10);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(log.events.size(), 6u);
}

// A generator built in the site: three spots, a note worth 7.5 every 2 s.
struct GeneratorWorld : PileWorld {
    MoneyGenerateZone* gen = nullptr;
    Engine::Text* label = nullptr;
    Engine::GameObject* go = nullptr;

    GeneratorWorld() {
        go = Engine::GameObject::Create("Generator");
        // Kept inactive while it is put together, so that the generator does not start before its
        // collider, spots and fields are in place. The last lines switch it on.
        go->SetActive(false);
        go->transform().SetPosition({-8, 0, -2});
        std::vector<Engine::GameObject*> spots;
        for (int i = 0; i < 3; ++i) {
            spots.push_back(Engine::GameObject::Create("GenSpot", &go->transform()));
            spots.back()->transform().SetLocalPosition({0, 0.17f * i, 0});
        }
        auto* labelGo = Engine::GameObject::Create("Label", &go->transform());
        label = labelGo->AddComponent<Engine::Text>();
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.5f, 1, 1.5f});
        box->SetCenter({0, 0.5f, 0});
        auto* trigger = go->AddComponent<Library::Utils::TriggerNotifier>();
        trigger->TriggerLayer = 1;
        gen = go->AddComponent<MoneyGenerateZone>();
        // The notifier only reports contacts; these two handlers pass them on to the generator.
        // The stay handler matters when notes appear while the player is already standing in the
        // zone.
        trigger->OnEnterEvent.AddListener([this](Engine::Collider* c) { gen->OnPlayerMoneyPickTriggerEntered(*c); });
        trigger->OnStayEvent.AddListener([this](Engine::Collider* c) { gen->OnPlayerMoneyPickTriggerStayed(*c); });
        // The numbers 1 to 5 in the field values are ids, matched to objects by the map in the
        // last argument. The generator shares the pile's note pool.
        SetFields(*gen,
                  {{"_moneyGenerateTime", 2},
                   {"_moneyCurve", nlohmann::json::parse(R"({"Keys":[{"Time":0,"Value":7.5},{"Time":1,"Value":7.5}]})")},
                   {"_moneyPositioners", {1, 2, 3}},
                   {"_moneyText", 4},
                   {"_moneyPooler", 5}},
                  {{1, spots[0]}, {2, spots[1]}, {3, spots[2]}, {4, labelGo}, {5, &pool->gameObject()}});
        go->SetActive(true);
        Frames(1);
    }
};

TEST(MoneyGenerateZone, FillsOnItsTimerUntilFullThenWaitsForThePlayer) {
    GeneratorWorld w;
    w.Seconds(3);
    EXPECT_EQ(w.gen->MoneyCount(), 0);  // locked: inert, label untouched
    EXPECT_EQ(w.label->text, "");

    w.gen->Unlock(true);
    EXPECT_EQ(w.label->text, "0/21");  // floor(7.5) per note, three spots
    // 1.9 s and then 2.1 s after unlocking bracket the interval of 2 s.
    w.Seconds(1.9f);
    EXPECT_EQ(w.gen->MoneyCount(), 0);
    w.Seconds(0.2f);
    ASSERT_EQ(w.gen->MoneyCount(), 1);
    EXPECT_DOUBLE_EQ(w.gen->Moneys()[0]->MoneyAmount, 7);
    // The label is checked a frame after the note appears, which gives it time to be redrawn.
    w.Frames(1);
    EXPECT_EQ(w.label->text, "7/21");
    // Brings the time since unlocking to just over 6.2 s, past the third note at 6 s.
    w.Seconds(4.1f);
    EXPECT_EQ(w.gen->MoneyCount(), 3);
    w.Frames(1);
    EXPECT_EQ(w.label->text, "FULL");
    // Time for five more notes if the timer ignored the limit of three spots.
    w.Seconds(10);
    EXPECT_EQ(w.gen->MoneyCount(), 3);  // the timer stands still while full

    PickLog log;
    w.Teleport(w.go->transform().position());
    w.Frames(2);
    EXPECT_EQ(w.gen->MoneyCount(), 0);  // the player standing on it collects it
    w.Seconds(2);
    EXPECT_NEAR(log.Total(), 21, 1e-9);
}

TEST(MoneyGenerateZone, CollectionEmptiesItAndTheNextNoteComesAFullIntervalLater) {
    GeneratorWorld w;
    w.gen->Unlock(true);
    w.Seconds(6.2f);
    ASSERT_EQ(w.gen->MoneyCount(), 3);
    // If the timer kept running here, the next note would appear right after the collection
    // instead of 2 s later.
    w.Seconds(3);  // full for a while
    PickLog log;
    // Collects directly, without the player and the trigger, so the moment from which the next
    // interval counts is known exactly.
    w.gen->EarnMoney();
    EXPECT_EQ(w.gen->MoneyCount(), 0);
    EXPECT_EQ(w.gen->CurrentMoneyAmount(), 0);
    EXPECT_EQ(w.ActiveNotes(), 3);  // the pile's starting notes only
    w.Seconds(1.9f);
    EXPECT_EQ(w.gen->MoneyCount(), 0);
    w.Seconds(0.2f);
    EXPECT_EQ(w.gen->MoneyCount(), 1);
    // Leaves the collected money time to be credited. Only the 21 from the three notes may be in
    // the log, because the new note has not been picked up.
    w.Seconds(1.5f);
    EXPECT_NEAR(log.Total(), 21, 1e-9);

    // A profit offer scales the next notes (floored).
    StationManager::Instance()->SetIncomeScaler(1.5f);
    // 7.5 * 1.5 is 11.25, floored to 11. Flooring the base value to 7 first would give 10.
    EXPECT_EQ(w.gen->GetMoney(), 11);  // floor(7.5 * 1.5)
    // The manager is shared through Instance(), so the factor is put back for whatever uses it
    // next.
    StationManager::Instance()->SetIncomeScaler(1);
}

}  // namespace
