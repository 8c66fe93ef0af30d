/*
 * Draws floats, integers and points from one seeded generator, so the same seed and the same calls
 * repeat the same results within a build. The static forms use the current runtime's source and
 * need a runtime to exist.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace Engine {

float RandomSource::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine); }

float RandomSource::Range(float min, float max) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    return min + (max - min) * value();
}

int RandomSource::Range(int min, int max) {
    // An empty or reversed range gives min without drawing. The distribution includes both ends,
    // so Range(0, 3) asks it for 0 to 2.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_engine);
}

// Draws from the cube until a point falls inside the sphere, which keeps the spread even; about
// half are kept.
glm::vec3 RandomSource::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 RandomSource::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

float Random::value() { return Runtime::Current().random().value(); }
float Random::Range(float min, float max) { return Runtime::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Runtime::Current().random().Range(min, max); }
glm::vec3 Random::insideUnitSphere() { return Runtime::Current().random().insideUnitSphere(); }
glm::vec2 Random::insideUnitCircle() { return Runtime::Current().random().insideUnitCircle(); }
void Random::InitState(std::uint64_t seed) { Runtime::Current().random().Seed(seed); }

}  // namespace Engine
