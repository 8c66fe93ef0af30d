// Notifiers relay by the names the engine calls; the executables run first and last; registries of
// live instances; the small helpers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/method_visitor.h"
#include "engine/core/scene_manager.h"
#include "library/utils/library_utils_components.h"
#include "library/utils/notifiers.h"
#include "library/utils/ref.h"
#include "library/utils/referenced_data_asset.h"
#include "library/utils/scene_object_extension.h"
#include "support/temp_dir.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

// The engine builds the components from their registered type names, so a test cannot hand them a
// list. They write through this pointer, which is only set between SetUp and TearDown.
std::vector<std::string>* g_trace = nullptr;

// Each entry carries the object's name, so the order between objects shows as well as the order of
// Awake and Start.
class Ordinary : public Engine::Behaviour {
public:
    void Awake() override { g_trace->push_back(name() + ".Awake"); }
    void Start() override { g_trace->push_back(name() + ".Start"); }
};

class Recorder : public Engine::Behaviour {
public:
    // Publishes Mark under its name. The scene file's callback entries find it through "method"
    // and pass their "argument" as the text.
    void Methods(Engine::MethodVisitor& m) override {
        m("Mark", [](std::string what) { g_trace->push_back(what); });
    }
};

struct Notifiers : ::testing::Test {
    std::vector<std::string> trace;
    Testing::TempDir dir{"notifier-test"};
    std::unique_ptr<Engine::Runtime> rt;
    void SetUp() override {
        g_trace = &trace;
        Engine::RuntimeOptions options;
        options.assetsDir = dir.path();
        dir.Write("scenes/index.json", R"({ "scenes": ["order"] })");
        // The slowest comes first in the file and the fastest last: their callbacks still run last and first.
        dir.Write("scenes/order.json", R"({ "name": "order", "objects": [
            { "id": 9, "name": "Sink", "components": [ { "type": "Recorder" } ] },
            { "id": 1, "name": "Slow", "components": [ { "type": "SlowestExecutable", "fields": {
                "_onAwake": [ { "target": 9, "component": "Recorder", "method": "Mark", "argument": "slowest.awake" } ],
                "_onStart": [ { "target": 9, "component": "Recorder", "method": "Mark", "argument": "slowest.start" } ] } } ] },
            { "id": 2, "name": "A", "components": [ { "type": "Ordinary" } ] },
            { "id": 3, "name": "B", "components": [ { "type": "Ordinary" } ] },
            { "id": 4, "name": "Fast", "components": [ { "type": "FastestExecutable", "fields": {
                "_onStart": [ { "target": 9, "component": "Recorder", "method": "Mark", "argument": "fastest.start" } ] } } ] } ] })");
        rt = std::make_unique<Engine::Runtime>(options);
        // Types have to be registered before the scene is loaded, because the file refers to them
        // by name.
        Utils::RegisterLibraryUtilsComponents(rt->registry());
        rt->registry().Add<Ordinary>("Ordinary");
        rt->registry().Add<Recorder>("Recorder");
    }
    void TearDown() override {
        // The runtime goes first, while the trace can still take entries from components that shut
        // down with it.
        rt.reset();
        g_trace = nullptr;
    }
};

TEST_F(Notifiers, FastestStartsFirstAndSlowestRunsAfterEveryoneElse) {
    ASSERT_TRUE(rt->scenes().LoadScene("order"));
    rt->Step(1.0f / 60);
    rt->Step(1.0f / 60);
    // The list is compared whole after two frames, so a repeated or extra call fails as much as a
    // wrong order. FastestExecutable has no _onAwake entry in the file, hence no fastest.awake
    // here.
    const std::vector<std::string> expected = {"A.Awake", "B.Awake", "slowest.awake", "fastest.start",
                                               "A.Start", "B.Start", "slowest.start"};
    EXPECT_EQ(trace, expected);
}

