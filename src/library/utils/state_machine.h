#pragma once
// A current and a previous state of an enumeration, owned by one scene object. A change runs the
// machine's own callback and, when TriggerEvents is on, sends StateChangeEvent<T> on the bus.
// Which transitions are allowed is the owner's business: any value may be set.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"

namespace PebblewickGames::Library::Utils {

class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual bool TriggerEvents() const = 0;
    virtual void SetTriggerEvents(bool value) = 0;
};

template <class T>
class StateMachine;

template <class T>
struct StateChangeEvent {
    Engine::Ref<Engine::GameObject> Target;
    StateMachine<T>* TargetStateMachine = nullptr;
    T NewState{};
    T PreviousState{};

    StateChangeEvent() = default;
    explicit StateChangeEvent(StateMachine<T>& stateMachine)
        : Target(stateMachine.Target),
          TargetStateMachine(&stateMachine),
          NewState(stateMachine.CurrentState()),
          PreviousState(stateMachine.PreviousState()) {}
};

// A multicast callback without arguments; handlers run in the order added.
class OnStateChangeDelegate {
public:
    void operator+=(std::function<void()> handler) { _handlers.push_back(std::move(handler)); }
    void Clear() { _handlers.clear(); }
    bool HasHandlers() const { return !_handlers.empty(); }
    void Invoke() const {
        auto handlers = _handlers;  // a handler may add another
        for (auto& h : handlers) h();
    }

private:
    std::vector<std::function<void()>> _handlers;
};

template <class T>
class StateMachine : public IStateMachine {
    static_assert(std::is_enum_v<T>, "a state machine holds an enumeration");

public:
    StateMachine(Engine::GameObject* target, bool triggerEvents) : Target(target), _triggerEvents(triggerEvents) {}
    ~StateMachine() override = default;

    bool TriggerEvents() const override { return _triggerEvents; }
    void SetTriggerEvents(bool value) override { _triggerEvents = value; }

    T CurrentState() const { return _currentState; }
    T PreviousState() const { return _previousState; }

    // Setting the state it already holds changes nothing and tells nobody.
    virtual void ChangeState(T newState) {
        if (newState == _currentState) return;
        _previousState = _currentState;
        _currentState = newState;
        Notify();
    }

    // Goes back to the previous state (both then hold it) and always notifies, changed or not.
    virtual void RestorePreviousState() {
        _currentState = _previousState;
        Notify();
    }

    Engine::Ref<Engine::GameObject> Target;
    OnStateChangeDelegate OnStateChange;

protected:
    void SetCurrentState(T state) { _currentState = state; }
    void SetPreviousState(T state) { _previousState = state; }

private:
    void Notify() {
        if (OnStateChange.HasHandlers()) OnStateChange.Invoke();
        if (_triggerEvents) EventManager::TriggerEvent(StateChangeEvent<T>(*this));
    }

    bool _triggerEvents = false;
    T _currentState{};   // the enumeration's zero value, whether or not it names a member
    T _previousState{};
};

}  // namespace PebblewickGames::Library::Utils
