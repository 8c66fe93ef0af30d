#pragma once
// The scheduler's entries: one started frame task (with any nested tasks it is running), and one
// delayed call. The runtime keeps them in start order to run them; their owner keeps its own.
#include <coroutine>
#include <string>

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

struct InvokeRecord {
    Ref<Behaviour> owner;
    std::string method;
    double at;
    float repeat;  // < 0: once
    bool cancelled = false;
};

}  // namespace Engine
