/*
 * Tests a picker that carries a pile of stacks from a supply to a drop. A rig wires a pool, a
 * supply, a drop and a carrier with the picker on it, then steps the runtime in fixed frames. The
 * tests call the area enter and exit methods themselves instead of walking into colliders, so
 * timing depends only on the steps taken. The expected times rest on one transfer per second, the
 * first coming at once when the last one is long past.
 */
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/set_fields.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/boot/component_catalog.h"
#include "game/core/characters/stack_item.h"
#include "game/core/characters/stack_item_picker.h"
#include "game/core/characters/stack_supply_point.h"
#include "library/utils/simple_object_pooler.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace LibUtils = PebblewickGames::Library::Utils;
constexpr float kFrame = 1.0f / 60.0f;
using Testing::SetFields;

// Adds T to an inactive object, sets its fields, then activates it (so Awake sees the fields).
template <class T>
T* Make(const char* name, nlohmann::ordered_json fields, std::map<int, Engine::GameObject*> ids = {},
        Engine::Transform* parent = nullptr) {
    // Numbers in the fields that stand for object references are looked up in ids, so {"_pooler",
    // 1} with {1, object} points the field at that object.
    auto* go = Engine::GameObject::Create(name, parent);
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    SetFields(*c, std::move(fields), std::move(ids));
    go->SetActive(true);
    return c;
}

struct Carrier : IStackItemPickController {
    // Both answers default to yes, so a test that attaches this carrier lets the picker pick and
    // put without further setup.
    bool canPick = true, canPut = true;
    bool CanPickStackItem() override { return canPick; }
    bool CanPutStackItem() override { return canPut; }
    bool PlayHapticOnItemPut() override { return false; }
};

struct StackRig {
    // First member, so it is constructed before the objects made in the constructor and destroyed
    // after the other members. The raw pointers below do not own what they point to.
    Engine::Runtime rt;
    Engine::GameObject* box;
    LibUtils::SimpleObjectPooler* pooler;
    StackSupplyPoint* supply;
    StackDropPoint* drop;
    StackItemPicker* picker;
    Engine::GameObject* container;
    std::vector<std::pair<int, int>> counts;
    int pickStarted = 0, putEnded = 0;

    // A drop capacity of 0 means no limit, not a drop that takes nothing.
    explicit StackRig(int capacity = 4, int dropCapacity = 0) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        box = Engine::GameObject::Create("Box");
        // Differs from the picker's _itemLayerOnPick of 7, so a test can tell a carried box from
        // one that has got its own layer back.
        box->SetLayer(3);
        box->AddComponent<StackItem>();
        SetFields(*box->GetComponent<StackItem>(), {{"_sizeY", 0.5}});
        box->AddComponent<Engine::BoxCollider>();
        // The box is the pattern the pool copies, so it stays hidden itself.
        box->SetActive(false);
        pooler = Make<LibUtils::SimpleObjectPooler>("Pool", {{"ObjectToPool", 1}, {"PoolSize", 12}}, {{1, box}});
        // The supply starts full at 10 with a refill interval of 0, and the tests count on it not
        // refilling: four picks leave 6. The pool of 12 covers all ten stacks.
        supply = Make<StackSupplyPoint>("Supply", {{"_pooler", 1}, {"_capacity", 10}, {"_startCount", 10},
                                                   {"_refillInterval", 0}}, {{1, &pooler->gameObject()}});
        drop = Make<StackDropPoint>("Drop", {{"_capacity", dropCapacity}, {"_consumeInterval", 0}});
        auto* carrier = Engine::GameObject::Create("Carrier");
        carrier->transform().SetPosition({5, 0, 5});
        container = Engine::GameObject::Create("Back", &carrier->transform());
        container->transform().SetLocalPosition({0, 1, -0.5f});
        picker = Make<StackItemPicker>("Picker", {{"_itemMaxCount", capacity}, {"_itemLayerOnPick", 7},
                                                  {"_stackContainer", 1}}, {{1, container}}, &carrier->transform());
        // The listeners capture this, so the rig must stay where it was built; a copy would leave
        // them pointing at the first one.
        picker->ItemCountChangedEvent().AddListener([this](int o, int n) { counts.emplace_back(o, n); });
        picker->OnPickStarted().AddListener([this] { ++pickStarted; });
        picker->OnPutEnded().AddListener([this] { ++putEnded; });
        Seconds(1.5f);  // well past the start, so a first visit picks at once
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame, since the cast alone cuts down. 0.9 s
        // is 54 frames, and kFrame itself gives exactly one.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) rt.Step(kFrame);
    }
};

