#pragma once
// A scene object: a name, tag and layer, a Transform, and the components that give it behaviour.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;
class Runtime;
class Behaviour;

class GameObject : public Object {
public:
    // Creates an empty object in the active scene (or as a child of parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int layer() const { return _layer; }
    void SetLayer(int l) { _layer = l; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    Scene* scene() const;
    bool IsDestroyPending() const { return _destroyPending; }

    // Components. AddComponent on a live, active object runs Awake and OnEnable at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // By registered type name; nullptr (with an error logged) for an unknown name.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Changes whenever a component is added or removed; never the same value on two objects, so a
    // cache of what an object holds can tell it is stale.
    unsigned long long componentsStamp() const { return _componentsStamp; }
    // The newest components stamp of any object: unchanged, no object anywhere gained or lost one.
    static unsigned long long LatestComponentsStamp();
    // Counts changes anywhere to what hangs under what and what is shown: a child made under a
    // parent, taken away or re-ordered, an object shown or hidden or marked for destruction (new
    // parents are also counted by Transform::LineageChanges). Unchanged, every object that was
    // active under a parent still is, in the same place.
    static unsigned long long TreeChanges();

    // Searches the loaded scenes (active objects only): by name, by "Parent/Child" path (Parent anywhere
    // in the hierarchy), or by "/Root/Child" path (Root a scene root).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Internal to the runtime and the scene loader.
    void OnParentChanged(bool wasActiveInHierarchy);
    void OnSiblingOrderChanged();
    static void NoteTreeChange();
    int rootIndex() const;
    void SetRootIndex(int index);
    Component* AttachComponent(std::unique_ptr<Component> c);  // registers and, if live, wakes it
    bool constructed() const { return _constructed; }

private:
    friend class Runtime;
    friend class SceneLoader;
    explicit GameObject(std::string name);
    void CollectBehaviours(std::vector<Behaviour*>& out, bool includeInactive);
    void MarkComponentsChanged();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _constructed = true;  // false while the scene loader is still filling it in
    Scene* _scene = nullptr;   // for roots; children take their root's scene
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    unsigned long long _componentsStamp = 0;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyPending) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->_destroyPending) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform.children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

}  // namespace Engine
#include "engine/core/behaviour.h"
