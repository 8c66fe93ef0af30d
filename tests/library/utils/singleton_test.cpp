// Singletons follow object identity: found, made on demand, replaced with their scene, and a
// persistent one keeps its first instance across scene loads.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/live_instances.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "library/utils/singleton.h"
#include "support/temp_dir.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

class LevelBoss : public Utils::Singleton<LevelBoss> {
public:
    int setups = 0;
    void Awake() override {
        Singleton::Awake();
        ++setups;
    }
};

class Shy : public Utils::ShySingleton<Shy> {};

class Keeper : public Utils::PersistentSingleton<Keeper> {
public:
    int data = 0;
    bool enabledFlag() const { return _enabled; }
    void Awake() override {
        PersistentSingleton::Awake();
        if (!_enabled) return;
        data = 42;  // the manager's own set-up
    }
};

// Asks for the keeper from its own Awake, before a keeper later in the same scene is awake.
class EarlyCaller : public Engine::Behaviour {
public:
    Keeper* found = nullptr;
    void Awake() override { found = Keeper::Instance(); }
};

// Asks for the keeper both ways from its own Awake, before the keeper placed after it is awake.
class EarlyPeeker : public Engine::Behaviour {
public:
    Keeper* ifExists = nullptr;
    Keeper* existing = nullptr;
    void Awake() override {
        ifExists = Keeper::InstanceIfExists();
        existing = Keeper::Existing();
    }
};

// Scenes written to a folder of their own: "one" and "two" each hold a LevelBoss and a Keeper.
struct Scenes : ::testing::Test {
    Testing::TempDir dir{"singleton-test"};
    std::unique_ptr<Engine::Runtime> rt;

    void SetUp() override {
        dir.Write("scenes/index.json", R"({ "scenes": ["one", "two", "early", "peek"] })");
        for (const char* name : {"one", "two"}) {
            dir.Write(std::string("scenes/") + name + ".json",
                      std::string(R"({ "name": ")") + name + R"(", "objects": [
                        { "id": 1, "name": "Boss", "components": [ { "type": "LevelBoss" } ] },
                        { "id": 2, "name": "Keeper", "components": [ { "type": "Keeper" } ] } ] })");
        }
        dir.Write("scenes/early.json", R"({ "name": "early", "objects": [
                    { "id": 1, "name": "Caller", "components": [ { "type": "EarlyCaller" } ] },
                    { "id": 2, "name": "PlacedKeeper", "components": [ { "type": "Keeper" } ] } ] })");
        dir.Write("scenes/peek.json", R"({ "name": "peek", "objects": [
                    { "id": 1, "name": "Peeker", "components": [ { "type": "EarlyPeeker" } ] },
                    { "id": 2, "name": "PlacedKeeper", "components": [ { "type": "Keeper" } ] } ] })");
        Engine::RuntimeOptions options;
        options.assetsDir = dir.path();
        rt = std::make_unique<Engine::Runtime>(options);
        rt->registry().Add<LevelBoss>("LevelBoss");
        rt->registry().Add<Keeper>("Keeper");
        rt->registry().Add<EarlyCaller>("EarlyCaller");
        rt->registry().Add<EarlyPeeker>("EarlyPeeker");
    }
    void Load(const char* name) {
        ASSERT_TRUE(rt->scenes().LoadScene(name));
        rt->Step(1.0f / 60);
    }
};

TEST_F(Scenes, ASingletonIsMadeOnDemandAndAShyOneIsNot) {
    EXPECT_EQ(Shy::Instance(), nullptr);
    LevelBoss* boss = LevelBoss::Instance();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject().name(), "LevelBoss");
    EXPECT_EQ(boss->setups, 1);
    EXPECT_EQ(LevelBoss::Instance(), boss);
    EXPECT_EQ(Shy::Instance(), nullptr);
}

TEST_F(Scenes, TheMostRecentlyCreatedInstanceWins) {
    auto* first = Engine::GameObject::Create("A")->AddComponent<LevelBoss>();
    auto* second = Engine::GameObject::Create("B")->AddComponent<LevelBoss>();
    EXPECT_EQ(LevelBoss::Instance(), second);
    EXPECT_TRUE(first->IsAlive());
    auto* shy = Engine::GameObject::Create("S")->AddComponent<Shy>();
    EXPECT_EQ(Shy::Instance(), shy);
}

