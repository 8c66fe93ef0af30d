#pragma once
// Base of a data object that registers itself in ReferenceHolder<T> while it is enabled, so
// ReferenceHolder<T>::Any() is the first enabled one.
#include "engine/core/behaviour.h"
#include "library/utils/reference_holder.h"

namespace PebblewickGames::Library::Utils {

template <class T>
class ReferencedDataAsset : public Engine::Behaviour {
public:
    // The asset viewed as T, computed once.
    virtual T* Typed() {
        if (!_typed) _typed = static_cast<T*>(this);
        return _typed;
    }

protected:
    virtual void OnReferenced() {}
    virtual void OnDisposed() {}
    void OnEnable() override {
        _instances.Reference(Typed(), false);
        OnReferenced();
    }
    void OnDisable() override {
        _instances.Dispose();
        OnDisposed();
    }

    ReferenceHolder<T> _instances;

private:
    T* _typed = nullptr;
};

}  // namespace PebblewickGames::Library::Utils
