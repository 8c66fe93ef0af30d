#pragma once
// The state behind a tween handle (internal to the tween module).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace Engine {

struct TweenCore {
    struct Child {
        double at = 0;                    // start within the sequence
        std::shared_ptr<TweenCore> tween;  // none: a callback
        TweenCallback callback;
    };

    uint32_t id = 0;  // changes every time the core is reused
    bool isSequence = false;
    TweenCore* parent = nullptr;  // the sequence that owns it

    // Timing.
    float delay = 0;
    float delayElapsed = 0;
    double duration = 0;  // one loop
    int loops = 1;        // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseCurve easeCurve;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;

    // State.
    bool killed = false;
    bool playing = true;
    bool started = false;     // OnStart ran and start values were read
    bool captured = false;    // start values read (From() reads them early)
    bool completed = false;
    double position = 0;      // time after the delay, loops included
    int loopIndex = 0;

    // Target whose death kills the tween quietly.
    const Object* target = nullptr;
    std::shared_ptr<LifeToken> targetToken;

    TweenCallback onStart, onStepComplete, onComplete, onKill, onUpdate;

    // A tweener animates a value; a sequence drives children.
    std::unique_ptr<TweenValue> value;
    std::vector<Child> children;
    double lastAppendAt = 0;  // where Join puts things
    double lastSequenceTime = -1;

    bool TargetDead() const { return targetToken && !targetToken->alive; }
    double FullDuration() const;
    void Reset();
};

}  // namespace Engine
