// Pools: naming, sizes, take and give-back order, shared waiting pools, timed give-back, the give-back
// of everything on SceneEvent(Unloaded), and the kind lookups of the shared manager.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles_components.h"
#include "library/utils/event_manager.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/library_events.h"
#include "library/utils/library_utils_components.h"
#include "library/utils/notifiers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace Utils = PebblewickGames::Library::Utils;
namespace Core = PebblewickGames::Game::Core;

namespace {

// Stands in for a character in the pooled prefab and counts how often a give-back asks it to
// reset.
class FakeCharacter : public Engine::Behaviour, public Utils::IPoolResettable {
public:
    int resets = 0;
    void ResetPoolable() override { ++resets; }
};

struct Pools : ::testing::Test {
    // Declared before the runtime and so destroyed after it: the asset folder exists for as long
    // as the runtime does.
    Testing::TempDir dir{"pool-test"};
    std::unique_ptr<Engine::Runtime> rt;

    void SetUp() override {
        dir.Write("scenes/index.json", R"({ "scenes": ["level", "next", "shared"] })");
        dir.Write("scenes/level.json", R"({ "name": "level", "objects": [ { "id": 1, "name": "Road" } ] })");
        dir.Write("scenes/next.json", R"({ "name": "next", "objects": [] })");
        // The scale of 2 differs from the default 1, so tests can tell a restored scale from one
        // that was merely reset.
        dir.Write("prefabs/car.json", R"({ "name": "car", "objects": [
            { "id": 1, "name": "Car", "scale": 2, "components": [ { "type": "PoolableObject" } ] } ] })");
        dir.Write("prefabs/walker.json", R"({ "name": "walker", "objects": [
            { "id": 1, "name": "Walker", "components": [ { "type": "CharacterPoolable" }, { "type": "FakeCharacter" } ] } ] })");
        // A PoolableObject without CharacterPoolable, used by the pool whose character lookup has
        // to fail.
        dir.Write("prefabs/plain.json", R"({ "name": "plain", "objects": [
            { "id": 1, "name": "Plain", "components": [ { "type": "PoolableObject" } ] } ] })");
        // Emission lasts 0.3 s and each particle lives 0.2 s, so the burst is over after about 0.5
        // s. It does not play on its own; being taken from the pool has to start it.
        dir.Write("prefabs/sparkle.json", R"({ "name": "sparkle", "objects": [
            { "id": 1, "name": "Sparkle", "components": [
                { "type": "ParticleSystem", "fields": { "looping": false, "playOnAwake": false, "duration": 0.3,
                    "startLifetime": [0.2, 0.2], "rateOverTime": 50, "stopAction": 3 } },
                { "type": "ParticlePoolableObject" }, { "type": "ParticleSystemCallback" } ] } ] })");
        // The manager's arrays belong together by index: the first Station goes with the first
        // Pooler, and so on. The Pooler numbers are the ids of objects in this same file.
        dir.Write("scenes/shared.json", R"({ "name": "shared", "objects": [
            { "id": 1, "name": "LevelShared", "components": [ { "type": "LevelSharedManager", "fields": {
                "TruckPooler.Station": [0, 1], "TruckPooler.Pooler": [2, 3],
                "CharacterPooler.Type": [4, 16], "CharacterPooler.Pooler": [4, 5] } } ] },
            { "id": 2, "name": "GasTrucks", "parent": 1, "components": [ { "type": "SimpleObjectPooler",
                "fields": { "ObjectToPool": "prefabs/car.json", "PoolSize": 1 } } ] },
            { "id": 3, "name": "ElectricTrucks", "parent": 1, "components": [ { "type": "SimpleObjectPooler",
                "fields": { "ObjectToPool": "prefabs/car.json", "PoolSize": 1 } } ] },
            { "id": 4, "name": "CarCustomers", "parent": 1, "components": [ { "type": "SimpleObjectPooler",
                "fields": { "ObjectToPool": "prefabs/walker.json", "PoolSize": 2 } } ] },
            { "id": 5, "name": "NoCharacterHere", "parent": 1, "components": [ { "type": "SimpleObjectPooler",
                "fields": { "ObjectToPool": "prefabs/plain.json", "PoolSize": 1 } } ] } ] })");
        Engine::RuntimeOptions options;
        options.assetsDir = dir.path();
        rt = std::make_unique<Engine::Runtime>(options);
        // Registered before any test loads a prefab or scene, since the JSON refers to components
        // by type name.
        Utils::RegisterLibraryUtilsComponents(rt->registry());
        Engine::RegisterEngineParticlesComponents(rt->registry());
        rt->registry().Add<FakeCharacter>("FakeCharacter");
    }

    Utils::PoolableObject* Template(const char* prefab = "prefabs/car.json") {
        return rt->LoadPrefab(prefab)->GetComponent<Utils::PoolableObject>();
    }

    // Fields first, then activation: the pooler fills its pool in Awake, as when a scene builds it.
    Utils::SimpleObjectPooler* MakePooler(const std::string& name, int size, bool expand = true,
                                          bool mutualize = false) {
        auto* go = Engine::GameObject::Create(name);
        // On an inactive object Awake waits. Added to an active one, the pooler would try to fill
        // its pool before ObjectToPool is set.
        go->SetActive(false);
        auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
        pooler->ObjectToPool = Template();
        pooler->PoolSize = size;
        pooler->PoolCanExpand = expand;
        pooler->MutualizeWaitingPools = mutualize;
        go->SetActive(true);
        return pooler;
    }

    // Does the caller's part of a hand-out: GetPooledObject returns an object that is still
    // inactive, and Execute comes before activation. An empty pool's null is passed on to the
    // test.
    static Utils::PoolableObject* Take(Utils::SimpleObjectPooler* pooler) {
        Utils::PoolableObject* obj = pooler->GetPooledObject();
        if (obj) {
            obj->Execute();
            obj->gameObject().SetActive(true);
        }
        return obj;
    }

    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 1.9 s is 114 steps and 0.2 s is 12.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) rt->Step(1.0f / 60);
    }
};

