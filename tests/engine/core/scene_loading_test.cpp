// Scenes and prefabs from files: references, callback lists, overrides, async activation, and
// the errors a bad file gives.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/callback_list.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Scene files store the enum as its number, so `"fuel": 1` in the station scene must load as
// Electric. Renumbering the values would break that check.
enum class Fuel { Gas = 0, Electric = 1 };

// The target for references, callbacks and field errors. Its defaults differ from the values the
// scenes write (capacity 200, 50 or 75 against 100), so a test can tell a loaded field from an
// untouched one.
class Tank : public Engine::Behaviour {
public:
    float capacity = 100;
    int level = 0;
    Fuel fuel = Fuel::Gas;
    std::string label;
    // Proves that loading comes before waking. It tells something just for a scene that writes a
    // capacity other than 100; a Tank left at its default reads false either way.
    bool awakeSawCapacity = false;
    // These names are the JSON keys and also turn up in error text such as "Tank.capacity:
    // expected a number, got string". Renaming one means changing the scenes, the override key and
    // the expected errors with it.
    void Fields(Engine::FieldVisitor& v) override {
        v("capacity", capacity);
        v("level", level);
        v("fuel", fuel);
        v("label", label);
    }
    void Awake() override { awakeSawCapacity = capacity != 100; }
    // Left out of Fields, so a scene cannot set it; it changes through TakeFrom alone.
    Tank* lastDonor = nullptr;
    // A callback entry picks one of these by its "method" string. Fill adds instead of assigning,
    // so a callback run twice would show: 7 would become 14. TakeFrom takes a reference while
    // Pump's list carries a pointer, which makes the binding turn one into the other.
    void Methods(Engine::MethodVisitor& m) override {
        m("Fill", [this](int amount) { level += amount; });
        m("TakeFrom", [this](Tank& donor) { lastDonor = &donor; });
    }
};

// Holds each form of link a scene can write: a component, an object, a list of components, and
// callback lists with a number or an object as argument.
class Pump : public Engine::Behaviour {
public:
    // The JSON names an object, and the loader looks for a Tank on it. A plain id works, as does
    // an id with a path below it; an object without a Tank gives the error "has no Tank".
    Engine::Ref<Tank> tank;
    // An id gives the scene object itself. A path string such as "prefabs/pump.json" gives that
    // prefab's template instead, which can be handed to Instantiate.
    Engine::Ref<Engine::GameObject> nozzle;
    // A null entry keeps its place: [3, null, 2] loads as three elements with an empty reference
    // at index 1, so indexes match the file.
    std::vector<Engine::Ref<Tank>> spares;
    // An entry without "argument" receives the value passed to Invoke; an entry with one receives
    // its own value instead.
    Engine::CallbackList<int> onPaid;
    Engine::CallbackList<Tank*> onDonor;
    void Fields(Engine::FieldVisitor& v) override {
        v("onDonor", onDonor);
        v("tank", tank);
        v("nozzle", nozzle);
        v("spares", spares);
        v("onPaid", onPaid);
    }
};

// Tidies up as it goes: leaves debris behind and takes a neighbour with it.
class Closer : public Engine::Behaviour {
public:
    // Tested before each use, because the object may have gone already: a Ref reads false once its
    // object is destroyed, which the check on debris relies on too.
    Engine::Ref<Engine::GameObject> neighbour;
    // Static so that a test can still look at it after the Closer that made the object has gone.
    static Engine::Ref<Engine::GameObject> debris;
    bool closeOnAwake = false;
    void Fields(Engine::FieldVisitor& v) override {
        v("neighbour", neighbour);
        v("closeOnAwake", closeOnAwake);
    }
    // The neighbour goes inside this call, not at the end of a frame, so the scene loses a root
    // while it is still waking its objects.
    void Awake() override {
        if (closeOnAwake && neighbour) Engine::DestroyImmediate(neighbour.Get());
    }
    // Adds one object and removes another in the middle of the scene's own teardown, so the set of
    // objects being closed changes under the code that closes it.
    void OnDestroy() override {
        debris = Engine::GameObject::Create("Debris");
        if (neighbour) Engine::DestroyImmediate(neighbour.Get());
    }
};
// One reference for the whole test program; it lasts from one Runtime to the next, and each
// OnDestroy of a Closer overwrites it.
Engine::Ref<Engine::GameObject> Closer::debris;

