#pragma once
// Identity and weak references for engine objects.
//
// Game code holds other objects through Ref<T>: a handle that tests false once the object
// it names is destroyed, the way an engine game compares a destroyed object with null.
#include <memory>
#include <string>

namespace Engine {

// Shared by an object and every Ref to it; cleared when the object dies.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run; never reused.
    unsigned long long GetInstanceID() const { return _instanceId; }
    bool IsAlive() const { return _token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    // Called by the owner just before the memory goes: every Ref to this object tests false from here on.
    void MarkDead() { _token->alive = false; }

private:
    std::shared_ptr<LifeToken> _token;
    unsigned long long _instanceId;
};

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _token(object ? object->Token() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _object(other.Get()), _token(other.Get() ? other.Get()->Token() : nullptr) {}

    T* Get() const { return (_token && _token->alive) ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity compares what the handle was set to; a dead handle equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { _object = nullptr; _token.reset(); }

private:
    T* _object = nullptr;
    std::shared_ptr<LifeToken> _token;
};

// A checked handle to an interface that a scene object implements (a zone seen as a drop area):
// it tests false once the object behind it is destroyed. An implementation that is not an engine
// Object cannot be checked and is held as given.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target) : _target(target) {
        if (const Object* object = dynamic_cast<const Object*>(target)) _token = object->Token();
    }

    I* Get() const { return (!_token || _token->alive) ? _target : nullptr; }
    I* operator->() const { return Get(); }
    I& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* other) const { return Get() == other; }

private:
    I* _target = nullptr;
    std::shared_ptr<LifeToken> _token;
};

}  // namespace Engine
