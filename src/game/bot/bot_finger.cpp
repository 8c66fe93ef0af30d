#include "game/bot/bot_finger.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "game/core/ui/camera_controller.h"

namespace PebblewickGames::Game::Bot {

namespace {
constexpr long long kFinger = 7001;
constexpr float kJoystickReach = 150 * 0.95f;  // just inside the joystick's range: full speed, base still
}  // namespace

void BotFinger::Release() {
    if (!_down) return;
    Engine::InputSystem::Current().PointerUp(Engine::PointerSource::Script, kFinger, _landing);
    _down = false;
    _liftedInFrame = Engine::Time::frameCount();
}

void BotFinger::Steer(glm::vec3 from, glm::vec3 toward, float speed) {
    glm::vec3 d = toward - from;
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    // Camera-relative steering, as the player reads the joystick: x along the camera's right,
    // y along its forward laid flat.
    Engine::Camera* camera = Core::CameraController::Main();
    glm::vec3 right = camera ? camera->transform().right() : glm::vec3(1, 0, 0);
    right.y = 0;
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    const glm::vec3 forward = glm::cross(right, glm::vec3(0, 1, 0));
    const glm::vec2 stick = glm::normalize(glm::vec2(glm::dot(d, right), glm::dot(d, forward)));
    const float reach = kJoystickReach * std::clamp(speed, 0.0f, 1.0f);
    auto& input = Engine::InputSystem::Current();
    if (!_down) {
        // A finger lifted and put down again within one frame is no touch at all to the screen.
        if (_liftedInFrame == Engine::Time::frameCount()) return;
        input.PointerDown(Engine::PointerSource::Script, kFinger, _landing);
        _down = true;
    } else {
        input.PointerMove(Engine::PointerSource::Script, kFinger, _landing + stick * reach);
    }
}

}  // namespace PebblewickGames::Game::Bot