// Moves straight on to another scene as soon as it wakes.
class Redirect : public Engine::Behaviour {
public:
    // A scene name as the build list gives it ("land"), not a file path.
    std::string to;
    void Fields(Engine::FieldVisitor& v) override { v("to", to); }
    // Runs while the LoadScene call that brought this object in has not yet returned, so the
    // second request arrives inside the first.
    void Awake() override { Engine::SceneManager::Instance().LoadScene(to); }
};

// Hears of every scene that comes in, as the physics and navigation systems do.
struct SceneWatcher : Engine::System {
    // Kept in order of arrival, so a test sees both which scenes were announced and that each came
    // once.
    std::vector<std::string> loaded;
    void OnSceneLoaded(Engine::Scene& scene) override { loaded.push_back(scene.name()); }
};

// A test writes its scene files into dir, calls Boot with the build list, then loads by name
// through rt. Members are destroyed in reverse order, so the runtime shuts down before its assets
// folder goes; keep dir declared first.
struct Scenes : ::testing::Test {
    Testing::TempDir dir;
    std::unique_ptr<Engine::Runtime> rt;
    // The index is written before the Runtime is made, so the list is there from the start; a
    // later change to it goes through ReloadBuildList. Scene files may be written after Boot, as
    // long as they are there before their load.
    void Boot(const std::string& index) {
        dir.Write("scenes/index.json", index);
        Engine::RuntimeOptions o;
        o.assetsDir = dir.path();
        rt = std::make_unique<Engine::Runtime>(o);
        // Registration must come before the first LoadScene, since a "type" the registry does not
        // know is reported as an unknown component type. The strings are the names the JSON uses.
        rt->registry().Add<Tank>("Tank");
        rt->registry().Add<Pump>("Pump");
        rt->registry().Add<Closer>("Closer");
        rt->registry().Add<Redirect>("Redirect");
    }
};

TEST_F(Scenes, LoadsObjectsFieldsReferencesAndCallbacks) {
    dir.Write("scenes/station.json", R"({
      "name": "station",
      "settings": { "fog": 0.5 },
      "objects": [
        { "id": 1, "name": "Forecourt" },
        { "id": 2, "name": "Tank", "parent": 1, "position": [4, 0, -6],
          "components": [ { "type": "Tank", "fields": { "capacity": 200, "fuel": 1, "label": "main" } } ] },
        { "id": 3, "name": "Spare", "parent": 1,
          "components": [ { "type": "Tank" } ] },
        { "id": 4, "name": "Pump", "rotation": [0, 90, 0],
          "components": [ { "type": "Pump", "fields": {
            "tank": 2, "nozzle": 3, "spares": [3, null, 2],
            "onDonor": [ { "target": 2, "component": "Tank", "method": "TakeFrom" } ],
            "onPaid": [ { "target": 2, "component": "Tank", "method": "Fill" },
                        { "target": 3, "component": "Tank", "method": "Fill", "argument": 5 } ] } } ] }
      ] })");
    Boot(R"({ "scenes": ["station"] })");
    // Made after Boot, so it gathers the messages of the load alone; its dump is printed if the
    // load reports errors.
    Testing::LogCapture logs;
    // Asserted, not expected, because the lines below use the active scene and the objects found
    // in it directly.
    ASSERT_TRUE(rt->scenes().LoadScene("station"));
    EXPECT_EQ(rt->scenes().lastErrors().size(), 0u) << logs.Dump();
    EXPECT_EQ(rt->activeScene()->name(), "station");
    EXPECT_EQ(rt->activeScene()->settings().at("fog").get<double>(), 0.5);

    // Finding the Tank by this path also shows that `"parent": 1` put it under Forecourt.
    auto* tank = Engine::GameObject::Find("Forecourt/Tank")->GetComponent<Tank>();
    ASSERT_NE(tank, nullptr);
    EXPECT_FLOAT_EQ(tank->capacity, 200);
    EXPECT_EQ(tank->fuel, Fuel::Electric);
    EXPECT_TRUE(tank->awakeSawCapacity);  // fields are in place before Awake
    // Forecourt gives no pose of its own, so the position in the file and the world position are
    // the same here.
    EXPECT_EQ(tank->transform().position(), glm::vec3(4, 0, -6));

    auto* pump = Engine::FindObjectOfType<Pump>();
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->tank.Get(), tank);
    // The nozzle is a reference to an object, so id 3 gives Spare itself and not the Tank on it.
    EXPECT_EQ(pump->nozzle->name(), "Spare");
    // Must hold before the indexing below, which would otherwise read past the end.
    ASSERT_EQ(pump->spares.size(), 3u);
    EXPECT_FALSE(pump->spares[1]);
    EXPECT_EQ(pump->spares[2].Get(), tank);
    EXPECT_NEAR(glm::dot(pump->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);  // yaw 90: +Z turns to +X

    pump->onPaid.Invoke(7);  // the dynamic argument, then the bound one
    EXPECT_EQ(tank->level, 7);
    // The entry for object 3 carries `"argument": 5`, which replaces the 7. If both were passed
    // on, the level would be 12.
    EXPECT_EQ(pump->nozzle->GetComponent<Tank>()->level, 5);

    // An object argument reaches a method that takes it by reference.
    Tank* spare = pump->nozzle->GetComponent<Tank>();
    // The list carries a Tank pointer and TakeFrom wants a reference. The address noted by the
    // method must be the spare's own, which shows that no copy was made on the way.
    pump->onDonor.Invoke(spare);
    EXPECT_EQ(tank->lastDonor, spare);
}

