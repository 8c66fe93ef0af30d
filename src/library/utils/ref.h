#pragma once
// A shared mutable box around one value: copies share it, so a caller can keep a handle on a flag
// that a running frame task reads. (Not to be confused with Engine::Ref, the weak object handle.)
#include <memory>

namespace PebblewickGames::Library::Utils {

template <class T>
class Ref {
public:
    explicit Ref(T value) : _backing(std::make_shared<T>(std::move(value))) {}

    const T& Value() const { return *_backing; }
    void SetValue(T value) { *_backing = std::move(value); }

private:
    std::shared_ptr<T> _backing;
};

}  // namespace PebblewickGames::Library::Utils