TEST_F(Notifiers, AnimationAndParticleCallbacksRelayByName) {
    auto* go = Engine::GameObject::Create("Model");
    auto* anim = go->AddComponent<Utils::AnimationNotifier>();
    auto* particles = go->AddComponent<Utils::ParticleSystemCallback>();
    std::vector<int> calls;
    // Each listener leaves its own number, so the final list shows which events fired and in what
    // order.
    anim->OnAnimationEvent1.AddListener([&] { calls.push_back(1); });
    anim->OnAnimationEvent3.AddListener([&] { calls.push_back(3); });
    particles->OnParticleStopped.AddListener([&] { calls.push_back(9); });
    // What an animation clip's events and a stopping particle system do: call by name.
    EXPECT_TRUE(anim->SendMessage("OnAnimationEvent3Triggered"));
    // The result says that a method of that name exists, not that somebody was listening.
    EXPECT_TRUE(anim->SendMessage("OnAnimationEvent2Triggered"));  // an empty list: nothing
    EXPECT_TRUE(anim->SendMessage("OnAnimationEvent1Triggered"));
    EXPECT_TRUE(particles->SendMessage("OnParticleSystemStopped"));
    EXPECT_EQ(calls, (std::vector<int>{3, 1, 9}));
}

// Passing itself as the template argument ties the class to the registry read below through
// ReferenceHolder<Catalogue>. The counters record the hooks that the base calls.
class Catalogue : public Utils::ReferencedDataAsset<Catalogue> {
public:
    int referenced = 0, disposed = 0;

protected:
    void OnReferenced() override { ++referenced; }
    void OnDisposed() override { ++disposed; }
};

TEST(ReferenceHolder, AnyIsTheFirstEnabledInstance) {
    Engine::Runtime rt;
    using Holder = Utils::ReferenceHolder<Catalogue>;
    auto* first = Engine::GameObject::Create("First")->AddComponent<Catalogue>();
    auto* second = Engine::GameObject::Create("Second")->AddComponent<Catalogue>();
    EXPECT_EQ(Holder::Any(), first);
    EXPECT_EQ(Holder::All(), (std::vector<Catalogue*>{first, second}));
    // Disabling takes the instance out of the registry at once and calls OnDisposed a single time.
    first->SetEnabled(false);
    EXPECT_EQ(Holder::Any(), second);
    EXPECT_EQ(first->disposed, 1);
    first->SetEnabled(true);
    // Enabling again appends: first now stands behind second, so the order is that of the latest
    // enabling and not of creation.
    EXPECT_EQ(Holder::All(), (std::vector<Catalogue*>{second, first}));
    EXPECT_EQ(Holder::First([&](Catalogue* c) { return c == first; }), first);
    // A null filter accepts any entry, which makes this the same as Any().
    EXPECT_EQ(Holder::First(nullptr), second);

    // Destroyed without being disabled: a dead first entry hides the rest until CleanUp().
    auto* third = Engine::GameObject::Create("Third")->AddComponent<Catalogue>();
    // With these two disabled, only the third's own entry is left, so the count further down
    // depends on nothing else.
    second->SetEnabled(false);
    first->SetEnabled(false);
    Utils::ReferenceHolder<Catalogue> stray;
    stray.Reference(third, false);  // a second entry of its own for the third
    third->SetEnabled(false);       // the holder of the component disposes its entry only
    stray.Dispose();
    stray.Dispose();                // a second time removes nothing
    // The third had two entries, and each was removed by the holder that added it. Disposal
    // therefore goes by holder, not by component.
    EXPECT_EQ(Holder::EntryCount(), 0u);

    Utils::ReferenceHolder<Catalogue> a, b;
    // Both components are disabled here and have no entries of their own, so a and b supply the
    // only two. A holder can list a component that is not enabled.
    a.Reference(first, false);
    b.Reference(second, false);
    // The object dies while a still lists it, leaving a dead entry at the front.
    Engine::DestroyImmediate(&first->gameObject());
    // Any() looks at the first entry alone and reports null for a dead one, while All() skips it
    // and still finds second.
    EXPECT_EQ(Holder::Any(), nullptr);
    EXPECT_EQ(Holder::All(), (std::vector<Catalogue*>{second}));
    Holder::CleanUp();
    EXPECT_EQ(Holder::Any(), second);
    // CleanUp() has already dropped this entry, so disposing a removes nothing more and b's entry
    // stays until its own call.
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(Holder::EntryCount(), 0u);
}

