#pragma once
// What lives in a long headless run, told every so often: counts of objects, frame tasks, physics,
// navigation, listeners and pools, and the kinds of component whose number changed since the last
// look. A leak shows as a count that climbs while the station stays the same.
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace Engine {
class Runtime;
}

namespace Forecourt::Sim {

// Resident memory of this process in MiB (0 where /proc is not there to tell).
double ResidentMiB();
// Bytes the allocator has handed out and not had back, in MiB (0 where it cannot tell).
double HeapInUseMiB();

class SoakStats {
public:
    // Writes the lines for the look at game time `gameSeconds` into out; the first look lists every kind.
    void Report(Engine::Runtime& runtime, double gameSeconds, std::FILE* out);

private:
    struct KindCount {
        std::size_t total = 0;
        std::size_t active = 0;
    };
    std::map<std::string, KindCount> _lastKinds;
    bool _reported = false;
};

}  // namespace Forecourt::Sim