TEST_F(Pools, FillsNamedInactiveCopiesUnderTheWaitingPool) {
    auto* pooler = MakePooler("Cars", 3);
    ASSERT_EQ(pooler->GetPoolObjects().size(), 3u);
    Engine::GameObject* pool = pooler->WaitingPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "[SimpleObjectPooler] Cars");
    // The waiting pool lives in the scene that loads leave alone, which is what keeps its objects
    // between levels.
    EXPECT_EQ(pool->scene(), rt->dontDestroyScene());
    ASSERT_NE(pool->GetComponent<Utils::ObjectPool>(), nullptr);
    EXPECT_EQ(pool->GetComponent<Utils::ObjectPool>()->PooledObjects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& obj = pooler->GetPoolObjects()[static_cast<size_t>(i)];
        // Copies take the prefab root's name plus a running number that starts at 0.
        EXPECT_EQ(obj->gameObject().name(), "Car-" + std::to_string(i));
        EXPECT_FALSE(obj->gameObject().activeSelf());
        EXPECT_EQ(obj->transform().parent(), &pool->transform());
        // The waiting pool and the prefab's scale are stored on each object at filling time, so a
        // later give-back can restore both.
        EXPECT_EQ(obj->InitialParent.Get(), pool);
        EXPECT_EQ(obj->InitialLocalScale, glm::vec3(2.0f));
    }
    EXPECT_EQ(Utils::ObjectPooler::Instance(), pooler);
}

TEST_F(Pools, ExpandsWhenAllAreTakenAndReusesTheFirstFreeOne) {
    auto* pooler = MakePooler("Cars", 3);
    std::set<Utils::PoolableObject*> taken;
    std::vector<std::string> names;
    // One take more than the pool holds: the fourth finds none free and adds Car-3. The set would
    // stay at 3 if an object were handed out twice.
    for (int i = 0; i < 4; ++i) {
        auto* obj = Take(pooler);
        ASSERT_NE(obj, nullptr);
        taken.insert(obj);
        names.push_back(obj->gameObject().name());
    }
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(names, (std::vector<std::string>{"Car-0", "Car-1", "Car-2", "Car-3"}));
    auto* second = pooler->GetPoolObjects()[1].Get();
    // Destroy on a pooled object means give back: it stays alive and becomes free again. With the
    // other three still out, the next take has to return this one.
    second->Destroy();
    EXPECT_EQ(Take(pooler), second);
}

TEST_F(Pools, AFixedPoolRunsOut) {
    auto* pooler = MakePooler("Cars", 2, /*expand=*/false);
    EXPECT_NE(Take(pooler), nullptr);
    EXPECT_NE(Take(pooler), nullptr);
    // Both objects are out and the pool may not grow, so the request gives null and the list stays
    // at 2. Callers of a fixed pool have to expect that.
    EXPECT_EQ(Take(pooler), nullptr);
    EXPECT_EQ(pooler->GetPoolObjects().size(), 2u);
}

