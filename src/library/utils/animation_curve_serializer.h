#pragma once
// The curve JSON through which remote settings replace the tuning curves of the scenes:
//
//   { "Keys": [ { "Time": 0, "Value": 1, "InTangent": 0, "InWeight": 0.33333334, "OutTangent": "Infinity",
//                 "OutWeight": 0.33333334, "WeightedMode": 0 }, ... ],
//     "PreWrapMode": 8, "PostWrapMode": 8 }
//
// Infinite tangents travel as the quoted word: "Infinity", and -"Infinity" for a negative one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/utils/animation_curve.h"

namespace PebblewickGames::Library::Utils {

class AnimationCurveSerializer {
public:
    struct KeyFrameInfo {
        float Time = 0;
        float Value = 0;
        float InTangent = 0;
        float InWeight = 0;
        float OutTangent = 0;
        float OutWeight = 0;
        int WeightedMode = 0;
    };

    struct AnimationCurveInfo {
        std::vector<KeyFrameInfo> Keys;
        int PreWrapMode = 0;
        int PostWrapMode = 0;
    };

    static std::string GetJSONFromAnimationCurve(const AnimationCurve& curve);

    // The curve the text describes; nothing (with the reason in *error) when the text is not curve
    // JSON. Missing members read as 0, as the engine's JSON mapper leaves them.
    static std::optional<AnimationCurve> GetAnimationCurveFromJSON(std::string_view json, std::string* error = nullptr);

    // Replaces curve with the one in json. Text that cannot be read leaves the curve untouched and
    // logs a warning naming the setting's key: a bad remote value must not break the tuning.
    static bool ApplyCurveFromJSON(std::string_view key, std::string_view json, AnimationCurve& curve);

    static AnimationCurveInfo ToInfo(const AnimationCurve& curve);
    static AnimationCurve FromInfo(const AnimationCurveInfo& info);
};

}  // namespace PebblewickGames::Library::Utils
