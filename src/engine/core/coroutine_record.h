#pragma once
// The scheduler's entry for one started frame task (with any nested tasks it is running).
#include <coroutine>

#include "engine/core/behaviour.h"
#include "engine/core/task.h"

namespace Engine {

struct CoroutineRecord {
    Ref<Behaviour> owner;
    Task::Handle root;
    std::coroutine_handle<> leaf;  // the innermost task, the one that waits
    WaitRequest wait;
    long long waitFrame = 0;       // frame in which the wait began: never resumed in that frame
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

}  // namespace Engine