TEST_F(Scenes, ASceneSingletonIsFoundAgainInTheNextScene) {
    Load("one");
    LevelBoss* inOne = LevelBoss::Instance();
    ASSERT_NE(inOne, nullptr);
    EXPECT_EQ(inOne->gameObject().scene()->name(), "one");
    // Identity by reference and id, not by address: the allocator may put the next scene's boss
    // where the unloaded one was.
    const Engine::Ref<LevelBoss> one = inOne;
    const unsigned long long oneId = inOne->GetInstanceID();
    Load("two");
    EXPECT_FALSE(one);  // gone with its scene
    LevelBoss* inTwo = LevelBoss::Instance();
    ASSERT_NE(inTwo, nullptr);
    EXPECT_NE(inTwo->GetInstanceID(), oneId);
    EXPECT_EQ(inTwo->gameObject().scene()->name(), "two");
}

TEST_F(Scenes, APersistentSingletonKeepsItsFirstInstanceAcrossLoads) {
    Load("one");
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->enabledFlag());
    EXPECT_EQ(first->gameObject().scene(), rt->dontDestroyScene());
    first->data = 7;  // state gathered during play
    Load("two");
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->data, 7);
    EXPECT_TRUE(Keeper::InstanceExists());
    // The copy placed in "two" removed its own object and skipped its set-up.
    EXPECT_EQ(Engine::FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(Scenes, APersistentInstanceFoundBeforeItsAwakeStillSetsItselfUp) {
    EXPECT_FALSE(Keeper::InstanceExists());
    Load("early");
    auto* caller = Engine::FindObjectOfType<EarlyCaller>();
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(caller->found, nullptr);
    Keeper* keeper = Keeper::Instance();
    EXPECT_EQ(keeper, caller->found);
    EXPECT_EQ(keeper->gameObject().name(), "PlacedKeeper");  // the scene's own, not one made on demand
    EXPECT_TRUE(keeper->enabledFlag());
    EXPECT_EQ(keeper->data, 42);
    EXPECT_EQ(keeper->gameObject().scene(), rt->dontDestroyScene());
    EXPECT_EQ(Engine::FindObjectsOfType<Keeper>().size(), 1u);
}

// The look-up goes through the live instances, and accepts what a scene search would: not an
// inactive one, not one being destroyed (itself or an object above it);
// Existing() never makes one.
TEST_F(Scenes, TheLookUpSkipsWhatASceneSearchSkips) {
    using Registry = Engine::LiveInstances<LevelBoss>;
    auto* hidden = Engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* inactiveBoss = hidden->AddComponent<LevelBoss>();
    auto* going = Engine::GameObject::Create("Going");
    going->AddComponent<LevelBoss>();
    auto* parent = Engine::GameObject::Create("Parent");
    Engine::GameObject::Create("Child", &parent->transform())->AddComponent<LevelBoss>();
    Engine::Destroy(going);
    Engine::Destroy(parent);
    EXPECT_EQ(Registry::FirstFindable(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<LevelBoss>(), nullptr) << "the scene search agrees";
    hidden->SetActive(true);
    EXPECT_EQ(Registry::FirstFindable(), inactiveBoss);
    rt->Step(1.0f / 60);
    EXPECT_EQ(Registry::Count(), 1u) << "the destroyed ones left the registry";

    EXPECT_EQ(Shy::Existing(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Shy>(), nullptr) << "Existing() made nothing";
}

TEST_F(Scenes, InstanceExistsNeverCreates) {
    EXPECT_FALSE(Keeper::InstanceExists());
    EXPECT_EQ(Engine::FindObjectOfType<Keeper>(), nullptr);
    Keeper* made = Keeper::Instance();
    EXPECT_TRUE(Keeper::InstanceExists());
    Engine::DestroyImmediate(&made->gameObject());
    EXPECT_FALSE(Keeper::InstanceExists());
}

// InstanceIfExists() is InstanceExists() ? Instance() : nullptr: it never makes a manager, and a
// placed one counts once it is awake (Existing() finds it earlier).
TEST_F(Scenes, InstanceIfExistsNeverCreatesAndWaitsForTheAwake) {
    EXPECT_EQ(Keeper::InstanceIfExists(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Keeper>(), nullptr) << "InstanceIfExists() made nothing";

    Load("peek");
    auto* peeker = Engine::FindObjectOfType<EarlyPeeker>();
    ASSERT_NE(peeker, nullptr);
    EXPECT_EQ(peeker->ifExists, nullptr) << "the placed keeper was not awake yet";
    ASSERT_NE(peeker->existing, nullptr);
    EXPECT_EQ(peeker->existing->gameObject().name(), "PlacedKeeper");
    EXPECT_EQ(Keeper::InstanceIfExists(), peeker->existing);
    EXPECT_EQ(peeker->existing->data, 42) << "found early, it still set itself up";

    Engine::DestroyImmediate(&peeker->existing->gameObject());
    EXPECT_EQ(Keeper::InstanceIfExists(), nullptr);
    EXPECT_TRUE(Engine::FindObjectsOfType<Keeper>().empty());
}

}  // namespace
