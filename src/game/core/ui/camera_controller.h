#pragma once
// Hands out the rendering camera for screen conversions (camera-relative steering, screen-edge
// arrows, button clicks).
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "library/utils/singleton.h"

namespace Engine {
class Camera;
class Component;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class CameraFollow;
class CameraSmoothFollow;

class CameraController : public Utils::Singleton<CameraController> {
public:
    Engine::Ref<Engine::Camera> MainCamera;
    // A camera-shake component; nothing in the game starts a shake.
    Engine::Ref<Engine::Component> Shaker;
    Engine::Ref<CameraFollow> Follower;

    // The scene's main camera, or the one tagged "MainCamera" when the controller or its field is
    // missing (tests and bare scenes).
    static Engine::Camera* Main();

    // The current touch as a world point at depth -z of the controller's own position, with z = 0.
    glm::vec3 GetWorldPositionOfTouch() const;

    void Fields(Engine::FieldVisitor& v) override;
};

// Holds references only; the scene fills them.
class CameraManager : public Utils::Singleton<CameraManager> {
public:
    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<Engine::Camera> MinimapCamera;
    Engine::Ref<CameraFollow> MinimapCameraFollow;
    Engine::Ref<CameraSmoothFollow> MainCameraFollow;

    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace PebblewickGames::Game::Core
