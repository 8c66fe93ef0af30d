/*
 * Switches a behaviour on and off and passes its coroutine and delayed-call requests to the
 * current runtime, which does the work. SetEnabled keeps the wish apart from the state: the flag
 * changes at once, and the runtime is told only if that alters whether the behaviour is in effect.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Before the object is constructed, or with no runtime, only the flag is stored.
    if (!Runtime::HasCurrent() || !gameObject().constructed()) return;
    Runtime& rt = Runtime::Current();
    if (value) {
        if (_awoken && !_enabledNow && gameObject().activeInHierarchy()) rt.EnableBehaviour(*this);
    } else if (_enabledNow) {
        rt.DisableBehaviour(*this);
    }
}

Coroutine Behaviour::StartCoroutine(Task task) { return Runtime::Current().StartCoroutine(*this, std::move(task)); }
void Behaviour::StopCoroutine(const Coroutine& routine) { Runtime::Current().StopCoroutine(routine); }
void Behaviour::StopAllCoroutines() { Runtime::Current().StopCoroutines(*this); }

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    // InvokeRepeating passes its interval where this passes -1.
    Runtime::Current().AddInvoke(*this, std::string(method), delaySeconds, -1.0f);
}
void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Runtime::Current().AddInvoke(*this, std::string(method), delaySeconds, repeatSeconds);
}
void Behaviour::CancelInvoke() { Runtime::Current().CancelInvokes(*this, ""); }
void Behaviour::CancelInvoke(std::string_view method) {
    // An empty name is ignored here and does not reach the runtime.
    if (!method.empty()) Runtime::Current().CancelInvokes(*this, method);
}
bool Behaviour::IsInvoking() const { return Runtime::Current().IsInvoking(*this, ""); }
bool Behaviour::IsInvoking(std::string_view method) const {
    // An empty name answers false without asking the runtime.
    return !method.empty() && Runtime::Current().IsInvoking(*this, method);
}

void Behaviour::FixedUpdate() { Runtime::Current().MarkHookUnused(*this, FrameHook::FixedUpdate); }
void Behaviour::Update() { Runtime::Current().MarkHookUnused(*this, FrameHook::Update); }
void Behaviour::LateUpdate() { Runtime::Current().MarkHookUnused(*this, FrameHook::LateUpdate); }

}  // namespace Engine
