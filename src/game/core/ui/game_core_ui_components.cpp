#include "game/core/ui/game_core_ui_components.h"

#include "engine/core/component_registry.h"
#include "game/core/ui/camera_controller.h"
#include "game/core/ui/camera_focuser.h"
#include "game/core/ui/camera_follow.h"

namespace PebblewickGames::Game::Core {

void RegisterGameCoreUIComponents(Engine::ComponentRegistry& registry) {
    registry.Add<CameraController>("CameraController");
    registry.Add<CameraManager>("CameraManager");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraSmoothFollow>("CameraSmoothFollow");
    registry.Add<CameraFocuser>("CameraFocuser");
}

}  // namespace PebblewickGames::Game::Core
