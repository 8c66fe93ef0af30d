#pragma once
// A state machine of named states with parameters and transitions, loaded from scene data, that
// drives a procedural pose and calls animation events by name at normalised times.
//
//   animator->SetTrigger("Activated");
//   animator->CrossFadeInFixedTime("Run", 0.05f);
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName("Run")) ...
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_pose.h"
#include "engine/core/behaviour.h"

namespace Engine {

class ComponentRegistry;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // grows past 1 (loops count in the whole part)
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Behaviour {
public:
    using EventListener = std::function<void(const std::string& function, const CallArg& argument)>;

    void SetController(AnimatorControllerData controller);
    const AnimatorControllerData& controller() const { return _controller; }

    // Parameters. Unknown names are reported once and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // States.
    bool HasState(int layer, std::string_view name) const;
    // Switches at once, from a normalised time.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Cross-fades over a share of the target state's length / over seconds.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return (void)layer, _next >= 0; }

    float speed() const { return _speed; }
    bool unscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    void SetSpeed(float speed) { _speed = speed; }
    const AnimatorPose& pose() const { return _pose; }

    // Besides the methods called by name, code may listen to every event.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // One step of the state machine (the animation system calls it after the scripts' Update).
    void Advance(float dt);

    void Fields(FieldVisitor& v) override;
    void Methods(MethodVisitor& m) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value;
    };
    int StateIndex(std::string_view name) const;
    Parameter* FindParameter(std::string_view name, AnimatorParameterType wanted);
    const Parameter* FindParameter(std::string_view name) const;
    void Rebuild();
    void EnterDefault();
    float StateRate(int state) const;  // normalised time per second
    AnimatorStateInfo StateInfo(int state, float normalizedTime) const;  // empty for no state (-1)
    void FireEvents(int state, float from, float to, bool includeFrom);
    void SendEvent(const AnimationEventData& e);
    bool TransitionReady(const AnimatorTransitionData& t, float previous, float now) const;
    void StartTransition(int to, float seconds, float normalizedTime);
    AnimatorPose PoseOf(int state, float normalizedTime) const;
    void Warn(std::string_view what, std::string_view name) const;

    AnimatorControllerData _controller;
    float _speed = 1;
    bool _unscaledTime = false;

    std::vector<std::pair<std::string, Parameter>> _parameters;
    int _current = -1;
    float _time = 0;  // normalised
    bool _justEntered = false;
    int _next = -1;
    float _nextTime = 0;
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    AnimatorPose _pose;
    std::vector<std::pair<int, EventListener>> _listeners;
    int _nextListener = 0;
    mutable std::set<std::string, std::less<>> _warned;
};

void RegisterEngineAnimComponents(ComponentRegistry& registry);

}  // namespace Engine
