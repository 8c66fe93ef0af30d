#pragma once
// The baseline of the per-script benchmark: plain objects called through a virtual function whose
// body lives in another translation unit, so the compiler makes a real indirect call for each, as it
// must for the engine's behaviours of many types.
#include <memory>
#include <vector>

namespace BenchSupport {

struct PlainObject {
    virtual ~PlainObject() = default;
    virtual void Update() = 0;
};

// Objects of about a typical component's size, each allocated on its own.
std::vector<std::unique_ptr<PlainObject>> MakePlainObjects(int count);

}  // namespace BenchSupport
