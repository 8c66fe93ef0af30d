#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/graphics/screen.h"

namespace Engine {

namespace {
constexpr std::int64_t kMouseKey = 0;
constexpr std::int64_t kKeyboardKey = 0;
}  // namespace

InputSystem& InputSystem::Current() { return Runtime::Current().GetOrAddSystem<InputSystem>(); }

void InputSystem::PointerDown(PointerSource source, std::int64_t key, glm::vec2 position) {
    Queue(Kind::Down, source, key, position);
}
void InputSystem::PointerMove(PointerSource source, std::int64_t key, glm::vec2 position) {
    Queue(Kind::Move, source, key, position);
}
void InputSystem::PointerUp(PointerSource source, std::int64_t key, glm::vec2 position) {
    Queue(Kind::Up, source, key, position);
}
void InputSystem::PointerLift(PointerSource source, std::int64_t key) { Queue(Kind::Lift, source, key, {}); }

void InputSystem::PointerCancel(PointerSource source, std::int64_t key) {
    Queue(Kind::Cancel, source, key, glm::vec2(0.0f));
}

void InputSystem::MouseButton(bool down, glm::vec2 position) {
    _mousePosition = position;
    if (down == _mouseHeld) return;
    _mouseHeld = down;
    Queue(down ? Kind::Down : Kind::Up, PointerSource::Mouse, kMouseKey, position);
}

void InputSystem::MouseMove(glm::vec2 position) {
    _mousePosition = position;
    if (_mouseHeld) Queue(Kind::Move, PointerSource::Mouse, kMouseKey, position);
}

void InputSystem::SetScreenSize(glm::vec2 size) {
    Screen::SetResolution(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
}

glm::vec2 InputSystem::screenSize() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void InputSystem::Key(InputKey key, bool down) { _keys[static_cast<int>(key)] = down; }

void InputSystem::CancelAll() {
    // A press still waiting in the queue never lands: its lift may never come (the mouse's is
    // dropped once the button counts as released), and the finger would stay down for good.
    std::erase_if(_queue, [&](const Event& e) { return !TouchOf(e.source, e.key); });
    for (size_t i = 0; i < _touches.size(); ++i) Queue(Kind::Cancel, _touchSource[i], _touchKey[i], {});
    _mouseHeld = false;
    for (bool& k : _keys) k = false;
}

void InputSystem::Queue(Kind kind, PointerSource source, std::int64_t key, glm::vec2 position) {
    _queue.push_back(Event{kind, source, key, position});
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

Touch* InputSystem::TouchOf(PointerSource source, std::int64_t key) {
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (_touchSource[i] == source && _touchKey[i] == key) return &_touches[i];
    }
    return nullptr;
}

int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (!FindTouch(id)) return id;
    }
}

void InputSystem::OnFrameBegin() {
    _backPressed = _backQueued;
    _backQueued = false;
    // Fingers that lifted last frame leave the list; the others rest until an event moves them.
    for (size_t i = _touches.size(); i-- > 0;) {
        if (_touches[i].phase == TouchPhase::Ended || _touches[i].phase == TouchPhase::Canceled) {
            _touches.erase(_touches.begin() + static_cast<long>(i));
            _touchSource.erase(_touchSource.begin() + static_cast<long>(i));
            _touchKey.erase(_touchKey.begin() + static_cast<long>(i));
        }
    }
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    UpdateKeyboardFinger();

    // Events of a finger that must wait (a lift in the frame it landed) hold back that finger's
    // later events too, so the order of one finger's events is kept.
    std::vector<Event> pending = std::exchange(_queue, {});
    std::vector<Event> later;
    for (const Event& e : pending) {
        const bool held = std::any_of(later.begin(), later.end(), [&](const Event& l) {
            return l.source == e.source && l.key == e.key;
        });
        if (held || !Apply(e)) later.push_back(e);
    }
    // Events queued while applying (none today) come after the held-back ones.
    later.insert(later.end(), _queue.begin(), _queue.end());
    _queue = std::move(later);
}

bool InputSystem::Apply(const Event& e) {
    Touch* t = TouchOf(e.source, e.key);
    switch (e.kind) {
        case Kind::Down: {
            if (t) {
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                // A second down without an up: the finger is simply still there.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            Touch n;
            n.fingerId = FreeFingerId();
            n.phase = TouchPhase::Began;
            n.position = n.startPosition = e.position;
            _touches.push_back(n);
            _touchSource.push_back(e.source);
            _touchKey.push_back(e.key);
            return true;
        }
        case Kind::Move:
            if (!t) return true;  // a move of a finger we never saw land
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        case Kind::Up:
        case Kind::Lift:
        case Kind::Cancel:
            if (!t) return true;
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
                t->phase == TouchPhase::Canceled) {
                return false;  // lands and lifts in one frame: the lift shows next frame
            }
            if (e.kind == Kind::Lift) {
                t->phase = TouchPhase::Ended;
            } else if (e.kind == Kind::Up) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

void InputSystem::UpdateKeyboardFinger() {
    glm::vec2 dir(0.0f);
    if (_keys[static_cast<int>(InputKey::Up)]) dir.y += 1;
    if (_keys[static_cast<int>(InputKey::Down)]) dir.y -= 1;
    if (_keys[static_cast<int>(InputKey::Right)]) dir.x += 1;
    if (_keys[static_cast<int>(InputKey::Left)]) dir.x -= 1;
    const glm::vec2 screen = screenSize();
    const float radius = keyboardReach > 0 ? keyboardReach : keyboardRadius * std::min(screen.x, screen.y);
    // The whole lean stays on the screen (a low origin on a wide window would push it off the
    // bottom edge), as long as the screen is big enough for it.
    glm::vec2 origin = keyboardOrigin * screen;
    for (int axis = 0; axis < 2; ++axis) {
        const float margin = radius + 1.0f;
        if (screen[axis] > 2.0f * margin) origin[axis] = std::clamp(origin[axis], margin, screen[axis] - margin);
    }
    const bool active = dir != glm::vec2(0.0f);
    if (active && !_keyboardFingerDown) {
        // Land at the origin first: a joystick shown under the finger needs a frame to appear
        // before the finger leans away from it.
        _keyboardFingerDown = true;
        Queue(Kind::Down, PointerSource::Keyboard, kKeyboardKey, origin);
    } else if (active) {
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        const glm::vec2 target = origin + dir / len * radius;
        Touch* t = TouchOf(PointerSource::Keyboard, kKeyboardKey);
        if (t && t->position != target) Queue(Kind::Move, PointerSource::Keyboard, kKeyboardKey, target);
    } else if (_keyboardFingerDown) {
        _keyboardFingerDown = false;
        Touch* t = TouchOf(PointerSource::Keyboard, kKeyboardKey);
        Queue(Kind::Up, PointerSource::Keyboard, kKeyboardKey, t ? t->position : origin);
    }
}

}  // namespace Engine
