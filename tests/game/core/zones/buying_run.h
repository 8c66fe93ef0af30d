#pragma once
// One run of the real site, headless, on a saves folder that outlives it: a second run on the same
// folder is the game started again. Remote settings come from a JSON text.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "game/core/characters/player.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "support/game_runtime.h"
#include "support/remote_settings_text.h"

namespace BuyingTesting {

using namespace PebblewickGames::Game::Core;

struct GameRun : Testing::GameRuntime {
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameRun(const std::filesystem::path& saves, const std::string& remoteJson = "{}")
        : GameRuntime(Testing::SavesIn{saves}) {
        Testing::UseRemoteSettings(remoteJson);
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
        LevelManager::Instance()->StartLevel();
        Frames(1);
    }
    // The app goes to the background: what is queued is written now.
    ~GameRun() { ProgressManager::Instance()->SavePlayerDataIfQueued(false); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    BuyableZone& Zone(const std::string& name) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go->GetComponent<BuyableZone>();
    }
    // A purchase made in play is shown by the unlock camera, which ends in the zone being bought.
    void AwaitPresentation(const std::string& name) {
        for (int i = 0; i < 600 && Zone(name).IsFocusing(); ++i) Frames(1);
    }
    void StandAt(glm::vec3 p) {
        Player::Instance()->Body()->SetPosition(p);
        Frames(1);
    }
    glm::vec3 PlayerPosition() const { return Player::Instance()->Body()->position(); }
    double Balance(ItemType type = ItemType::Gold) const { return ProgressManager::Instance()->GetItemQuantity(type); }
    void SetBalance(double amount, ItemType type = ItemType::Gold) const {
        LevelManager::Instance()->SetItem(type, amount, "test");
    }
    const PlayerBuyable* Saved(int id) const { return ProgressManager::Instance()->GetBuyable(id); }
    // A child found below its parent, active or not (GameObject::Find sees only active objects).
    static Engine::GameObject* Child(const std::string& parent, const std::string& child) {
        Engine::GameObject* go = Engine::GameObject::Find(parent);
        Engine::Transform* t = go ? go->transform().Find(child) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

}  // namespace BuyingTesting
