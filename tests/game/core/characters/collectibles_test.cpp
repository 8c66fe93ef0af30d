/*
 * Drives the pickups on the ground through a running station world and listens for the event each
 * one raises. A helper places a collectible with a trigger sphere, the player is teleported onto
 * it, and some simulated time passes before the log is read. The tests pin down what was granted,
 * that it was granted once, and what became of the object: a note is deactivated and kept, a
 * picked item is destroyed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/core/characters/item_picker.h"
#include "game/core/characters/money.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "station_world.h"

namespace {

using namespace StationTesting;

struct PickLog : Utils::EventListener<PickableItemEvent> {
    std::vector<PickableItemEvent> events;
    // Registration lives as long as the log. The tests declare the log after the world, so it
    // unregisters before the world is torn down.
    PickLog() { Utils::EventManager::AddListener<PickableItemEvent>(this); }
    ~PickLog() override { Utils::EventManager::RemoveListener<PickableItemEvent>(this); }
    void OnPWEvent(PickableItemEvent e) override { events.push_back(e); }
};

// An object with a trigger sphere at p, its component set up before it wakes.
template <class T>
T* Collectible(glm::vec3 p) {
    auto* go = Engine::GameObject::Create(typeid(T).name());
    go->SetActive(false);
    go->transform().SetPosition(p);
    auto* sphere = go->AddComponent<Engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.6f);
    sphere->SetCenter({0, 0.5f, 0});
    T* c = go->AddComponent<T>();
    go->SetActive(true);
    return c;
}

TEST(Money, AGroundNoteIsWorthTenAndIsCollectedOnce) {
    StationWorld w;
    PickLog log;
    Money* note = Collectible<Money>({0, 0, -6});
    Engine::Ref<Engine::GameObject> noteObject(&note->gameObject());
    w.Seconds(0.2f);
    // The note lies there for 0.2 s with no player sent to it, which shows that the later event
    // comes from the teleport.
    EXPECT_TRUE(log.events.empty());
    w.Teleport({0, 0, -6});
    w.Seconds(0.2f);
    // Picked up at once (given back to its pool), credited when its icon reaches the money counter.
    ASSERT_TRUE(noteObject);
    EXPECT_FALSE(noteObject->activeSelf());
    EXPECT_TRUE(log.events.empty());
    w.Seconds(1.5f);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].PickedItem.Type, ItemType::Gold);
    EXPECT_EQ(log.events[0].PickedItem.Quantity, 10);
    EXPECT_EQ(log.events[0].Source, "money_ground");
    // The next two checks read the note itself, so they need its object to exist still.
    ASSERT_TRUE(noteObject);
    EXPECT_FALSE(noteObject->activeSelf());  // given back, not destroyed
    EXPECT_FALSE(note->IsPicked());
    w.Seconds(0.5f);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST(ItemPicker, GrantsItsItemOnceToTheLayersItPicksFrom) {
    struct Case {
        int layerMask;
        size_t grants;
    };
    // A mask of ~0 has every layer bit set, while 1 << 5 accepts layer 5 alone. No grant in the
    // second case means the player's collider is on another layer.
    for (Case c : {Case{~0, 1}, Case{1 << 5, 0}}) {
        StationWorld w;
        PickLog log;
        ItemPicker* star = Collectible<ItemPicker>({2, 0, -6});
        star->ItemToPick = {ItemType::Star, 3};
        star->LayerToPick = c.layerMask;
        Engine::Ref<Engine::GameObject> starObject(&star->gameObject());
        w.Teleport({2, 0, -6});
        w.Seconds(0.3f);
        ASSERT_EQ(log.events.size(), c.grants) << c.layerMask;
        if (c.grants) {
            EXPECT_EQ(log.events[0].PickedItem.Type, ItemType::Star);
            EXPECT_EQ(log.events[0].PickedItem.Quantity, 3);
            EXPECT_EQ(log.events[0].Source, "item_picker");
            EXPECT_FALSE(starObject);  // the collectible is gone
        } else {
            EXPECT_TRUE(starObject);
        }
    }
}

}  // namespace
