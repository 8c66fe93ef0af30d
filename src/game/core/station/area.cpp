/*
 * Builds an area's labels from its names and ids, and passes the player's entries and exits on to
 * the station manager. Awake registers the area there through Register, and Methods makes Register
 * and the trigger handlers callable by name.
 */
#include "game/core/station/area.h"

#include <fmt/format.h>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/physics/collider.h"
#include "game/core/characters/player.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

// With the default name and id this gives "default_-1", the same label
// CustomerInVehicle::VIPRequestName falls back to.
std::string Area::GetAreaNameWithId() const { return fmt::format("{0}_{1}", _areaName, _areaIdInGroup); }
std::string Area::GetLevelNameWithId() const { return fmt::format("{0}_{1}", _levelName, _levelId); }
std::string Area::GetAreaNameInLevel() const { return _levelName + "_" + GetAreaNameWithId(); }

void Area::Register() {
    // With no manager yet this does nothing and nothing here tries again, so the manager has to
    // exist before the area wakes, or Register has to be called later.
    if (auto* station = StationManager::Instance()) station->RegisterArea(*this);
}

// The volume's layer filter already keeps everyone but the player out; the check keeps a stray
// collider from moving the player's area.
void Area::OnAreaTriggerEntered(Engine::Collider& collider) {
    if (!Player::GetFromCollider(collider)) return;
    if (auto* station = StationManager::Instance()) station->OnAreaTriggerEntered(*this);
}

void Area::OnAreaTriggerExited(Engine::Collider& collider) {
    if (!Player::GetFromCollider(collider)) return;
    if (auto* station = StationManager::Instance()) station->OnAreaTriggerExited(*this);
}

void Area::Fields(Engine::FieldVisitor& v) {
    v("_levelName", _levelName);
    v("_levelId", _levelId);
    v("_areaName", _areaName);
    v("_areaIdInGroup", _areaIdInGroup);
    v("_areaRemoteName", _areaRemoteName);
}

void Area::Methods(Engine::MethodVisitor& m) {
    m("Register", [this] { Register(); });
    m("OnAreaTriggerEntered", [this](Engine::Collider& c) { OnAreaTriggerEntered(c); });
    m("OnAreaTriggerStayed", [this](Engine::Collider& c) { OnAreaTriggerStayed(c); });
    m("OnAreaTriggerExited", [this](Engine::Collider& c) { OnAreaTriggerExited(c); });
}

}  // namespace PebblewickGames::Game::Core
