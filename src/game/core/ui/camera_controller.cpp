/*
 * Finds the camera used for screen conversions and turns a touch into a world point. The static
 * lookup prefers the controller's field, then searches by tag, and can end in null, so callers
 * must check. The touch conversion reads the field alone, without that fallback.
 */
#include "game/core/ui/camera_controller.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "game/core/ui/camera_follow.h"
#include "library/control/touch_ui_controller.h"

namespace PebblewickGames::Game::Core {

Engine::Camera* CameraController::Main() {
    // Only an existing controller: asking Instance() here would create an empty one.
    auto* controller = CameraController::Existing();
    if (controller && controller->MainCamera) return controller->MainCamera.Get();
    if (Engine::GameObject* tagged = Engine::GameObject::FindWithTag("MainCamera"))
        return tagged->GetComponent<Engine::Camera>();
    return nullptr;
}

glm::vec3 CameraController::GetWorldPositionOfTouch() const {
    auto* touch = Library::Control::TouchUIController::Instance();
    // Without a camera or touch surface the answer is the origin, which a caller cannot tell from
    // a real touch there.
    if (!MainCamera || !touch) return glm::vec3(0.0f);
    const glm::vec2 screen = touch->GetTouchPosition();
    // The third component is the depth to unproject at: a controller at z = -10 asks for 10.
    glm::vec3 world = MainCamera->ScreenToWorldPoint(glm::vec3(screen, -transform().position().z));
    world.z = 0;
    return world;
}

void CameraController::Fields(Engine::FieldVisitor& v) {
    v("MainCamera", MainCamera);
    v("Shaker", Shaker);
    v("Follower", Follower);
}

void CameraManager::Fields(Engine::FieldVisitor& v) {
    v("MainCamera", MainCamera);
    v("MinimapCamera", MinimapCamera);
    v("MinimapCameraFollow", MinimapCameraFollow);
    v("MainCameraFollow", MainCameraFollow);
}

}  // namespace PebblewickGames::Game::Core