// Ids belong to the file they stand in: pump.json uses 1 and 2 for its own objects while the scene
// uses 10 to 12. An override key reads object, component, field, as in "OwnTank:Tank.capacity".
TEST_F(Scenes, PrefabInstancesTakeOverridesAndReferencesIntoThem) {
    dir.Write("prefabs/pump.json", R"({ "name": "pump", "objects": [
        { "id": 1, "name": "PumpRoot", "components": [ { "type": "Pump", "fields": { "tank": 2 } } ] },
        { "id": 2, "name": "OwnTank", "parent": 1, "components": [ { "type": "Tank", "fields": { "capacity": 50 } } ] } ] })");
    dir.Write("scenes/s.json", R"({ "name": "s", "objects": [
        { "id": 10, "prefab": "prefabs/pump.json", "name": "Pump_1", "position": [1, 0, 0],
          "overrides": { "OwnTank:Tank.capacity": 75 } },
        { "id": 11, "prefab": "prefabs/pump.json", "name": "Pump_2" },
        { "id": 12, "name": "Watcher", "components": [ { "type": "Pump", "fields": {
            "tank": { "id": 10, "path": "OwnTank" }, "nozzle": "prefabs/pump.json" } } ] } ] })");
    Boot(R"({ "scenes": ["s"] })");
    Testing::LogCapture logs;
    rt->scenes().LoadScene("s");
    ASSERT_TRUE(rt->scenes().lastErrors().empty()) << logs.Dump();
    // The name in the scene entry replaces the prefab root's own name, PumpRoot, so the two copies
    // can be found apart.
    auto* p1 = Engine::GameObject::Find("Pump_1")->GetComponent<Pump>();
    auto* p2 = Engine::GameObject::Find("Pump_2")->GetComponent<Pump>();
    ASSERT_TRUE(p1->tank && p2->tank);
    EXPECT_NE(p1->tank.Get(), p2->tank.Get());  // references inside a prefab point into each copy
    // The override belongs to entry 10 alone: its copy goes from 50 to 75, while Pump_2 keeps the
    // prefab's 50. An override written into the shared template would show up in the second copy.
    EXPECT_FLOAT_EQ(p1->tank->capacity, 75);
    EXPECT_FLOAT_EQ(p2->tank->capacity, 50);
    auto* watcher = Engine::GameObject::Find("Watcher")->GetComponent<Pump>();
    // Watcher's reference gives the instance's id and a path below it, because OwnTank has no id
    // of its own in the scene.
    EXPECT_EQ(watcher->tank.Get(), p1->tank.Get());
    // A reference to the prefab itself: instantiating it gives a fresh, awake copy.
    ASSERT_TRUE(watcher->nozzle);
    // The nozzle reference holds the template, so this copies the prefab and not one of the two
    // instances already in the scene.
    Engine::GameObject* spawned = Engine::Instantiate(*watcher->nozzle);
    EXPECT_TRUE(spawned->GetComponent<Pump>()->isActiveAndEnabled());
    EXPECT_FALSE(watcher->nozzle->GetComponent<Pump>()->isActiveAndEnabled());  // the template never wakes
    // The four are Pump_1, Pump_2, Watcher and the spawned copy; counting the template would make
    // five.
    EXPECT_EQ(Engine::FindObjectsOfType<Pump>().size(), 4u);  // templates are not found
}

