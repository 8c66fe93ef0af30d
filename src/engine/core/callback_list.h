#pragma once
// A component's notification list: code adds listeners at run time, and the scene file binds
// entries to other components' methods by name:
//
//   "OnActivated": [ { "target": 12, "component": "FuelPumpZone", "method": "Open" },
//                    { "target": 14, "component": "Fader", "method": "SetAlpha", "argument": 0.5 } ]
//
// Scene-bound entries run first, in file order, then the run-time listeners in the order added.
// An entry without an argument passes the list's own first argument, when it has a plain one.
//
// A listener that captures a component should name it as its owner, so that it is dropped, never
// called, once that component (or its object) is destroyed:
//
//   picker->OnPutEnded().AddListener(this, [this] { OnItemPutEnded(); });
#include <algorithm>
#include <functional>
#include <memory>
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
// *owner, when given, is set to the component whose method it is.
std::function<void(const CallArg&)> FindBoundMethod(const GameObject& target, const std::string& component,
                                                    const std::string& method, Component** owner = nullptr);

class CallbackListBase {
public:
    virtual ~CallbackListBase() = default;
    // Handing out the list for writing forgets the methods bound so far.
    std::vector<PersistentCall>& persistentCalls() {
        _bound.clear();
        return _persistent;
    }
    const std::vector<PersistentCall>& persistentCalls() const { return _persistent; }
    void AddPersistentCall(PersistentCall c) {
        _bound.clear();
        _persistent.push_back(std::move(c));
    }
    int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }

protected:
    void InvokePersistent(const CallArg& dynamicArg) const;

private:
    // A call's method, looked up once and kept while the call and its target's components stay as
    // they were (a copied list, or one edited through a kept reference, binds afresh).
    struct BoundMethod {
        const GameObject* object = nullptr;
        unsigned long long componentsStamp = 0;
        std::string component, method;
        Ref<Component> owner;
        std::shared_ptr<const std::function<void(const CallArg&)>> call;  // null: no such method
        bool Matches(const GameObject& target, const PersistentCall& c) const;
    };
    const BoundMethod& Bind(size_t index, const GameObject& target) const;

    std::vector<PersistentCall> _persistent;
    mutable std::vector<BoundMethod> _bound;  // parallel to _persistent once bound
};

template <class... Args>
class CallbackList : public CallbackListBase {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener f) {
        _listeners.push_back({++_nextId, std::move(f), nullptr});
        return _nextId;
    }
    // Called only while owner lives (nullptr: always, as above).
    int AddListener(const Object* owner, Listener f) {
        _listeners.push_back({++_nextId, std::move(f), owner ? owner->Token() : nullptr});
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
    // The listeners that would be called (those of destroyed owners not counted).
    size_t ListenerCount() const {
        return static_cast<size_t>(
            std::count_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return !e.owner || e.owner->alive; }));
    }

    void Invoke(Args... args) const {
        if constexpr (sizeof...(Args) >= 1) {
            InvokePersistent(ToCallArg(std::get<0>(std::forward_as_tuple(args...))));
        } else {
            InvokePersistent(CallArg());
        }
        if (_listeners.empty()) return;  // most lists are wired in the scene only
        // A copy: a listener may add or remove listeners while we call them.
        auto listeners = _listeners;
        bool ownerGone = false;
        for (auto& l : listeners) {
            if (l.owner && !l.owner->alive) {
                ownerGone = true;
                continue;
            }
            l.fn(args...);
        }
        if (ownerGone) std::erase_if(_listeners, [](const Entry& e) { return e.owner && !e.owner->alive; });
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::shared_ptr<LifeToken> owner;  // null: not guarded
    };
    mutable std::vector<Entry> _listeners;  // entries of destroyed owners are dropped as they are met
    int _nextId = 0;
};

}  // namespace Engine
