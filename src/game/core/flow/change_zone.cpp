/*
 * Resolves a level id to its progress entry and, if that succeeds and no load is running, raises
 * the start event and passes the id and delay to the level manager.
 */
#include "game/core/flow/change_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"

namespace PebblewickGames::Game::Core {

void ChangeZone::Fields(Engine::FieldVisitor& v) {
    v("_levelProgressId", _levelProgressId);
    v("_delay", _delay);
    v("_onZoneChangeStarted", _onZoneChangeStarted);
}

// Offers LoadZone by name, so that a scene can bind to it.
void ChangeZone::Methods(Engine::MethodVisitor& m) { m("LoadZone", [this] { LoadZone(); }); }

void ChangeZone::LoadZone() {
    ProgressManager* progress = ProgressManager::Instance();
    // A missing progress manager ends in the same logged error as an unknown id.
    const LevelProgress* target = progress ? progress->GetLevelProgressWithLevelId(_levelProgressId) : nullptr;
    if (!target) {
        Engine::Log::Error("Zone is not loaded!");
        return;
    }
    // A second change while the first still loads is dropped whole (see LevelManager).
    if (LevelLoadManager* loader = LevelLoadManager::Instance(); loader && loader->IsLoading()) return;
    Engine::Log::Info("Changing zone to {}", target->LevelName);
    // Raised before the load is requested, so listeners such as the fade are told first.
    _onZoneChangeStarted.Invoke();
    if (LevelManager* level = LevelManager::Instance()) level->LoadLevelFromProgressLevelId(_levelProgressId, _delay);
}

}  // namespace PebblewickGames::Game::Core