// Each case holds one mistake and must give one error that names the file, the object and the
// problem, both in lastErrors and in the log, while the object itself still arrives.
TEST_F(Scenes, BadFilesGiveClearErrorsAndTheRestStillLoads) {
    struct Case {
        const char* name;
        // JSON text for the scene's "objects" array, pasted in as it stands.
        const char* objects;
        const char* expect;  // part of the error text
    };
    // Each case needs an object named 'A', since the loop looks for that name in the error and in
    // the scene. The two prefab cases add a plain 'A' beside the failing entry so that one is
    // there to find. In the cycle case B goes under A first; putting A under B would then close
    // the loop, so there is a single error and it names A.
    const Case cases[] = {
        {"unknown component", R"([{ "name": "A", "components": [ { "type": "Nope" } ] }])", "unknown component type 'Nope'"},
        {"wrong field type", R"([{ "name": "A", "components": [ { "type": "Tank", "fields": { "capacity": "big" } } ] }])",
         "Tank.capacity: expected a number, got string"},
        {"dangling reference", R"([{ "name": "A", "components": [ { "type": "Pump", "fields": { "tank": 99 } } ] }])",
         "Pump.tank: no object with id 99"},
        {"reference to the wrong type", R"([{ "id": 1, "name": "Plain" },
                                            { "name": "A", "components": [ { "type": "Pump", "fields": { "tank": 1 } } ] }])",
         "object 'Plain' has no Tank"},
        {"misspelt field", R"([{ "name": "A", "components": [ { "type": "Tank", "fields": { "capacty": 3 } } ] }])",
         "Tank.capacty: no such field"},
        {"missing parent", R"([{ "name": "A", "parent": 7 }])", "parent: no object with id 7"},
        {"fractional integer", R"([{ "name": "A", "components": [ { "type": "Tank", "fields": { "level": 2.5 } } ] }])",
         "expected a whole number"},
        {"misspelt entry member", R"([{ "name": "A", "positon": [1, 2, 3] }])", "positon: no such entry member"},
        {"misspelt component member", R"([{ "name": "A", "components": [ { "type": "Tank", "feilds": { "capacity": 3 } } ] }])",
         "Tank feilds: no such component member"},
        {"parents in a cycle", R"([{ "id": 1, "name": "B", "parent": 2 }, { "id": 2, "name": "A", "parent": 1 }])",
         "parent: an object cannot be its own ancestor"},
        {"callback component that is not a name",
         R"([{ "id": 1, "name": "A", "components": [ { "type": "Tank" }, { "type": "Pump", "fields": {
              "onPaid": [ { "target": 1, "component": 5, "method": "Fill" } ] } } ] }])",
         "Pump.onPaid[0]: \"component\" must be a component type name"},
        {"callback bound to a method the target lacks",
         R"([{ "id": 1, "name": "A", "components": [ { "type": "Tank" }, { "type": "Pump", "fields": {
              "onPaid": [ { "target": 1, "component": "Tank", "method": "Drain" } ] } } ] }])",
         "Pump.onPaid[0]: object 'A' has no method Tank.Drain"},
        {"prefab outside the assets folder", R"([{ "name": "A" }, { "name": "A", "prefab": "../../secret.json" }])",
         "must be a path inside the assets folder"},
        {"prefab that includes itself", R"([{ "name": "A" }, { "name": "A", "prefab": "prefabs/loop.json" }])",
         "the prefab refers to itself while it is being built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder and a Runtime of its own for each case, so that no scene, template or error
        // carries over from the one before. The fixture's rt stays empty in this test.
        Testing::TempDir caseDir;
        caseDir.Write("scenes/index.json", R"({ "scenes": ["bad"] })");
        // Written for each case but used by the last one alone. Its single entry is an instance of
        // the same prefab, so building it would never end without the check.
        caseDir.Write("prefabs/loop.json", R"({ "objects": [ { "name": "Loop", "prefab": "prefabs/loop.json" } ] })");
        caseDir.Write("scenes/bad.json",
                      std::string(R"({ "name": "bad", "objects": )") + c.objects + R"( })");
        Engine::RuntimeOptions o;
        o.assetsDir = caseDir.path();
        Engine::Runtime local(o);
        local.registry().Add<Tank>("Tank");
        local.registry().Add<Pump>("Pump");
        Testing::LogCapture logs;
        local.scenes().LoadScene("bad");
        // Exactly one: a bad value must not set off further errors. The assertion also guards the
        // [0] below.
        ASSERT_EQ(local.scenes().lastErrors().size(), 1u) << logs.Dump();
        const std::string text = local.scenes().lastErrors()[0].ToString();
        EXPECT_NE(text.find("bad.json"), std::string::npos) << text;
        EXPECT_NE(text.find("'A'"), std::string::npos) << text;
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        // The same text must reach the log at Error level, for someone who does not read
        // lastErrors.
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.expect));
        EXPECT_NE(Engine::GameObject::Find("A"), nullptr);  // the object itself still loads
    }
}

