#pragma once
// Comparison-based clamps. They compare with the type's own ordering and do not check min <= max:
// when min > max, values below min give min and all others give max. For float and double a NaN
// ranks below every number (and equal to another NaN), so Clamp(NaN) gives min, ClampMin(NaN) gives
// min and ClampMax(NaN) gives NaN.
#include <cmath>
#include <type_traits>

namespace PebblewickGames::Library::Utils {

class MathExtension {
public:
    // -1, 0 or 1 as a is below, equal to or above b.
    template <class T>
    static int Compare(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            const bool na = std::isnan(a), nb = std::isnan(b);
            if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
        }
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }

    template <class T>
    static T Clamp(const T& val, const T& min, const T& max) {
        if (Compare(val, min) < 0) return min;
        if (Compare(val, max) <= 0) return val;
        return max;
    }
    template <class T>
    static T ClampMax(const T& val, const T& max) {
        return Compare(val, max) <= 0 ? val : max;
    }
    template <class T>
    static T ClampMin(const T& val, const T& min) {
        return Compare(val, min) < 0 ? min : val;
    }
};

}  // namespace PebblewickGames::Library::Utils
