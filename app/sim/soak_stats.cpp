/*
 * Measures the process and the engine during a long run, so that something that keeps growing can
 * be told by its kind. Resident memory comes from /proc and heap use from glibc; each reads 0
 * where it cannot be had. Report prints the engine's counts, then walks the objects once to count
 * components by type and the contents of pools. It keeps the counts by type for the next call,
 * which prints the differences, so each report depends on the one before.
 */
#include "sim/soak_stats.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_manager.h"
#include "library/utils/event_manager.h"
#include "library/utils/object_pooler.h"

namespace Forecourt::Sim {

namespace {
// Kinds named on one line: enough to see what climbs, short enough to read.
constexpr std::size_t kKindsShown = 12;
constexpr double kMiB = 1024.0 * 1024.0;
}  // namespace

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MiB.
// A file that cannot be opened or parsed gives 0.
double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB : 0.0;
}

double HeapInUseMiB() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so large
    // allocations would be missed without the sum.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
#else
    return 0.0;
#endif
}

void SoakStats::Report(Engine::Runtime& runtime, double gameSeconds, std::FILE* out) {
    const Engine::RuntimeCounts counts = runtime.Counts();
    std::fprintf(out, "  at %.0f s: heap in use %.1f MiB; objects %zu (active %zu), components %zu, coroutines %zu, "
                      "invokes %zu, delayed destroys %zu, prefabs %zu, frame-hook entries %zu\n",
                 gameSeconds, HeapInUseMiB(), counts.objects, counts.activeObjects, counts.components,
                 counts.coroutines, counts.invokes, counts.delayedDestroys, counts.prefabs, counts.hookEntries);

    std::fprintf(out, "  physics: colliders %zu, bodies %zu, touching pairs %zu, broadphase pairs %zu",
                 Engine::PhysicsWorld::Get().colliderCount(), Engine::PhysicsWorld::Get().bodyCount(),
                 Engine::PhysicsWorld::Get().touchingPairCount(), Engine::PhysicsWorld::Get().broadphasePairCount());
    const auto& nav = Engine::NavigationWorld::Get();
    std::fprintf(out, "; navigation: agents %zu, obstacles %zu, tiles %zu (dirty %zu, %llu built)", nav.agentCount(),
                 nav.obstacleCount(), nav.tileCount(), nav.dirtyTileCount(), nav.tileBuildCount());
    std::fprintf(out, "; tweens %d; event listeners %zu\n", Engine::TweenManager::Current().activeCount(),
                 PebblewickGames::Library::Utils::EventManager::TotalListenerCount());

    std::map<std::string, KindCount> kinds;
    std::vector<std::pair<std::string, KindCount>> pools;
    runtime.ForEachObject([&](const Engine::GameObject& obj) {
        const bool active = obj.activeInHierarchy();
        for (const auto& component : obj.components()) {
            const std::string& name = component->typeName();
            KindCount& kind = kinds[name.empty() ? std::string("(unnamed)") : name];
            ++kind.total;
            if (active) ++kind.active;
            if (auto* pooler = dynamic_cast<PebblewickGames::Library::Utils::ObjectPooler*>(component.get())) {
                KindCount pool;
                for (const auto& item : pooler->GetPoolObjects()) {
                    // Empty slots are left out of both counts.
                    if (!item) continue;
                    ++pool.total;
                    if (item->gameObject().activeInHierarchy()) ++pool.active;
                }
                if (pool.total > 0) pools.emplace_back(pooler->DetermineObjectPoolName(), pool);  // not a prefab's
            }
        }
    });

    if (!pools.empty()) {
        std::fprintf(out, "  pools (objects, out of the pool):");
        for (const auto& [name, pool] : pools) std::fprintf(out, " %s %zu/%zu;", name.c_str(), pool.total, pool.active);
        std::fprintf(out, "\n");
    }

    // The kinds that changed most since the last look (on the first, the most numerous).
    struct Change {
        // Points at a key in kinds or _lastKinds, so neither map may change before the lines are
        // printed.
        const std::string* name;
        KindCount now;
        long long delta;
    };
    std::vector<Change> changes;
    for (const auto& [name, now] : kinds) {
        const auto last = _lastKinds.find(name);
        // Signed, since a kind may shrink: 5 now after 8 gives -3, where unsigned counts would
        // wrap.
        const long long before = last == _lastKinds.end() ? 0 : static_cast<long long>(last->second.total);
        const long long delta = static_cast<long long>(now.total) - before;
        // The first report has nothing to compare with: before is 0 and delta is the full count,
        // so the sort below puts the most numerous first.
        if (_reported && delta == 0) continue;
        changes.push_back({&name, now, delta});
    }
    // Kinds that have vanished are missing from the new counts: one that had 8 shows as 0/0 -8.
    for (const auto& [name, last] : _lastKinds) {
        if (!kinds.contains(name)) changes.push_back({&name, KindCount{}, -static_cast<long long>(last.total)});
    }
    // Largest change first, whether up or down; equal ones go by name, so the same counts print in
    // the same order.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        if (std::llabs(a.delta) != std::llabs(b.delta)) return std::llabs(a.delta) > std::llabs(b.delta);
        return *a.name < *b.name;
    });
    std::fprintf(out, _reported ? "  kinds that changed (count, active, change):" : "  most numerous kinds (count, active):");
    if (changes.empty()) std::fprintf(out, " none");
    for (std::size_t i = 0; i < changes.size() && i < kKindsShown; ++i) {
        const Change& c = changes[i];
        if (_reported)
            std::fprintf(out, " %s %zu/%zu %+lld;", c.name->c_str(), c.now.total, c.now.active, c.delta);
        else
            std::fprintf(out, " %s %zu/%zu;", c.name->c_str(), c.now.total, c.now.active);
    }
    // With 15 changes, 12 are named and this adds (3 more).
    if (changes.size() > kKindsShown) std::fprintf(out, " (%zu more)", changes.size() - kKindsShown);
    std::fprintf(out, "\n");
    std::fflush(out);
    // Done last, because changes may still point into the old _lastKinds, whose entries go away
    // here.
    _lastKinds = std::move(kinds);
    _reported = true;
}

}  // namespace Forecourt::Sim