// The result of LoadScene tells whether the name was accepted, not whether the file was good: a
// listed scene with unreadable content returns true and opens empty, while an unlisted name
// returns false.
TEST_F(Scenes, NotJsonAtAllLoadsAnEmptySceneWithAnError) {
    dir.Write("scenes/broken.json", "{ this is not json");
    Boot(R"({ "scenes": ["broken"] })");
    Testing::LogCapture logs;
    EXPECT_TRUE(rt->scenes().LoadScene("broken"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "not valid JSON"));
    // The text cannot be parsed, so no name can come from it; the scene goes by the name it was
    // asked for.
    EXPECT_EQ(rt->activeScene()->name(), "broken");
    EXPECT_TRUE(rt->activeScene()->GetRootGameObjects().empty());
    EXPECT_FALSE(rt->scenes().LoadScene("missing"));
    EXPECT_TRUE(logs.Contains("not in the build's scene list"));
}

TEST_F(Scenes, BuildListRefusesNamesThatAreNotFilesInsideScenes) {
    // Made before Boot, unlike in the other tests, so that it also catches what is logged while
    // the runtime starts.
    Testing::LogCapture logs;
    Boot(R"({ "scenes": ["splash", "../../outside", "/etc/passwd", 5, "level"] })");
    // Bad entries are dropped one at a time and the good ones keep their order; "level" survives
    // although it follows three refused entries.
    EXPECT_EQ(rt->scenes().buildScenes(), (std::vector<std::string>{"splash", "level"}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "scene name '../../outside' must name a file inside scenes/"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "scene name '/etc/passwd'"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "scene names must be strings, got 5"));
    // A refused entry does not become loadable under its written name either.
    EXPECT_FALSE(rt->scenes().LoadScene("../../outside"));
}

TEST_F(Scenes, SettingsThatAreNotAnObjectAreReportedAndLeftEmpty) {
    dir.Write("scenes/odd.json", R"({ "name": "odd", "settings": [1, 2], "objects": [ { "name": "A" } ] })");
    Boot(R"({ "scenes": ["odd"] })");
    Testing::LogCapture logs;
    rt->scenes().LoadScene("odd");
    // The bad settings count as one error, and the object list beside them still loads.
    ASSERT_EQ(rt->scenes().lastErrors().size(), 1u) << logs.Dump();
    EXPECT_NE(rt->scenes().lastErrors()[0].ToString().find("odd.json, settings: expected an object"), std::string::npos)
        << rt->scenes().lastErrors()[0].ToString();
    EXPECT_TRUE(rt->activeScene()->settings().is_object());  // systems reading it see no options, not an array
    EXPECT_NE(Engine::GameObject::Find("A"), nullptr);
}

TEST_F(Scenes, ObjectsMadeOrDestroyedWhileASceneClosesGoWithIt) {
    dir.Write("scenes/old.json", R"({ "name": "old", "objects": [
        { "name": "Closer", "components": [ { "type": "Closer", "fields": { "neighbour": 2 } } ] },
        { "id": 2, "name": "Neighbour" } ] })");
    dir.Write("scenes/new.json", R"({ "name": "new", "objects": [ { "name": "Fresh" } ] })");
    Boot(R"({ "scenes": ["old", "new"] })");
    rt->scenes().LoadScene("old");
    // Starts after the old scene is in, so the warning found below comes from the change of scene.
    Testing::LogCapture logs;
    // Closing the old scene runs Closer's OnDestroy, which makes Debris and destroys Neighbour.
    // Both changes have to be dealt with before the new scene's objects arrive.
    rt->scenes().LoadScene("new");
    EXPECT_FALSE(Closer::debris);  // made by an OnDestroy of the old scene: not left over in the new one
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "objects were made while it was closing"));
    // Fresh is the one object left: Closer, Neighbour and Debris have all gone.
    EXPECT_EQ(rt->ObjectCount(), 1u);
    EXPECT_NE(Engine::GameObject::Find("Fresh"), nullptr);
    // Runs a frame over what is left, where a stale entry for one of the destroyed objects would
    // be touched.
    rt->Step(1.0f / 60);
}

