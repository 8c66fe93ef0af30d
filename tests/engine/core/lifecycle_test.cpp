// Lifecycle order as game code relies on it: creation, activation changes, instantiate and destroy
// during Update, disabled behaviours.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

using Trace = std::vector<std::string>;

// Records each lifecycle hook as "label.Hook" in one trace shared by all tracers, so a test can
// compare the exact order across objects. Tests script it from outside: onUpdate runs an action in
// the middle of a frame, onStartSpawn makes another object in the middle of Start. AddComponent
// runs Awake and OnEnable before the caller can set a label, so on an active object those two
// appear under the default "T".
class Tracer : public Engine::Behaviour {
public:
    // Static so that tracers made by AddComponent or Instantiate write to the same trace without
    // being told. World sets it and clears it again, so only one World can be recorded at a time.
    static Trace* trace;
    std::string label = "T";
    std::function<void(Tracer&)> onUpdate;  // a scripted action, run once in the next Update
    std::string onStartSpawn;                // when set, Start makes a tracer of this label

    // Only the label is offered to the visitor. The scripted actions are not, so they are no part
    // of what a visitor can carry over to a copy.
    void Fields(Engine::FieldVisitor& v) override { v("label", label); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (!onStartSpawn.empty()) {
            auto* t = Engine::GameObject::Create(onStartSpawn)->AddComponent<Tracer>();
            // Renames the new tracer after its Awake and OnEnable, and empties the request in the
            // same step, so a second Start would not spawn again.
            t->label = std::exchange(onStartSpawn, "");
        }
    }
    void Update() override {
        Log("Update");
        if (onUpdate) {
            // Taken out of the member before it runs, so the action happens once and may set a new
            // onUpdate for the next frame. The explicit null is needed because a moved-from
            // std::function may still hold something.
            auto action = std::move(onUpdate);
            onUpdate = nullptr;
            action(*this);
        }
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) {
        if (trace) trace->push_back(label + "." + hook);  // none while a world is torn down
    }
};
Trace* Tracer::trace = nullptr;

// One clean world: a runtime and the trace its tracers write.
struct World {
    World() {
        Tracer::trace = &trace;
        rt.registry().Add<Tracer>("Tracer");
    }
    // The destructor body runs before the members go. The trace is declared after the runtime and
    // so is destroyed before it; hooks run by the runtime's teardown would write into a dead
    // vector if the pointer were still set.
    ~World() { Tracer::trace = nullptr; }
    Tracer* Make(const std::string& label, Engine::Transform* parent = nullptr, bool enabled = true) {
        auto* go = Engine::GameObject::Create(label, parent);
        auto* t = go->AddComponent<Tracer>();
        t->label = label;
        // Empties the whole trace, not just this tracer's entries. Make every object before the
        // steps whose hooks are to be checked.
        trace.clear();  // Awake/OnEnable of the setup are not what the cases look at
        // Done after the trace is emptied, so the "OnDisable" of a tracer made disabled does show
        // up in it.
        if (!enabled) t->SetEnabled(false);
        return t;
    }
    void Frame() { rt.Step(1.0f / 60.0f); }
    Trace Take() {
        // Hands over what was recorded since the last call and starts afresh, so each comparison
        // covers only the steps just before it.
        Trace t = std::move(trace);
        trace.clear();
        return t;
    }

    Engine::Runtime rt;
    Trace trace;
};

// Brings World's helpers into the tests by inheritance. GoogleTest builds a new fixture for each
// test, so each one gets its own runtime and an empty trace.
class Fixture : public ::testing::Test, public World {};

struct Case {
    const char* name;
    // Does the steps as well as naming the result. Only what is recorded after the last Take or
    // Make inside it is compared.
    std::function<void(World&, Trace&)> run;  // fills the expected trace
};

TEST_F(Fixture, AwakeAndOnEnableRunAtCreationStartBeforeFirstUpdate) {
    auto* go = Engine::GameObject::Create("A");
    auto* t = go->AddComponent<Tracer>();
    EXPECT_EQ(Take(), (Trace{"T.Awake", "T.OnEnable"}));  // at once, not at the next frame
    t->label = "A";
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Trace{"A.Start", "A.Update", "A.Update"}));
}