TEST_F(Pools, MutualisedPoolersOfOneNameShareTheirObjects) {
    auto* first = MakePooler("Cars", 20, true, true);
    // The second pooler has the same name and also shares, so it adopts the existing pool. Its
    // size of 20 is met by the objects already there and nothing is added: 20 in total, not 40.
    auto* second = MakePooler("Cars", 20, true, true);
    EXPECT_EQ(first->WaitingPool(), second->WaitingPool());
    EXPECT_EQ(second->GetPoolObjects().size(), 20u);
    EXPECT_EQ(first->WaitingPool()->GetComponent<Utils::ObjectPool>()->PooledObjects.size(), 20u);
    EXPECT_EQ(first->WaitingPool()->transform().childCount(), 20);
    // The last slot holds the same object in both lists, so this is sharing and not two equal
    // sets.
    EXPECT_EQ(second->GetPoolObjects()[19].Get(), first->GetPoolObjects()[19].Get());
}

TEST_F(Pools, ASharedWaitingPoolOutlivesThePoolerThatMadeIt) {
    auto* first = MakePooler("Cars", 3, true, true);
    auto* second = MakePooler("Cars", 3, true, true);
    Engine::GameObject* shared = second->WaitingPool();
    // Destroys the pooler that created the pool while the other still uses it. The step after it
    // gives any delayed destruction a frame to happen before the checks.
    Engine::DestroyImmediate(&first->gameObject());
    rt->Step(1.0f / 60);
    ASSERT_NE(second->WaitingPool(), nullptr) << "the other pooler lost its waiting pool";
    EXPECT_EQ(second->WaitingPool(), shared);
    // The entries are handles that turn false once their object is destroyed.
    for (const auto& obj : second->GetPoolObjects()) EXPECT_TRUE(obj) << "a shared object went with its maker";
    EXPECT_EQ(Take(second)->transform().parent(), &shared->transform());
}

TEST_F(Pools, APoolerWithoutTemplateWarnsOnEveryRequest) {
    Testing::LogCapture log;
    auto* go = Engine::GameObject::Create("Empty");
    // The object is active, so the pooler wakes right here with no template and its list stays
    // empty.
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    EXPECT_TRUE(pooler->GetPoolObjects().empty());
    EXPECT_EQ(pooler->GetPooledObject(), nullptr);
    EXPECT_EQ(pooler->GetPooledObject(), nullptr);
    // The capture was opened before the pooler existed, so a warning from waking would be counted
    // too. Exactly 2 means one for each request.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2) << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Empty"));
}

TEST_F(Pools, WithoutAWaitingPoolTheCopiesAreRootsThatSurviveLoads) {
    auto* go = Engine::GameObject::Create("Loose");
    go->SetActive(false);
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    pooler->ObjectToPool = Template();
    pooler->PoolSize = 2;
    // With no waiting pool there is no parent to keep the copies across loads, so each one has to
    // sit in the persistent scene as a root itself.
    pooler->NestWaitingPool = false;
    go->SetActive(true);
    ASSERT_EQ(pooler->GetPoolObjects().size(), 2u);
    EXPECT_EQ(pooler->WaitingPool(), nullptr);
    auto* obj = Take(pooler);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->transform().parent(), nullptr);
    EXPECT_EQ(obj->gameObject().scene(), rt->dontDestroyScene());
}

