#pragma once
// A per-type registry of live instances, in registration order. The registry holds weak handles: a
// destroyed instance leaves a dead entry until CleanUp() removes it.
//
//   ReferenceHolder<AchievementList> _instances;    // a member of each instance
//   void OnEnable() override { _instances.Reference(this, false); }
//   void OnDisable() override { _instances.Dispose(); }
//   AchievementList* list = ReferenceHolder<AchievementList>::Any();
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace PebblewickGames::Library::Utils {

template <class T>
class ReferenceHolder {
public:
    // Registers instance (when present), optionally dropping dead entries first.
    void Reference(T* instance, bool cleanUp) {
        if (cleanUp) CleanUp();
        if (!instance) return;
        _instance = std::make_shared<const Engine::Ref<T>>(instance);
        _instances.push_back(_instance);
    }

    // Removes this holder's entry. _instance stays set, so a second Dispose() removes nothing.
    void Dispose() {
        if (!_instance) return;
        for (auto it = _instances.begin(); it != _instances.end(); ++it) {
            if (*it == _instance) {
                _instances.erase(it);
                return;
            }
        }
    }

    // Drops dead entries.
    static void CleanUp() { RepackNonNullReferences(); }

    // The first entry's target; nullptr when there is none or it is dead (no search past it).
    static T* Any() { return _instances.empty() ? nullptr : _instances.front()->Get(); }

    // Live targets in registration order.
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (const auto& r : _instances) {
            if (*r) out.push_back(r->Get());
        }
        return out;
    }

    static T* First(const std::function<bool(T*)>& selector) {
        if (!selector) return Any();
        for (const auto& r : _instances) {
            if (*r && selector(r->Get())) return r->Get();
        }
        return nullptr;
    }

    static size_t EntryCount() { return _instances.size(); }

private:
    // Walks from the last entry to the first, so removing one does not skip the next.
    static void RepackNonNullReferences() {
        for (size_t i = _instances.size(); i-- > 0;) {
            if (!*_instances[i]) _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // An entry is a weak handle of its own: Dispose finds its own entry even once the target is dead.
    using Entry = std::shared_ptr<const Engine::Ref<T>>;

    Entry _instance;
    inline static std::vector<Entry> _instances = [] {
        std::vector<Entry> v;
        v.reserve(2);
        return v;
    }();
};

}  // namespace PebblewickGames::Library::Utils