TEST_F(Fixture, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    Tracer* parent = Make("P");
    Tracer* child = Make("C", &parent->transform());
    // Gets both Starts out of the way, so that a Start after reactivation would stand out as a
    // second one.
    Frame();
    Take();
    parent->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Trace{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->isActiveAndEnabled());
    // The child keeps its own active setting. It is inactive only through its parent, which is why
    // reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    Frame();
    EXPECT_EQ(Take(), Trace{});  // inactive: no Update
    parent->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Trace{"P.OnEnable", "C.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"P.Update", "C.Update"}));  // Start ran once already: not again
}

TEST_F(Fixture, InactiveObjectsAwakeOnFirstActivationOnly) {
    auto* go = Engine::GameObject::Create("I");
    // Deactivated before the component is added, so Awake is held back. By the time it runs the
    // label is set, and it is recorded as "I.Awake" instead of "T.Awake".
    go->SetActive(false);
    auto* t = go->AddComponent<Tracer>();
    t->label = "I";
    Frame();
    EXPECT_EQ(Take(), Trace{});
    go->SetActive(true);
    Frame();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"I.Awake", "I.OnEnable", "I.Start", "I.Update", "I.OnDisable", "I.OnEnable"}));
}

TEST_F(Fixture, DisabledBehaviourAwakesButNeitherStartsNorUpdatesUntilEnabled) {
    Tracer* t = Make("D", nullptr, false);
    EXPECT_EQ(Take(), (Trace{"D.OnDisable"}));
    Frame();
    EXPECT_EQ(Take(), Trace{});
    t->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Trace{"D.OnEnable", "D.Start", "D.Update"}));
}

// Not on the fixture, since each case builds its own World, and one around them would share the
// static trace pointer with it.
TEST(Lifecycle, ChangesMadeDuringUpdate) {
    const std::vector<Case> cases = {
        {"instantiate during Update: Awake/OnEnable at once, Start and Update next frame",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             f.Frame();
             f.Take();
             // B's Awake and OnEnable land in the trace right after "A.Update", under "T", because
             // the name is given only once AddComponent has returned.
             a->onUpdate = [](Tracer&) {
                 auto* go = Engine::GameObject::Create("B");
                 go->AddComponent<Tracer>()->label = "B";
             };
             f.Frame();
             f.Frame();
             // B's Start opens the next frame, before anyone's Update.
             expected = {"A.Update", "T.Awake", "T.OnEnable", "B.Start", "A.Update", "B.Update"};
         }},
        {"destroy during Update: the rest of the frame still runs, OnDisable/OnDestroy at its end",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             Tracer* b = f.Make("B");
             f.Frame();
             f.Take();
             Engine::Ref<Tracer> ref(b);
             // A updates before B, so B is already marked when its turn comes and still gets its
             // Update. The mark takes effect at the end of the frame.
             a->onUpdate = [b](Tracer&) { Engine::Destroy(&b->gameObject()); };
             f.Frame();
             // From here on b points to a destroyed component. Only the Ref can still be asked.
             EXPECT_FALSE(ref);
             f.Frame();
             expected = {"A.Update", "B.Update", "B.OnDisable", "B.OnDestroy", "A.Update"};
         }},
        {"a behaviour that disables a later one in the same frame stops its Update at once",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             Tracer* b = f.Make("B");
             f.Frame();
             f.Take();
             // Unlike Destroy, this works at once: B's hook runs inside A's Update, and B's turn
             // later in the same frame is skipped.
             a->onUpdate = [b](Tracer&) { b->SetEnabled(false); };
             f.Frame();
             expected = {"A.Update", "B.OnDisable"};
         }},
        {"destroying one component during Update: its Update still runs this frame, hooks at the frame's end",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             Tracer* b = f.Make("B");
             f.Frame();
             f.Take();
             Engine::Ref<Tracer> ref(b);
             // Taken while b is alive, because the object can't be reached through the component
             // after the frame.
             Engine::GameObject* keeper = &b->gameObject();
             a->onUpdate = [b](Tracer&) { Engine::Destroy(b); };
             f.Frame();
             EXPECT_FALSE(ref);
             EXPECT_TRUE(keeper->IsAlive());  // the object stays, only the component went
             EXPECT_EQ(keeper->GetComponent<Tracer>(), nullptr);
             f.Frame();
             expected = {"A.Update", "B.Update", "B.OnDisable", "B.OnDestroy", "A.Update"};
         }},
        {"an object made in LateUpdate, and one made in its Start, each start before their first Update",
         [](World& f, Trace& expected) {
             struct Spawner : Engine::Behaviour {
                 std::function<void()> late;
                 void LateUpdate() override {
                     // Clears the member before the call, so the object is made in the first
                     // LateUpdate only.
                     if (late) std::exchange(late, nullptr)();
                 }
             };
             Tracer* a = f.Make("A");
             f.Frame();
             f.Take();
             a->gameObject().AddComponent<Spawner>()->late = [] {
                 auto* l = Engine::GameObject::Create("L")->AddComponent<Tracer>();
                 l->label = "L";
                 l->onStartSpawn = "S";
             };
             f.Frame();
             f.Frame();
             // L wakes in the first frame's LateUpdate and starts in the second. Its Start makes
             // S, which wakes on the spot and still gets its own Start before anyone updates. So
             // the starting phase must go on until no new object is waiting, not just through
             // those it found at its beginning.
             expected = {"A.Update", "T.Awake", "T.OnEnable", "L.Start", "T.Awake", "T.OnEnable", "S.Start",
                         "A.Update", "L.Update", "S.Update"};
         }},
        {"disabled after OnEnable but before Start: no Start until enabled again, then once",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             a->SetEnabled(false);
             f.Frame();
             // On and off again between two frames: the frame that follows must not give A the
             // Start it was due while enabled.
             a->SetEnabled(true);
             a->SetEnabled(false);
             f.Frame();
             a->SetEnabled(true);
             f.Frame();
             f.Frame();
             expected = {"A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start", "A.Update", "A.Update"};
         }},
        {"instantiate copies fields and wakes the copy; destroying the original leaves the copy",
         [](World& f, Trace& expected) {
             Tracer* a = f.Make("A");
             a->label = "Orig";
             // Copied before the first frame, so original and copy are both still waiting for
             // Start and get it in the same frame.
             Engine::GameObject* copy = Engine::Instantiate(a->gameObject());
             auto* copied = copy->GetComponent<Tracer>();
             // A failed ASSERT returns from this lambda only. The expected trace is then still
             // empty, and the comparison after the case reports a failure too.
             ASSERT_NE(copied, a);
             EXPECT_EQ(copied->label, "Orig");  // woken with the copied field value
             copied->label = "Copy";
             Engine::Destroy(&a->gameObject());
             f.Frame();
             f.Frame();
             expected = {"Orig.Awake", "Orig.OnEnable", "Orig.Start",     "Copy.Start", "Orig.Update",
                         "Copy.Update", "Orig.OnDisable", "Orig.OnDestroy", "Copy.Update"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so its destructor ends one case's runtime and trace before the
        // next case sets its own.
        World world;  // every case on a clean world
        Trace expected;
        c.run(world, expected);
        EXPECT_EQ(world.trace, expected);
    }
}

TEST_F(Fixture, RefsTestFalseOnlyAfterTheEndOfTheFrame) {
    Tracer* a = Make("A");
    Engine::Ref<Engine::GameObject> obj(&a->gameObject());
    Engine::Ref<Tracer> comp(a);
    Engine::Destroy(&a->gameObject());
    // Marked objects still test true until the frame ends, so code running later in the same frame
    // can go on using them.
    EXPECT_TRUE(obj);  // deferred, as the engine does it
    Frame();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.Get(), nullptr);
}

