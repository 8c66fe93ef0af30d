#pragma once
// Components are the game's code units: a GameObject owns them, the runtime calls their
// lifecycle hooks, and scenes set their tunable fields by name through Fields().
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace Engine {

class GameObject;
class Transform;
class FieldVisitor;
class MethodVisitor;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    // Destroy() was called on it (or its object); it goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // The type name this component was registered with ("" for unregistered types).
    const std::string& typeName() const;

    // Tunables and references: the scene loader, the tuning panel and Instantiate go through this.
    virtual void Fields(FieldVisitor&) {}
    // Methods callable by name: delayed calls, scene callback lists and animation events.
    virtual void Methods(MethodVisitor&) {}

    // Calls a method registered in Methods() by name; false when there is none.
    bool SendMessage(std::string_view method);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    friend bool IsFindable(const Component& c);
    GameObject* _gameObject = nullptr;
    bool _destroyPending = false;
};

}  // namespace Engine

// Component's template members need the whole GameObject.
#include "engine/core/game_object.h"