TEST(SceneObjectExtension, ParentSearchSkipsTheObjectItself) {
    Engine::Runtime rt;
    auto* top = Engine::GameObject::Create("Top");
    auto* mid = Engine::GameObject::Create("Mid", &top->transform());
    auto* leaf = Engine::GameObject::Create("Leaf", &mid->transform());
    leaf->AddComponent<Utils::AnimationNotifier>();
    // The leaf carries a notifier itself; the null shows that the search begins at its parent.
    EXPECT_EQ(Utils::SceneObjectExtension::GetComponentInParentRecursive<Utils::AnimationNotifier>(leaf->transform()),
              nullptr);
    auto* onTop = top->AddComponent<Utils::AnimationNotifier>();
    EXPECT_EQ(Utils::SceneObjectExtension::GetComponentInParentRecursive<Utils::AnimationNotifier>(leaf->transform()),
              onTop);
    EXPECT_EQ(Utils::SceneObjectExtensions::GetComponentNoAlloc<Utils::AnimationNotifier>(*top), onTop);

    // Switched off before the layer change, so that both mid and the leaf below it are inactive
    // when the recursion reaches them.
    mid->SetActive(false);
    Utils::PWUtils::SetLayer(*top, 5, true);
    EXPECT_EQ(leaf->layer(), 5);  // inactive objects too
    // Without the last flag only the object itself changes; mid keeps the 5 from the call before.
    Utils::PWUtils::SetLayer(*top, 7, false);
    EXPECT_EQ(top->layer(), 7);
    EXPECT_EQ(mid->layer(), 5);
    // The first argument is a bit mask and the second a layer number: 1 << 5 holds layer 5 and not
    // layer 4.
    EXPECT_TRUE(Utils::PWUtils::Contains(1 << 5, 5));
    EXPECT_FALSE(Utils::PWUtils::Contains(1 << 5, 4));
}

TEST(SceneObjectExtension, FillAndTryGetElement) {
    std::vector<int> list = {1, 2, 3};
    // Fill replaces the content instead of appending, so a count of 0 empties the list.
    Utils::SceneObjectExtension::Fill(list, 7, 0);
    EXPECT_TRUE(list.empty());
    Utils::SceneObjectExtension::Fill(list, 7, 2);
    EXPECT_EQ(list, (std::vector<int>{7, 7}));
    // Without a value the number is the count, and the elements take their default: three zeros,
    // with the old sevens gone.
    Utils::SceneObjectExtension::Fill(list, 3);
    EXPECT_EQ(list, (std::vector<int>{0, 0, 0}));
    list = {4, 5};
    int element = -1;
    struct Case {
        int index;
        bool found;
        int value;
    };
    // Index 1 leaves 5 in element, and the row for -1 then expects 0: a failed lookup overwrites
    // the output and does not leave the old value behind.
    for (const Case& c : {Case{0, true, 4}, Case{1, true, 5}, Case{-1, false, 0}, Case{2, false, 0}}) {
        EXPECT_EQ(Utils::SceneObjectExtension::TryGetElement(list, c.index, element), c.found) << c.index;
        EXPECT_EQ(element, c.value);
    }
}

TEST(RefBox, CopiesShareTheValue) {
    Utils::Ref<bool> flag(false);
    // The copy is made before the value changes, so the true below can only come from storage that
    // both share.
    Utils::Ref<bool> seenByTask = flag;
    flag.SetValue(true);
    EXPECT_TRUE(seenByTask.Value());
}

}  // namespace