TEST_F(Fixture, DestroyWithADelayWaitsForGameTime) {
    Tracer* a = Make("A");
    Engine::Ref<Tracer> ref(a);
    Frame();
    Engine::Destroy(&a->gameObject(), 0.1f);
    Engine::Destroy(static_cast<Engine::GameObject*>(nullptr));  // nothing to do, no harm
    Frame();
    Frame();
    EXPECT_TRUE(ref);  // two frames of 1/60 s: not yet
    Engine::Time::SetTimeScale(0);
    // Twenty frames are a third of a second of real time, well over the delay, so a wait on the
    // real clock would show here.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(ref);  // paused game time holds it back
    Engine::Time::SetTimeScale(1);
    // With the two frames before the pause this makes eight, about 0.133 s of game time, where the
    // delay of 0.1 s takes six.
    for (int i = 0; i < 6; ++i) Frame();  // 0.1 s after the call, with a frame to spare
    EXPECT_FALSE(ref);
    const Trace trace = Take();
    // Stops the test on a short trace, where the index size() - 2 below would wrap around.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "A.OnDisable");
    EXPECT_EQ(trace.back(), "A.OnDestroy");
}

TEST_F(Fixture, DestroyImmediateRunsHooksNowAndDestroysChildren) {
    Tracer* p = Make("P");
    Tracer* c = Make("C", &p->transform());
    Engine::Ref<Tracer> childRef(c);
    const size_t before = rt.ObjectCount();
    Engine::DestroyImmediate(&p->gameObject());
    // Two passes over the tree, parent first in each: everything is disabled before anything gets
    // OnDestroy.
    EXPECT_EQ(Take(), (Trace{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(childRef);
    // The count is of game objects: two went, though each carried a component as well.
    EXPECT_EQ(rt.ObjectCount(), before - 2);
}

}  // namespace
