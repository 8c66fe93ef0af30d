#pragma once
// Runs every tween of a runtime: game-time and real-time ones, in the update, late update or fixed
// step. Tweens come from pools sized by SetCapacity, so steady play does not allocate cores.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/tween/tween.h"

namespace Engine {

struct TweenCore;

class TweenManager final : public System {
public:
    static TweenManager& Current();
    ~TweenManager() override;

    int Order() const override { return 100; }  // after the scene's own systems moved things
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedStep(float dt) override;

    void SetCapacity(int tweens, int sequences);
    int capacityTweens() const { return _capacityTweens; }
    int capacitySequences() const { return _capacitySequences; }
    int activeCount() const;

    // Making and ending tweens (the handles and factories use these).
    std::shared_ptr<TweenCore> NewCore(bool sequence);
    void Start(const std::shared_ptr<TweenCore>& core);  // put on the active list
    void Adopt(TweenCore& sequence, const std::shared_ptr<TweenCore>& child);  // child leaves the active list
    void Kill(TweenCore& core, bool quiet);
    void Complete(TweenCore& core);
    void KillCompleting(TweenCore& core);  // Complete, then Kill
    void Goto(TweenCore& core, double position);
    void Rewind(TweenCore& core);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    int CompleteAll();
    bool IsTweening(const Object* target) const;

private:
    void Run(UpdateType type, float scaledDelta, float unscaledDelta);
    void Advance(TweenCore& c, float dt);
    void EnsureStarted(TweenCore& c);
    void GotoPosition(TweenCore& c, double pos, bool stepCallbacks);
    void ApplyAt(TweenCore& c, int loop, double local);
    void DriveChildren(TweenCore& seq, double time, bool fresh);
    void DriveChild(TweenCore& child, double local);
    void FinishIfComplete(TweenCore& c);
    void Recycle(const std::shared_ptr<TweenCore>& core);
    void Sweep();

    std::vector<std::shared_ptr<TweenCore>> _active;
    std::vector<std::shared_ptr<TweenCore>> _freeTweeners, _freeSequences;
    int _capacityTweens = 200, _capacitySequences = 10;
    int _createdTweeners = 0, _createdSequences = 0;
    bool _warnedTweeners = false, _warnedSequences = false;
    uint32_t _nextId = 0;
    int _running = 0;  // nesting of Run: removals wait until it ends
    bool _needsSweep = false;
};

}  // namespace Engine