TEST(StackItemPicker, FillsOneStackPerIntervalUpToItsCapacity) {
    StackRig rig;
    rig.picker->OnPickAreaEntered(*rig.supply);
    rig.Seconds(kFrame);
    EXPECT_EQ(rig.picker->ItemCount(), 1);  // away longer than an interval: at once
    // Each entry waits on from the last. Counted from entering, the checks fall near 0.92, 1.12,
    // 2.12 and 3.12 s, just around the picks due at 1, 2 and 3 s. The last two entries show that a
    // full pile stays at 4.
    const std::pair<float, int> timeline[] = {{0.9f, 1}, {0.2f, 2}, {1.0f, 3}, {1.0f, 4}, {1.0f, 4}, {2.0f, 4}};
    for (auto [wait, expected] : timeline) {
        rig.Seconds(wait);
        EXPECT_EQ(rig.picker->ItemCount(), expected) << Engine::Time::time();
    }
    EXPECT_EQ(rig.supply->StackCount(), 6);
    const std::vector<std::pair<int, int>> counts{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    EXPECT_EQ(rig.counts, counts);
    // Four stacks in one visit raise the start event once, not once per stack.
    EXPECT_EQ(rig.pickStarted, 1);
    // While full the timer kept running: a freed place is filled at once.
    rig.picker->RemoveLastItem(true);
    rig.Seconds(kFrame);
    EXPECT_EQ(rig.picker->ItemCount(), 4);
}

// The picker holds the areas it stands in through checked handles: an area destroyed under it, with
// no exit heard, is simply gone (under ASan a kept raw pointer would be read after free here).
TEST(StackItemPicker, AnAreaDestroyedWhileItStandsInsideIsDropped) {
    Carrier carrier;
    StackRig rig(4, 10);
    rig.picker->OnPickAreaEntered(*rig.supply);
    // One stack at once and one after a second make two, leaving room for two more, so the picker
    // still wants to pick when the supply goes.
    rig.Seconds(1.2f);
    ASSERT_EQ(rig.picker->ItemCount(), 2);
    Engine::Destroy(&rig.supply->gameObject());
    rig.Seconds(2.5f);
    EXPECT_EQ(rig.picker->ItemCount(), 2) << "nothing more is taken from the gone area";

    // Putting needs a controller to ask, so it is attached before the drop is entered; picking
    // above worked without one.
    rig.picker->Controller = &carrier;
    rig.picker->OnDropAreaEntered(*rig.drop);
    rig.Seconds(0.5f);  // one at once, the next due after an interval
    ASSERT_EQ(rig.picker->ItemCount(), 1);
    Engine::Destroy(&rig.drop->gameObject());
    // Long enough for two more puts to fall due, so an unchanged count is not just a matter of
    // timing.
    rig.Seconds(2.5f);
    EXPECT_EQ(rig.picker->ItemCount(), 1) << "nothing more is put into the gone machine";
}

TEST(StackItemPicker, ComingBackSoonerThanAnIntervalWaitsOutTheRest) {
    struct Case {
        float away;
        float firstPickAfter;  // seconds after re-entering
    };
    // The interval runs on while the picker is away: 0.4 s away leaves 0.6 s to wait. The count is
    // checked at 0.55 s, still 1, and at 0.65 s, now 2. After 3 s away nothing is left to wait, so
    // the short wait below is enough.
    for (Case c : {Case{0.4f, 0.6f}, Case{3.0f, 0.0f}}) {
        StackRig rig;
        rig.picker->OnPickAreaEntered(*rig.supply);
        rig.Seconds(kFrame);
        ASSERT_EQ(rig.picker->ItemCount(), 1);
        rig.picker->OnPickAreaExited(*rig.supply);
        rig.Seconds(c.away);
        rig.picker->OnPickAreaEntered(*rig.supply);
        if (c.firstPickAfter > 0) {
            rig.Seconds(c.firstPickAfter - 0.05f);
            EXPECT_EQ(rig.picker->ItemCount(), 1) << c.away;
        }
        rig.Seconds(0.1f);
        EXPECT_EQ(rig.picker->ItemCount(), 2) << c.away;
    }
}

TEST(StackItemPicker, StacksFlyOntoThePileAtTheirHeightsAndStopPushing) {
    StackRig rig;
    rig.picker->OnPickAreaEntered(*rig.supply);
    // Picks fall at about 0, 1, 2 and 3 s, so the count is already 4 here although the last stack
    // may still be in flight.
    rig.Seconds(3.6f);
    ASSERT_EQ(rig.picker->ItemCount(), 4);
    rig.Seconds(0.6f);  // the last flight lands
    const auto& items = rig.picker->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        StackItem* s = items[i].Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->transform().parent(), &rig.container->transform());
        // Each box is 0.5 high by its _sizeY, so the four rest at 0, 0.5, 1.0 and 1.5 in the
        // container's own space.
        EXPECT_NEAR(s->transform().localPosition().y, 0.5f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(s->transform().localPosition().x, 0, 1e-3f);
        // Compared with the identity rotation, taking the absolute value because a quaternion and
        // its negation turn the same way.
        EXPECT_NEAR(std::abs(glm::dot(s->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1, 1e-4f);
        EXPECT_EQ(s->gameObject().layer(), 7);
        EXPECT_TRUE(s->GetComponent<Engine::Collider>()->isTrigger());
        EXPECT_FALSE(s->IsMoving());
    }
    // Taken off again: its own layer, a solid collider, back in the pool.
    StackItem* top = rig.picker->RemoveLastItem(true);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject().layer(), 3);
    EXPECT_FALSE(top->GetComponent<Engine::Collider>()->isTrigger());
    EXPECT_FALSE(top->gameObject().activeSelf());
    rig.picker->RemoveAllStacks(true);
    EXPECT_EQ(rig.picker->ItemCount(), 0);
    // On an empty pile the removal returns null, so callers have to check the result.
    EXPECT_EQ(rig.picker->RemoveLastItem(false), nullptr);
}

TEST(StackItemPicker, PutsOnePerIntervalWhileTheDropTakesThem) {
    struct Case {
        const char* name;
        int dropCapacity;
        bool controller;
        int storedAfter;
        int leftOnPile;
        int putEnded;
    };
    // Each case starts with three stacks carried. With a limit of 2 the drop stores two and one
    // stays on the pile, so the put does not count as ended. Without a controller all three stay.
    const Case cases[] = {
        {"no limit: the pile empties", 0, true, 3, 0, 1},
        {"a full drop takes nothing more", 2, true, 2, 1, 0},
        {"without a carrier to ask nothing is put", 0, false, 0, 3, 0},
    };
    for (const Case& c : cases) {
        StackRig rig(3, c.dropCapacity);
        Carrier carrier;
        if (c.controller) rig.picker->Controller = &carrier;
        rig.picker->OnPickAreaEntered(*rig.supply);
        // Picks at about 0, 1 and 2 s fill the capacity of 3. Leaving the supply afterwards keeps
        // it from refilling the places that the puts free.
        rig.Seconds(2.5f);
        rig.picker->OnPickAreaExited(*rig.supply);
        ASSERT_EQ(rig.picker->ItemCount(), 3) << c.name;
        // Drops the three changes made by picking, so what is recorded from here on comes from
        // putting.
        rig.counts.clear();
        rig.picker->OnDropAreaEntered(*rig.drop);
        rig.Seconds(kFrame);
        EXPECT_EQ(rig.drop->ReceivedCount(), c.storedAfter > 0 ? 1 : 0) << c.name;  // at once after a long time away
        rig.Seconds(4);
        EXPECT_EQ(rig.drop->StoredCount(), c.storedAfter) << c.name;
        EXPECT_EQ(rig.picker->ItemCount(), c.leftOnPile) << c.name;
        EXPECT_EQ(rig.putEnded, c.putEnded) << c.name;
        // Each stack put raises one count change, so the number of changes equals the number
        // stored, and the first goes from 3 to 2.
        EXPECT_EQ(static_cast<int>(rig.counts.size()), c.storedAfter) << c.name;
        if (!rig.counts.empty()) {
            EXPECT_EQ(rig.counts.front(), std::make_pair(3, 2)) << c.name;
        }
    }
}

}  // namespace