TEST_F(Pools, ALifeTimeGivesTheObjectBackAfterItsSecondsOfGameTime) {
    auto* pooler = MakePooler("Cars", 1);
    auto* obj = pooler->GetPoolObjects()[0].Get();
    // Set after the pool was filled and still obeyed, so the time is read when the object is put
    // to use, not when it is created.
    obj->LifeTime = 2;
    Take(pooler);
    // 114 frames fall just short of the 120 that make 2 s; the 12 that follow take it to 126, past
    // the limit.
    Seconds(1.9f);
    EXPECT_TRUE(obj->gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(obj->gameObject().activeSelf());

    // Disabled before its time: the old schedule is dropped, the next activation starts a new one.
    Take(pooler);
    Seconds(1.0f);
    // Half of the 2 s are used up here. A schedule that survived would fire soon after the object
    // is active again, long before the 1.9 s checked below.
    obj->gameObject().SetActive(false);
    Seconds(0.5f);
    // Activated directly, without Execute: the activation alone starts a full new 2 s.
    obj->gameObject().SetActive(true);
    Seconds(1.9f);
    EXPECT_TRUE(obj->gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(obj->gameObject().activeSelf());
}

TEST_F(Pools, SceneUnloadedTakesEveryObjectBackBeforeTheLevelGoes) {
    ASSERT_TRUE(rt->scenes().LoadScene("level"));
    rt->Step(1.0f / 60);
    auto* pooler = MakePooler("Cars", 3);
    Engine::GameObject* road = Engine::GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    auto* a = Take(pooler);
    auto* b = Take(pooler);
    // Under the road, the object belongs to the level and would be destroyed along with it.
    a->transform().SetParent(&road->transform());
    // A scale that does not match the prefab's 2, so that the check after the load proves it was
    // restored.
    a->transform().SetLocalScale(glm::vec3(5.0f));
    b->transform().SetParent(&road->transform());

    // The event has to come before the load: the pooler pulls its objects out of the level in
    // response, while they still exist.
    Utils::EventManager::TriggerEvent(Utils::SceneEvent(Utils::SceneEventType::Unloaded));
    ASSERT_TRUE(rt->scenes().LoadScene("next"));
    rt->Step(1.0f / 60);

    ASSERT_EQ(pooler->GetPoolObjects().size(), 3u);
    for (const auto& obj : pooler->GetPoolObjects()) {
        ASSERT_TRUE(obj) << "a pooled object went down with the level";
        EXPECT_FALSE(obj->gameObject().activeSelf());
        EXPECT_EQ(obj->transform().parent(), &pooler->WaitingPool()->transform());
        EXPECT_EQ(obj->transform().localScale(), glm::vec3(2.0f));
    }
    // Everything is free again, and a sits in the first slot, so the search from the front finds
    // it.
    EXPECT_EQ(Take(pooler), a);
}

TEST_F(Pools, TheSharedManagerFindsPoolersByKind) {
    ASSERT_TRUE(rt->scenes().LoadScene("shared"));
    rt->Step(1.0f / 60);
    auto* shared = Utils::LevelSharedManager::Instance();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared->TruckPooler.size(), 2u);
    ASSERT_EQ(shared->CharacterPooler.size(), 2u);

    // Electric skips the gas record; Gas (0) is served by the first record whatever its station.
    struct Case {
        Core::StationType requested;
        const char* pooler;
    };
    // Both truck pools use the same car prefab, so only the pooler's own name tells which record
    // was chosen.
    for (const Case& c : {Case{Core::StationType::Electric, "ElectricTrucks"}, Case{Core::StationType::Gas, "GasTrucks"}}) {
        EXPECT_EQ(shared->FindTruckPooler(c.requested)->gameObject().name(), c.pooler);
    }
    Utils::PoolableObject* truck = shared->GetPoolableTruck(Core::StationType::Electric);
    ASSERT_NE(truck, nullptr);
    // Each pool numbers its own copies, so the electric pool starts at Car-0 as well.
    EXPECT_EQ(truck->gameObject().name(), "Car-0");
    // The lookup only picks a free object. Execute and activation are left to the caller, as in
    // Take.
    EXPECT_FALSE(truck->gameObject().activeSelf());

    // A character record holds every requested bit; None matches the first; no record has 8.
    auto* walker = shared->GetPoolableCharacter<FakeCharacter>(Core::CharacterType::CustomerInCar);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(shared->FindCharacterPooler(Core::CharacterType::None)->gameObject().name(), "CarCustomers");
    EXPECT_EQ(shared->GetPoolableCharacter<FakeCharacter>(Core::CharacterType::CustomerWithAnger), nullptr);
    // The 16 pool's objects carry no CharacterPoolable: a content error, the lookup fails.
    EXPECT_EQ(shared->GetPoolableCharacter<Utils::PoolableObject>(Core::CharacterType::CustomerInCarElectric), nullptr);

    // Giving a character back resets it for its next use.
    walker->gameObject().SetActive(true);
    // The call goes to CharacterPoolable, yet the count rises on the FakeCharacter next to it: the
    // reset reaches the object's IPoolResettable.
    walker->GetComponent<Utils::CharacterPoolable>()->Destroy();
    EXPECT_EQ(walker->resets, 1);
    EXPECT_FALSE(walker->gameObject().activeSelf());
}

TEST_F(Pools, ASecondSharedManagerTakesItsPoolsAlongWhenItGoes) {
    // The manager of the first load outlives the second one, which brings another copy of it and
    // of its poolers. The extra step leaves a frame for the duplicate to go.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(rt->scenes().LoadScene("shared"));
        rt->Step(1.0f / 60);
        rt->Step(1.0f / 60);
    }
    int managers = 0, gasPools = 0;
    for (Engine::GameObject* root : rt->AllRoots()) {
        // Each comparison adds 0 or 1, so these are counts of matching roots over all scenes, the
        // persistent one included.
        managers += root->name() == "LevelShared";
        gasPools += root->name() == "[SimpleObjectPooler] GasTrucks";
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(gasPools, 1);
    // The surviving manager must still reach a live pool: removing the duplicate may not take the
    // first one's trucks with it.
    EXPECT_NE(Utils::LevelSharedManager::Instance()->GetPoolableTruck(Core::StationType::Gas), nullptr);
}

TEST_F(Pools, APoolerInsideALevelObjectLeavesItsRootInTheLevel) {
    ASSERT_TRUE(rt->scenes().LoadScene("level"));
    rt->Step(1.0f / 60);
    Engine::GameObject* road = Engine::GameObject::Find("Road");
    auto* go = Engine::GameObject::Create("RoadCones", &road->transform());
    go->SetActive(false);
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    pooler->ObjectToPool = Template();
    pooler->PoolSize = 1;
    go->SetActive(true);
    // The pooler is nested below Road, so making its root persistent would drag the whole road out
    // of the level. Only the waiting pool moves.
    EXPECT_EQ(road->scene()->name(), "level");
    EXPECT_EQ(pooler->WaitingPool()->scene(), rt->dontDestroyScene());
}

TEST_F(Pools, AParticleBurstPlaysWhenTakenAndComesBackWhenItStops) {
    auto* go = Engine::GameObject::Create("Sparkles");
    go->SetActive(false);
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    pooler->ObjectToPool = Template("prefabs/sparkle.json");
    pooler->PoolSize = 1;
    go->SetActive(true);
    ASSERT_EQ(pooler->GetPoolObjects().size(), 1u);
    int stops = 0;
    // The listener goes on the pooled copy, since that is the object that plays, and not on the
    // loaded template.
    pooler->GetPoolObjects()[0]->GetComponent<Utils::ParticleSystemCallback>()->OnParticleStopped.AddListener(
        [&] { ++stops; });

    Utils::PoolableObject* burst = Take(pooler);  // Execute while inactive, then activate
    ASSERT_NE(burst, nullptr);
    auto* system = burst->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isPlaying());
    // After 0.2 s the system is still emitting, so particles must be alive and the object must not
    // have gone back yet.
    Seconds(0.2f);
    EXPECT_GT(system->particleCount(), 0);
    EXPECT_TRUE(burst->gameObject().activeSelf());
    // At 0.7 s in total the last particles, born by 0.3 s and living 0.2 s, are gone and the stop
    // has been reported.
    Seconds(0.5f);
    EXPECT_FALSE(burst->gameObject().activeSelf());  // gave itself back on the stop
    // One burst gives one stop: handing the object back must not raise the event a second time.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Take(pooler), burst);
    // The second use plays again from the start, so a finished system does not stay finished in
    // the pool.
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(Pools, AMoneyItemIsWorthNothingOnceGivenBack) {
    auto* go = Engine::GameObject::Create("Bill");
    auto* money = go->AddComponent<Utils::MoneyPoolable>();
    money->Money = 25;
    // No pooler is involved: giving back works on a lone object, clearing the amount and switching
    // it off, so an old value cannot carry over into the next use.
    money->Destroy();
    EXPECT_EQ(money->Money, 0);
    EXPECT_FALSE(go->activeSelf());
}

// A panel that hides keeps what it took: its pooled lines and dots are not handed out again while
// it is closed, and come back free once given back.
TEST_F(Pools, ATakenObjectInsideAHiddenParentIsNotHandedOutAgain) {
    // One object and no growth, so a second request can only be answered with the taken line or
    // with null.
    auto* pooler = MakePooler("Lines", 1, false);
    auto* panel = Engine::GameObject::Create("Panel");
    Utils::PoolableObject* line = Take(pooler);
    ASSERT_NE(line, nullptr);
    line->transform().SetParent(&panel->transform(), false);
    // This makes the line inactive in the hierarchy while its own flag stays on. The pool has to
    // go by the object's own flag, or it would count the line as free.
    panel->SetActive(false);
    ASSERT_FALSE(line->gameObject().activeInHierarchy());
    EXPECT_EQ(pooler->GetPooledObject(), nullptr);
    line->Destroy();
    EXPECT_EQ(pooler->GetPooledObject(), line);
}

}  // namespace
