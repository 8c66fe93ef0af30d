#pragma once
// A component with an enabled switch and the per-frame lifecycle.
//
// Order, as a mobile engine gives it: Awake when the object first becomes active, OnEnable each time
// it becomes enabled and active, Start once before its first FixedUpdate/Update, then FixedUpdate
// (fixed 0.02 s steps), Update and LateUpdate every frame, OnDisable when it stops being enabled or
// active, OnDestroy at the end of the frame it is destroyed in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace Engine {

class Collider;
struct Collision;

// The per-frame hooks the runtime keeps a list of callers for, in frame order.
enum class FrameHook : unsigned char { FixedUpdate, Update, LateUpdate };
inline constexpr int kFrameHookCount = 3;
struct CoroutineRecord;
struct InvokeRecord;

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return _enabledNow; }

    // Frame tasks. The task runs at once until its first wait.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Delayed calls of methods registered in Methods(), by name, on game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Hooks. Do not call Behaviour::Update/FixedUpdate/LateUpdate from an override: the base versions
    // tell the runtime the hook is unused so it stops calling it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class GameObject;
    static constexpr unsigned char HookBit(FrameHook hook) { return static_cast<unsigned char>(1u << static_cast<int>(hook)); }
    bool _enabled = true;
    bool _enabledNow = false;  // OnEnable ran and OnDisable has not
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    unsigned char _unusedHooks = 0;  // HookBit of each hook found unused
    int _slot[kFrameHookCount] = {-1, -1, -1};  // index in the runtime's list of each hook; -1: not in it
    // What this behaviour started (some may have ended since): stopping or disabling it goes through
    // these, not through everything the runtime is waiting on.
    std::vector<std::shared_ptr<CoroutineRecord>> _coroutines;
    std::vector<std::shared_ptr<InvokeRecord>> _invokes;
};

}  // namespace Engine
