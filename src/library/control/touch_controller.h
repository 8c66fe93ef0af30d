#pragma once
// An older tap and four-way swipe detector that reads the raw touch list while exactly one
// finger is down. A move longer than DragPercentageForSwipe percent of the screen height is a swipe.
#include <glm/glm.hpp>

#include "engine/core/callback_list.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Library::Control {

// Note the order differs from SwipeDirections.
enum class TouchSwipeDirection { Up = 0, Right = 1, Down = 2, Left = 3 };

class TouchController : public Utils::Singleton<TouchController> {
public:
    float DragPercentageForSwipe = 15;
    Engine::CallbackList<TouchSwipeDirection> OnSwipe;
    Engine::CallbackList<> OnTap;

    float dragDistance() const { return _dragDistance; }
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 _firstTouchPos{0.0f};
    glm::vec3 _lastTouchPos{0.0f};
    float _dragDistance = 0;
};

}  // namespace PebblewickGames::Library::Control
