#pragma once
// One live instance per manager kind, reached from anywhere as T::Instance().
//
//   class StationManager : public Utils::Singleton<StationManager> { ... };            // lives with its scene
//   class ProgressManager : public Utils::PersistentSingleton<ProgressManager> { ... };  // lives for the run
//   class UpgradeManager : public Utils::ShySingleton<UpgradeManager> { ... };          // never made on demand
//
// The instance is held as a weak handle: once its object is destroyed (with its scene, say) the next
// Instance() looks it up afresh, among the live instances every manager registers when it is made
// (never a walk of the scenes: Instance() is called on per-frame paths). Existing() looks up the same
// way and never creates. Derived managers override Awake and call the base first; a
// persistent one then goes on with its own set-up only when _enabled is true.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace PebblewickGames::Library::Utils {

namespace detail {
// The class name without its namespaces: the name of an object made on demand.
std::string ShortTypeName(const char* mangled);

template <class T>
T* FindInLoadedScenes() {
    if (!Engine::Runtime::HasCurrent()) return nullptr;
    return Engine::LiveInstances<T>::FirstFindable();
}

template <class T>
T* CreateOnNewObject() {
    auto* go = Engine::GameObject::Create(ShortTypeName(typeid(T).name()));
    return go->AddComponent<T>();  // runs T's Awake at once
}
}  // namespace detail

template <class T>
class Singleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        if (!_instance && Engine::Runtime::HasCurrent()) _instance = detail::CreateOnNewObject<T>();
        return _instance.Get();
    }

    // The live instance, when there is one; never creates.
    static T* Existing() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        return _instance.Get();
    }
    ~Singleton() override { Engine::LiveInstances<T>::Remove(this); }

protected:
    Singleton() { Engine::LiveInstances<T>::Add(this); }
    // The most recently created instance wins; an earlier one is left alone.
    void Awake() override {
        if (!Engine::Application::isPlaying()) return;
        _instance = static_cast<T*>(this);
    }

private:
    inline static Engine::Ref<T> _instance;
};

template <class T>
class PersistentSingleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        if (!_instance && Engine::Runtime::HasCurrent()) _instance = detail::CreateOnNewObject<T>();
        return _instance.Get();
    }
    // Never searches or creates.
    static bool InstanceExists() { return static_cast<bool>(_instance); }
    // The instance InstanceExists() speaks of, else nullptr; never searches or creates. For code
    // that may run without the persistent managers. Unlike Existing(), it does not find a placed
    // instance whose Awake has not run yet.
    static T* InstanceIfExists() { return _instance.Get(); }

    // The live instance, when there is one; never creates.
    static T* Existing() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        return _instance.Get();
    }
    ~PersistentSingleton() override { Engine::LiveInstances<T>::Remove(this); }

protected:
    PersistentSingleton() { Engine::LiveInstances<T>::Add(this); }
    // The first instance survives scene loads; a copy in a later scene removes its own object.
    void Awake() override {
        if (!Engine::Application::isPlaying()) return;
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            Engine::Destroy(&gameObject());
            return;
        }
        // Either no instance yet, or an Instance() look-up found this one before its Awake ran:
        // both are the first instance and must keep their set-up and their place across loads.
        _instance = self;
        Engine::DontDestroyOnLoad(&gameObject());
        _enabled = true;
    }

    // True once this instance became the singleton; never reset.
    bool _enabled = false;

private:
    inline static Engine::Ref<T> _instance;
};

template <class T>
class ShySingleton : public Engine::Behaviour {
public:
    // nullptr when no instance is recorded and none is found; callers test it.
    static T* Instance() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        return _instance.Get();
    }

    // The live instance, when there is one; never creates.
    static T* Existing() {
        if (!_instance) _instance = detail::FindInLoadedScenes<T>();
        return _instance.Get();
    }
    ~ShySingleton() override { Engine::LiveInstances<T>::Remove(this); }

protected:
    ShySingleton() { Engine::LiveInstances<T>::Add(this); }
    void Awake() override {
        if (!Engine::Application::isPlaying()) return;
        _instance = static_cast<T*>(this);
    }

private:
    inline static Engine::Ref<T> _instance;
};

}  // namespace PebblewickGames::Library::Utils
