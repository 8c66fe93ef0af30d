// State changes: what is kept, what is told, and when nothing happens.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "library/utils/state_machine.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

// The fixed int type lets a Status hold 0, so a machine that has not changed yet can be told apart
// from one in Dead, Idle or Running.
enum class Status : int { Dead = 1, Idle = 2, Running = 4 };  // no member 0, as the character's

// Registers its own address for as long as it lives, so the destructor has to take it out again or
// the manager would keep a dangling pointer.
struct Seen : Utils::EventListener<Utils::StateChangeEvent<Status>> {
    Seen() { Utils::EventManager::AddListener<Utils::StateChangeEvent<Status>>(this); }
    ~Seen() override { Utils::EventManager::RemoveListener<Utils::StateChangeEvent<Status>>(this); }
    void OnPWEvent(Utils::StateChangeEvent<Status> e) override { events.push_back(e); }
    std::vector<Utils::StateChangeEvent<Status>> events;
};

// Members are built top to bottom: the runtime exists before the owner is created, and the owner
// before the machine takes it. Teardown runs backwards, so seen unsubscribes while rt is still
// there.
struct Machine : ::testing::Test {
    Engine::Runtime rt;
    Engine::GameObject* owner = Engine::GameObject::Create("Owner");
    Utils::StateMachine<Status> machine{owner, true};
    int callbacks = 0;
    Seen seen;
    // Counts the machine's own callback apart from the events in seen, so a test can tell the two
    // channels apart.
    void SetUp() override { machine.OnStateChange += [this] { ++callbacks; }; }
};

TEST_F(Machine, StartsAtZeroAndIgnoresTheStateItHolds) {
    EXPECT_EQ(static_cast<int>(machine.CurrentState()), 0);
    EXPECT_EQ(static_cast<int>(machine.PreviousState()), 0);
    // Status{} is 0, the state already held, so neither channel fires.
    machine.ChangeState(Status{});
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(Machine, ChangesKeepThePreviousStateAndAreSent) {
    machine.ChangeState(Status::Idle);
    machine.ChangeState(Status::Running);
    machine.ChangeState(Status::Running);  // no change, nothing sent
    EXPECT_EQ(machine.CurrentState(), Status::Running);
    EXPECT_EQ(machine.PreviousState(), Status::Idle);
    ASSERT_EQ(seen.events.size(), 2u);
    EXPECT_EQ(seen.events[0].NewState, Status::Idle);
    EXPECT_EQ(static_cast<int>(seen.events[0].PreviousState), 0);
    EXPECT_EQ(seen.events[1].NewState, Status::Running);
    EXPECT_EQ(seen.events[1].PreviousState, Status::Idle);
    EXPECT_EQ(seen.events[1].Target.Get(), owner);
    EXPECT_EQ(seen.events[1].TargetStateMachine, &machine);
    EXPECT_EQ(callbacks, 2);
}

// The first restore goes from Running to Idle and leaves Idle as the previous state too, so the
// second goes from Idle to Idle. Two changes and two restores make four notifications.
TEST_F(Machine, RestoringAlwaysNotifies) {
    machine.ChangeState(Status::Idle);
    machine.ChangeState(Status::Running);
    machine.RestorePreviousState();
    EXPECT_EQ(machine.CurrentState(), Status::Idle);
    EXPECT_EQ(machine.PreviousState(), Status::Idle);
    machine.RestorePreviousState();  // nothing changes, still told
    EXPECT_EQ(callbacks, 4);
    ASSERT_EQ(seen.events.size(), 4u);
    EXPECT_EQ(seen.events[3].NewState, Status::Idle);
    EXPECT_EQ(seen.events[3].PreviousState, Status::Idle);
}

TEST_F(Machine, WithoutTriggerEventsOnlyTheCallbackRuns) {
    machine.SetTriggerEvents(false);
    machine.ChangeState(Status::Dead);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(seen.events.empty());
}

// Ground has a member 0, so the machine starts in Grounded and restoring after one change leads
// back there, here with a null owner.
TEST(StateMachineAlone, SendingWithNobodyListeningIsHarmless) {
    enum class Ground : unsigned char { Grounded = 0, NotGrounded = 1 };
    Utils::StateMachine<Ground> m(nullptr, true);
    m.ChangeState(Ground::NotGrounded);
    m.RestorePreviousState();
    EXPECT_EQ(m.CurrentState(), Ground::Grounded);
}

}  // namespace
