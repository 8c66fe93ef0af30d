// The bus's dispatch rules, including what listeners see when they change the lists mid-dispatch.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/library_events.h"

namespace Utils = PebblewickGames::Library::Utils;
using Utils::EventManager;

namespace {

// Each test has a record type of its own, so the global bus starts empty for it.
template <int N>
struct Ping {
    int value = 0;
    std::string text;
};

using Log = std::vector<std::string>;

// Listener that adds its name to a log shared with the other recorders, so the log shows the order
// of calls across all of them. The action runs inside OnPWEvent, which lets a test change the
// lists or trigger again while a dispatch is under way.
template <class E>
struct Recorder : Utils::EventListener<E> {
    Recorder(std::string n, Log& l) : name(std::move(n)), log(l) {}
    // The recorders live on the test's stack and the bus outlives them, so one left registered
    // would be called after its death. Tests that already removed it are fine, since removing an
    // unknown listener changes nothing.
    ~Recorder() override { EventManager::RemoveListener<E>(this); }
    void OnPWEvent(E e) override {
        log.push_back(name);
        // Stored before the action runs, so last shows the record as it arrived even if the action
        // alters e.
        last = e;
        if (action) action(e);
    }
    std::string name;
    Log& log;
    E last{};
    std::function<void(E&)> action;
};

TEST(EventManager, CallsListenersInRegistrationOrder) {
    using E = Ping<1>;
    Log log;
    Recorder<E> a("A", log), b("B", log), c("C", log);
    for (auto* r : {&a, &b, &c}) EventManager::AddListener<E>(r);
    EventManager::TriggerEvent(E{7, "x"});
    EXPECT_EQ(log, (Log{"A", "B", "C"}));
    EXPECT_EQ(c.last.value, 7);
}

TEST(EventManager, TriggerWithoutListenersDoesNothing) {
    EventManager::TriggerEvent(Ping<2>{});
    // Removing null from a type without a list is accepted and leaves no list behind.
    EventManager::RemoveListener<Ping<2>>(nullptr);
    EXPECT_FALSE(EventManager::HasSubscribers<Ping<2>>());
}

TEST(EventManager, AListenerIsHeldOnceAndTheKeyGoesWithTheLastOne) {
    using E = Ping<3>;
    Log log;
    Recorder<E> a("A", log);
    EventManager::AddListener<E>(&a);
    // The second add of the same pointer is ignored, so one removal is enough to end the
    // registration.
    EventManager::AddListener<E>(&a);
    EXPECT_EQ(EventManager::ListenerCount<E>(), 1u);
    EventManager::RemoveListener<E>(&a);
    EXPECT_FALSE(EventManager::IsListening<E>(&a));
    // Not just an empty list: the type's entry is gone, and the next add starts a new one.
    EXPECT_FALSE(EventManager::HasSubscribers<E>());
    EventManager::TriggerEvent(E{});
    EXPECT_TRUE(log.empty());

    EventManager::AddListener<E>(&a);  // a fresh list
    EXPECT_TRUE(EventManager::HasSubscribers<E>());
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"A"}));
}

TEST(EventManager, RemovingAnUnknownListenerChangesNothing) {
    using E = Ping<4>;
    Log log;
    Recorder<E> a("A", log), b("B", log);
    EventManager::AddListener<E>(&a);
    EventManager::RemoveListener<E>(&b);
    EXPECT_EQ(EventManager::ListenerCount<E>(), 1u);
}

TEST(EventManager, AListenerRemovingItselfMakesTheNextOneMissThisDispatch) {
    using E = Ping<5>;
    Log log;
    Recorder<E> a("A", log), b("B", log), c("C", log);
    for (auto* r : {&a, &b, &c}) EventManager::AddListener<E>(r);
    // The dispatch acts like a walk by index over the live list. B at index 1 removes itself, C
    // slides from 2 to 1, and the walk moves on to 2, past the end. The next dispatch reaches C
    // normally.
    b.action = [&](E&) { EventManager::RemoveListener<E>(&b); };
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"A", "B"}));
    log.clear();
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"A", "C"}));
}

TEST(EventManager, AListenerAddedDuringADispatchIsCalledInThatDispatch) {
    using E = Ping<6>;
    Log log;
    Recorder<E> a("A", log), b("B", log), c("C", log), d("D", log);
    for (auto* r : {&a, &b, &c}) EventManager::AddListener<E>(r);
    // D lands at index 3 while the walk is still at 0, so the end of the list has to be looked up
    // on each step for D to be reached.
    a.action = [&](E&) { EventManager::AddListener<E>(&d); };
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"A", "B", "C", "D"}));
}

TEST(EventManager, RemovingTheLastListenerRetiresTheListForTheRestOfTheDispatch) {
    using E = Ping<7>;
    Log log;
    Recorder<E> a("A", log), b("B", log);
    EventManager::AddListener<E>(&a);
    // Removing A empties the list being walked and cuts it off from the bus. The adds that follow
    // build another list, which the running dispatch does not see; the next trigger walks it in
    // the order B, A.
    a.action = [&](E&) {
        EventManager::RemoveListener<E>(&a);
        EventManager::AddListener<E>(&b);  // lands in a new list
        EventManager::AddListener<E>(&a);
    };
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"A"}));
    a.action = nullptr;
    log.clear();
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"B", "A"}));
}

