#pragma once
// The seeded random source. Range(int, int) excludes max, Range(float, float) includes it,
// as the engine the game was tuned in does.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace Engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) : _engine(seed) {}
    void Seed(std::uint64_t seed) { _engine.seed(seed); }
    float value();  // [0, 1]
    float Range(float min, float max);
    int Range(int min, int max);
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

private:
    std::mt19937_64 _engine;
};

// The runtime's source.
class Random {
public:
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();
    static void InitState(std::uint64_t seed);
};

}  // namespace Engine
