#pragma once
// A component's notification list: code adds listeners at run time, and the scene file binds
// entries to other components' methods by name:
//
//   "OnActivated": [ { "target": 12, "component": "FuelPumpZone", "method": "Open" },
//                    { "target": 14, "component": "Fader", "method": "SetAlpha", "argument": 0.5 } ]
//
// Scene-bound entries run first, in file order, then the run-time listeners in the order added.
// An entry without an argument passes the list's own first argument, when it has a plain one.
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/call_arg.h"
#include "engine/core/object.h"

namespace Engine {

class GameObject;
class Component;

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // registered type name on the target
    std::string method;
    CallArg argument;       // monostate: pass the list's own argument
};

// The method a scene-bound call reaches on `target`: that of the first component (of the registered
// type `component`, when named) that has it; empty when none does. Binding and invoking both ask here.
std::function<void(const CallArg&)> FindBoundMethod(const GameObject& target, const std::string& component,
                                                    const std::string& method);

class CallbackListBase {
public:
    virtual ~CallbackListBase() = default;
    std::vector<PersistentCall>& persistentCalls() { return _persistent; }
    const std::vector<PersistentCall>& persistentCalls() const { return _persistent; }
    void AddPersistentCall(PersistentCall c) { _persistent.push_back(std::move(c)); }
    int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }

protected:
    void InvokePersistent(const CallArg& dynamicArg) const;

private:
    std::vector<PersistentCall> _persistent;
};

template <class... Args>
class CallbackList : public CallbackListBase {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener f) {
        _listeners.push_back({++_nextId, std::move(f)});
        return _nextId;
    }
    void RemoveListener(int id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->id == id) {
                _listeners.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        if constexpr (sizeof...(Args) >= 1) {
            InvokePersistent(ToCallArg(std::get<0>(std::forward_as_tuple(args...))));
        } else {
            InvokePersistent(CallArg());
        }
        // A copy: a listener may add or remove listeners while we call them.
        auto listeners = _listeners;
        for (auto& l : listeners) l.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace Engine
