#include "game/core/flow/game_manager.h"

#include "engine/core/field_json.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace PebblewickGames::Game::Core {

void GameManager::Fields(Engine::FieldVisitor& v) { v("Settings", Settings); }

void GameManager::Awake() {
    PersistentSingleton::Awake();
    if (!_enabled || !enabled()) return;
    // The phone build runs at its Android rate; the desktop app honours it, headless runs ignore it.
    Engine::Application::SetTargetFrameRate(Settings.TargetFrameRateAndroid);
    Engine::TweenManager::Current().SetCapacity(kTweenCapacity, kSequenceCapacity);
}

}  // namespace PebblewickGames::Game::Core
