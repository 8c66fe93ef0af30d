/*
 * Builds the heap-allocated objects that callers hold as PlainObject; the concrete type stays
 * private here, and ClobberMemory gives its Update a body the optimiser must keep.
 */
#include "support/plain_objects.h"

#include <benchmark/benchmark.h>

namespace BenchSupport {

namespace {
struct PlainEmpty final : PlainObject {
    void Update() override { benchmark::ClobberMemory(); }
    char state[56] = {};  // what a small component carries
};
}  // namespace

std::vector<std::unique_ptr<PlainObject>> MakePlainObjects(int count) {
    std::vector<std::unique_ptr<PlainObject>> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<PlainEmpty>());
    return objects;
}

}  // namespace BenchSupport
