#pragma once
// The easing set the game's animations are tuned with. Values are numbered so scene files can name
// them by integer; Unset means "the library default" (OutQuad for tweens, Linear for sequences).
#include <functional>

namespace Engine {

enum class Ease {
    Unset = 0,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A curve that maps progress 0..1 to eased progress (an animation curve from the tuning data).
using EaseCurve = std::function<float(float)>;

// Eased progress of t in [0, 1]; Back and Elastic overshoot outside [0, 1] on purpose.
float EaseValue(Ease ease, float t);

}  // namespace Engine