// Neighbour stands after Closer in the file, so it disappears before the loader is done with the
// scene's roots. Its Tank gives the loader a component to wake there as well.
TEST_F(Scenes, AnAwakeThatDestroysAnotherRootOfTheScene) {
    dir.Write("scenes/s.json", R"({ "name": "s", "objects": [
        { "name": "Closer", "components": [ { "type": "Closer", "fields": { "neighbour": 2, "closeOnAwake": true } } ] },
        { "id": 2, "name": "Neighbour", "components": [ { "type": "Tank" } ] } ] })");
    Boot(R"({ "scenes": ["s"] })");
    rt->scenes().LoadScene("s");
    // Checked without a frame in between, since Closer destroys its neighbour at once.
    EXPECT_EQ(Engine::GameObject::Find("Neighbour"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Closer"), nullptr);
    rt->Step(1.0f / 60);
}

TEST_F(Scenes, ALoadAskedForWhileASceneWakesWaitsForThatSceneToFinish) {
    dir.Write("scenes/hop.json", R"({ "name": "hop", "objects": [
        { "name": "Hop", "components": [ { "type": "Redirect", "fields": { "to": "land" } } ] },
        { "name": "HopToo", "components": [ { "type": "Tank" } ] } ] })");
    dir.Write("scenes/land.json", R"({ "name": "land", "objects": [ { "name": "Ground" } ] })");
    Boot(R"({ "scenes": ["hop", "land"] })");
    // Added before the first load; otherwise it would miss "hop".
    auto& watcher = rt->GetOrAddSystem<SceneWatcher>();
    ASSERT_TRUE(rt->scenes().LoadScene("hop"));  // outside a frame: at once, but not inside its own wake-up
    EXPECT_EQ(rt->activeScene()->name(), "hop");
    EXPECT_NE(Engine::GameObject::Find("HopToo"), nullptr);
    // The request made by Redirect is still waiting: "hop" has finished waking, with HopToo in
    // place, and "land" has not begun.
    EXPECT_TRUE(rt->scenes().isLoading());
    // The waiting load is carried out by the next frame.
    rt->Step(1.0f / 60);
    EXPECT_EQ(rt->activeScene()->name(), "land");
    EXPECT_NE(Engine::GameObject::Find("Ground"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("HopToo"), nullptr);
    // Both scenes are announced, in order, although "hop" asked to be replaced while it was
    // waking.
    EXPECT_EQ(watcher.loaded, (std::vector<std::string>{"hop", "land"}));
}

// Two stages: with activation held back, the new scene gets ready while the old one stays active;
// once it is allowed, a single frame swaps them.
TEST_F(Scenes, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    dir.Write("scenes/splash.json", R"({ "name": "splash", "objects": [ { "name": "Keeper" }, { "name": "Logo" } ] })");
    dir.Write("scenes/level.json", R"({ "name": "level", "objects": [ { "name": "Ground" } ] })");
    Boot(R"({ "scenes": ["splash", "level"] })");
    rt->scenes().LoadScene("splash");
    // Keeper and Logo start in the same scene, so their different fates at the end come from this
    // call alone.
    Engine::DontDestroyOnLoad(Engine::GameObject::Find("Keeper"));
    EXPECT_TRUE(rt->scenes().SceneExists("level"));
    EXPECT_FALSE(rt->scenes().SceneExists("nowhere"));

    auto op = rt->scenes().LoadSceneAsync("level");
    ASSERT_TRUE(op);
    // Set before the first Step, so that no frame can activate the scene early.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    // Captures a local by reference, so that variable has to outlive the frame that finishes the
    // load.
    op->completed = [&](Engine::AsyncOperation&) { completed = true; };
    float last = 0;
    // Ten frames give the load time to reach its waiting point, and progress may stand still but
    // not fall back on the way.
    for (int i = 0; i < 10; ++i) {
        rt->Step(1.0f / 60);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt->activeScene()->name(), "splash");
    EXPECT_NE(Engine::GameObject::Find("Logo"), nullptr);

    op->SetAllowSceneActivation(true);
    rt->Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(rt->activeScene()->name(), "level");
    EXPECT_EQ(Engine::GameObject::Find("Logo"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Ground"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Keeper"), nullptr);  // kept across the load
}

}  // namespace

