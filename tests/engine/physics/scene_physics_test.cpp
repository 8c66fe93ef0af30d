// Physics and scenes: a scene's physics settings, and contacts across a scene change.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "physics_test_support.h"
#include "support/temp_dir.h"

namespace {

using namespace PhysicsTesting;

// A runtime reading its scenes from a temporary directory. assets is declared before rt, so the
// directory outlives the runtime that reads from it.
struct TwoScenes {
    Testing::TempDir assets;
    std::unique_ptr<Engine::Runtime> rt;
    ContactLog log;
    TwoScenes() {
        assets.Write("scenes/index.json", R"({"scenes": ["yard", "empty", "site"]})");
        assets.Write("scenes/yard.json", R"({
          "name": "yard",
          "settings": { "physics": { "gravity": [0, -5, 0], "layers": { "Player": 8, "Cars": 9 },
                                     "ignoreLayerCollisions": [[8, 9]] } },
          "objects": [
            { "id": 1, "name": "Zone", "position": [0, 0, 0],
              "components": [ { "type": "Listener" },
                              { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } } ] }
          ] })");
        // Has no settings at all, so loading it shows what a scene gets when it says nothing about
        // physics.
        assets.Write("scenes/empty.json", R"({ "name": "empty", "objects": [] })");
        // Pad spans x from 0 to 1 and Zone from -1 to 1, so the two overlap from the start and
        // only the setting keeps them from pairing.
        assets.Write("scenes/site.json", R"({
          "name": "site",
          "settings": { "physics": { "pairRestingColliders": false } },
          "objects": [
            { "id": 1, "name": "Zone", "position": [0, 0, 0],
              "components": [ { "type": "Listener" },
                              { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } } ] },
            { "id": 2, "name": "Pad", "position": [0.5, 0, 0],
              "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [1, 1, 1] } } ] }
          ] })");
        Engine::RuntimeOptions options;
        options.assetsDir = assets.path();
        rt = std::make_unique<Engine::Runtime>(options);
        Engine::RegisterEnginePhysicsComponents(rt->registry());
        // The scene files name this type, so it has to be registered before a scene using it is
        // loaded.
        rt->registry().Add<Listener>("Listener");
    }
};

TEST(ScenePhysics, SceneSettingsNameLayersAndSetTheMatrixAndGravity) {
    TwoScenes s;
    ASSERT_TRUE(s.rt->scenes().LoadScene("yard"));
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(Engine::LayerMask::LayerToName(9), "Cars");
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(8, 9));
    // The file lists the pair once, as [8, 9]; it must hold in both orders, while a layer paired
    // with itself stays unaffected.
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Engine::Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Engine::Physics::gravity(), glm::vec3(0, -5, 0));
}

// Each scene says whether its resting pieces pair up; one that does not say leaves them pairing.
TEST(ScenePhysics, ASceneSettingKeepsItsRestingPiecesApart) {
    TwoScenes s;
    ASSERT_TRUE(s.rt->scenes().LoadScene("site"));
    EXPECT_FALSE(Engine::PhysicsWorld::Get().pairRestingColliders());
    // The scene file cannot supply the log pointer. It is set before the first step, or an enter
    // heard in that step would go unrecorded and the check below would prove nothing.
    Engine::GameObject::Find("Zone")->GetComponent<Listener>()->log = &s.log;
    s.rt->Step(0.02f);
    s.rt->Step(0.02f);
    EXPECT_EQ(s.log.Lines("Zone"), std::vector<std::string>{}) << "the pad laid in the zone is not heard";
    // Leaving the scene that turned pairing off must bring it back on, so the setting does not
    // leak into the next scene.
    ASSERT_TRUE(s.rt->scenes().LoadScene("empty"));
    s.rt->Step(0.02f);
    EXPECT_TRUE(Engine::PhysicsWorld::Get().pairRestingColliders());
}

// Contacts that end through an unload are told to one side only: the object that stays hears the
// exit, the one being destroyed does not.
TEST(ScenePhysics, UnloadingASceneEndsItsContactsQuietly) {
    TwoScenes s;
    ASSERT_TRUE(s.rt->scenes().LoadScene("yard"));
    Engine::GameObject::Find("Zone")->GetComponent<Listener>()->log = &s.log;
    // The player lives across scenes and stands in the zone.
    auto* player = Engine::GameObject::Create("Player");
    // Given no position, so it stands at the origin, in the middle of the zone.
    player->AddComponent<Listener>()->log = &s.log;
    player->AddComponent<Engine::CapsuleCollider>();
    // Must come before the next load, which would otherwise remove the player together with the
    // scene.
    Engine::DontDestroyOnLoad(player);
    s.rt->Step(0.02f);
    // Makes sure the contact has begun; without it, the missing exit on the zone's side would mean
    // nothing.
    ASSERT_EQ(s.log.Count("Zone", "TriggerEnter"), 1);
    ASSERT_TRUE(s.rt->scenes().LoadScene("empty"));
    s.rt->Step(0.02f);
    EXPECT_EQ(s.log.Count("Player", "TriggerExit"), 1) << "the one who stays hears the zone is gone";
    EXPECT_EQ(s.log.Count("Zone", "TriggerExit"), 0) << "the zone going away is not told";
    // Only the player's capsule is left, so the zone's collider was taken out along with its
    // object.
    EXPECT_EQ(Engine::PhysicsWorld::Get().colliderCount(), 1u);
}

}  // namespace