TEST(EventManager, DispatchesNestCompletely) {
    using E = Ping<8>;
    Log log;
    Recorder<E> a("A", log), b("B", log);
    EventManager::AddListener<E>(&a);
    EventManager::AddListener<E>(&b);
    a.action = [&](E& e) {
        // Only the outer record, value 0, triggers again; without that condition A would recurse
        // without end.
        if (e.value == 0) EventManager::TriggerEvent(E{1, ""});
    };
    EventManager::TriggerEvent(E{0, ""});
    // Outer A, then the whole inner dispatch to A and B, then outer B. That is why B's last record
    // holds 0 and not 1.
    EXPECT_EQ(log, (Log{"A", "A", "B", "B"}));
    EXPECT_EQ(b.last.value, 0);  // the outer record came last
}

TEST(EventManager, EachListenerGetsItsOwnCopyOfTheRecord) {
    using E = Ping<9>;
    Log log;
    Recorder<E> a("A", log), b("B", log);
    EventManager::AddListener<E>(&a);
    EventManager::AddListener<E>(&b);
    // OnPWEvent takes the record by value, so this reference reaches only A's copy, and B still
    // gets 5 and "sent".
    a.action = [](E& e) {
        e.value = 99;
        e.text = "changed";
    };
    EventManager::TriggerEvent(E{5, "sent"});
    EXPECT_EQ(b.last.value, 5);
    EXPECT_EQ(b.last.text, "sent");
}

TEST(EventManager, AThrowingListenerEndsTheDispatchAndTheBusKeepsWorking) {
    using E = Ping<10>;
    Log log;
    Recorder<E> a("A", log), b("B", log);
    EventManager::AddListener<E>(&a);
    EventManager::AddListener<E>(&b);
    // The exception leaves the dispatch while its list is already retired, so whatever the bus
    // tracks for a running dispatch must be undone during unwinding too.
    a.action = [&](E&) {
        EventManager::RemoveListener<E>(&a);
        EventManager::RemoveListener<E>(&b);  // retires the list mid-dispatch
        throw std::runtime_error("listener failed");
    };
    EXPECT_THROW(EventManager::TriggerEvent(E{}), std::runtime_error);
    EXPECT_EQ(log, (Log{"A"}));
    a.action = nullptr;
    // B was removed before the throw. That it can be added and called again shows the type still
    // works afterwards.
    EventManager::AddListener<E>(&b);
    log.clear();
    EventManager::TriggerEvent(E{});
    EXPECT_EQ(log, (Log{"B"}));
}

// One class listening to two record types keeps a registration per type.
struct TwoKinds : Utils::EventListener<Ping<11>>, Utils::EventListener<Ping<12>> {
    // Each record type has a registration of its own, so both must be ended here; dropping one
    // would leave the other pointing at a dead object.
    ~TwoKinds() override {
        Utils::EventRegister::EventStopListening<Ping<11>>(this);
        Utils::EventRegister::EventStopListening<Ping<12>>(this);
    }
    void OnPWEvent(Ping<11> e) override { seen.push_back(e.value); }
    // The negative sign tells the second type's records from the first's in the shared vector.
    void OnPWEvent(Ping<12> e) override { seen.push_back(-e.value); }
    std::vector<int> seen;
};

TEST(EventManager, AListenerOfSeveralTypesIsCalledPerType) {
    TwoKinds k;
    Utils::EventRegister::EventStartListening<Ping<11>>(&k);
    Utils::EventRegister::EventStartListening<Ping<12>>(&k);
    EventManager::TriggerEvent(Ping<11>{3, ""});
    EventManager::TriggerEvent(Ping<12>{4, ""});
    Utils::EventRegister::EventStopListening<Ping<11>>(&k);
    EventManager::TriggerEvent(Ping<11>{5, ""});
    // The 5 is missing because listening to the first type had stopped by then, while the second
    // registration stayed.
    EXPECT_EQ(k.seen, (std::vector<int>{3, -4}));
    EXPECT_TRUE(EventManager::HasSubscribers<Ping<12>>());
    EXPECT_FALSE(EventManager::HasSubscribers<Ping<11>>());
}

TEST(EventManager, SharedRecordTriggersSendTheirFields) {
    Log log;
    Recorder<Utils::GameEvent> g("G", log);
    EventManager::AddListener<Utils::GameEvent>(&g);
    Utils::GameEvent::Trigger("Save");
    EXPECT_EQ(g.last.EventName, "Save");
    // Trigger sends through a static record, which still holds the last name after the dispatch.
    EXPECT_EQ(Utils::GameEvent::e.EventName, "Save");

    namespace Core = PebblewickGames::Game::Core;
    Recorder<Core::AchievementChangedEvent> c("C", log);
    EventManager::AddListener<Core::AchievementChangedEvent>(&c);
    auto* fake = reinterpret_cast<Core::Achievement*>(&log);  // only the pointer travels
    Core::AchievementChangedEvent::Trigger(fake);
    EXPECT_EQ(c.last.Achievement, fake);
}

}  // namespace