namespace {

// Nested(2) gives "[[1]]". The brackets match, so the text is well-formed JSON and its depth is
// the one thing to object to.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Hostile scene, prefab and build-list files: an error naming the file and the member, an empty
// scene (or none) in their place, and a runtime that goes on to load a good scene.
TEST_F(Scenes, HostileFilesAreLoadErrorsNotCrashes) {
    struct Case {
        const char* name;
        const char* file;  // below the assets folder
        // A string that owns its text, since the deep cases are put together at run time.
        std::string text;
        const char* expect;  // part of the error
    };
    // Far past the limit of 64 levels: code that called itself once for each level would go 200000
    // calls deep before it could refuse.
    const std::string deep = Nested(200000);
    const Case cases[] = {
        {"deep nesting in a field", "scenes/hostile.json",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Tank", "fields": { "label": )" + deep + " } } ] } ] }",
         "objects[0].components[0].fields.label[0][0]...: nested deeper than 64 levels"},
        {"deep nesting in the objects", "scenes/hostile.json", R"({ "objects": )" + deep + " }",
         "objects[0][0]"},
        {"a number beyond a double", "scenes/hostile.json", R"({ "objects": [ { "name": "A", "position": [0, 1e400, 0] } ] })",
         "objects[0].position[1]: the number 1e400 is beyond the range of a double"},
        {"deep nesting in a prefab", "prefabs/hostile.json", R"({ "objects": [ { "name": "P", "overrides": )" + deep + " } ] }",
         "prefabs/hostile.json"},
        {"a number beyond a double in a prefab", "prefabs/hostile.json",
         R"({ "objects": [ { "name": "P", "scale": -2e308e5 } ] })", "prefabs/hostile.json"},
    };
    dir.Write("scenes/good.json", R"({ "objects": [ { "name": "Good" } ] })");
    // A prefab is not a scene and cannot be loaded by name, so the prefab cases reach theirs
    // through this scene's Holder.
    dir.Write("scenes/uses_prefab.json", R"({ "objects": [ { "name": "Holder", "prefab": "prefabs/hostile.json" } ] })");
    Boot(R"({ "scenes": ["hostile", "uses_prefab", "good"] })");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One runtime serves all the cases and the same two paths are written over, so each load
        // has to take up the new text and not an earlier result.
        dir.Write(c.file, c.text);
        Testing::LogCapture logs;
        // rfind with position 0 can match at the very start alone, which makes it a test for the
        // prefix "prefabs/". Those cases load the scene that uses the prefab; the others load the
        // bad scene itself.
        rt->scenes().LoadScene(std::string(c.file).rfind("prefabs/", 0) == 0 ? "uses_prefab" : "hostile");
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.file)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.expect)) << logs.Dump();
        // A few frames on whatever the failed load left behind, before the same runtime is asked
        // for a good scene.
        for (int i = 0; i < 3; ++i) rt->Step(1.0f / 60.0f);
        EXPECT_TRUE(rt->scenes().LoadScene("good"));
        rt->Step(1.0f / 60.0f);
        EXPECT_NE(Engine::GameObject::Find("Good"), nullptr);
    }
}

TEST_F(Scenes, AHostileBuildListLeavesNoScenesAndAnError) {
    // The expected error text comes first in each pair, then the whole content of index.json. The
    // last one breaks off in the middle of the array.
    const std::pair<const char*, std::string> cases[] = {
        {"scenes[0]: the number 1e999", R"({ "scenes": [1e999] })"},
        {"scenes[0][0]", R"({ "scenes": )" + Nested(100000) + " }"},
        {"not valid JSON", R"({ "scenes": ["a", )"},
    };
    // Starts from a valid empty list; each bad list then comes in through ReloadBuildList in the
    // same runtime.
    Boot(R"({ "scenes": [] })");
    for (const auto& [expect, text] : cases) {
        SCOPED_TRACE(expect);
        Testing::LogCapture logs;
        dir.Write("scenes/index.json", text);
        rt->scenes().ReloadBuildList();
        EXPECT_EQ(rt->scenes().sceneCountInBuildSettings(), 0);
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "index.json")) << logs.Dump();
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, expect)) << logs.Dump();
        rt->Step(1.0f / 60.0f);
    }
}

}  // namespace
