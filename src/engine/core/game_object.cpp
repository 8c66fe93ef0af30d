/*
 * Keeps an object's components, active state and place in its scene consistent, and searches the
 * active hierarchy. Changes to activity, parent or components end in the Runtime waking or
 * sleeping behaviours, but only once the object is constructed; until then they just record state.
 * Two process-wide counters let caches notice change: one stamps component lists, the other counts
 * tree changes. The searches share one rule: an object that is inactive or awaiting destruction
 * hides its whole subtree.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/live_instances.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) { MarkComponentsChanged(); }

GameObject::~GameObject() {
    // Marked dead first, so component destructors run with the object already flagged while its
    // name and Transform still exist.
    MarkDead();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime& rt = Runtime::Current();
    return rt.CreateObject(std::move(name), rt.activeScene(), parent);
}

// Checks the component and its object first, then climbs to the root, since one inactive or dying
// ancestor is enough to hide it. The scene must also be loaded and not hidden.
bool IsFindable(const Component& c) {
    if (!c.IsAlive() || c._destroyPending || !c._gameObject || !c._gameObject->IsAlive()) return false;
    for (const Transform* t = &c._gameObject->transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.IsDestroyPending()) return false;
    }
    const Scene* scene = c._gameObject->scene();
    return scene && scene->_loaded && !scene->_hidden;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
        if (!t->gameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    // Taken before the flag changes, so the two states can be compared. Under an inactive parent
    // both are false, and toggling this object wakes or sleeps nothing.
    const bool was = activeInHierarchy();
    _activeSelf = value;
    // Counted before any behaviour is woken or put to sleep, so code run from there already sees
    // the new count.
    NoteTreeChange();
    const bool now = activeInHierarchy();
    if (!_constructed || was == now || !Runtime::HasCurrent()) return;
    if (now) Runtime::Current().WakeHierarchy(*this);
    else Runtime::Current().SleepHierarchy(*this);
}

// Only the root's _scene is read, so moving a root moves its whole tree without touching the
// children.
Scene* GameObject::scene() const {
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()._scene;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    Runtime& rt = Runtime::Current();
    auto c = rt.registry().Create(typeName);
    if (!c) {
        Log::Error("AddComponent: no component type named '{}' (object '{}')", typeName, _name);
        return nullptr;
    }
    return AttachComponent(std::move(c));
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // Set before Awake can run, because Component::GetComponent goes through this pointer.
    c->_gameObject = this;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    MarkComponentsChanged();
    if (_constructed && activeInHierarchy() && Runtime::HasCurrent()) {
        if (auto* b = dynamic_cast<Behaviour*>(raw)) {
            Runtime& rt = Runtime::Current();
            if (!b->_awoken) {
                // Set before the call, so Awake is not repeated if this behaviour is reached again
                // from inside it.
                b->_awoken = true;
                b->Awake();
            }
            // Everything is tested again because Awake may have destroyed or disabled the
            // behaviour, or deactivated the object.
            if (b->IsAlive() && b->_enabled && !b->_enabledNow && activeInHierarchy()) rt.EnableBehaviour(*b);
        }
    }
    return raw;
}

namespace {
unsigned long long g_lastComponentsStamp = 0;
}  // namespace

// One counter serves all objects, so stamps never repeat between them: A made first gets 1, B gets
// 2, and a component added to A moves it to 3.
void GameObject::MarkComponentsChanged() { _componentsStamp = ++g_lastComponentsStamp; }

unsigned long long GameObject::LatestComponentsStamp() { return g_lastComponentsStamp; }

namespace {
unsigned long long g_treeChanges = 0;
}  // namespace

void GameObject::NoteTreeChange() { ++g_treeChanges; }

unsigned long long GameObject::TreeChanges() { return g_treeChanges; }

// Appends parents before children, and components in the order they were attached. Only
// _activeSelf is tested on the way down, so inactive ancestors above the starting object are not
// noticed.
void GameObject::CollectBehaviours(std::vector<Behaviour*>& out, bool includeInactive) {
    if (!includeInactive && !_activeSelf) return;
    for (auto& c : _components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    }
    for (Transform* child : _transform.children()) child->gameObject().CollectBehaviours(out, includeInactive);
}

// Runs once the Transform has its new parent, so the earlier active state has to be passed in. A
// set _scene marks a former root, which leaves the root list on gaining a parent; an object left
// with neither parent nor scene joins the active scene.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    if (_transform.parent()) {
        if (_scene) rt.OnRootRemoved(*this);
    } else if (!_scene) {
        _scene = rt.activeScene();
        rt.OnRootAdded(*this);
    }
    if (!_constructed) return;
    const bool now = activeInHierarchy();
    if (now && !wasActiveInHierarchy) rt.WakeHierarchy(*this);
    else if (!now && wasActiveInHierarchy) rt.SleepHierarchy(*this);
}

void GameObject::OnSiblingOrderChanged() { NoteTreeChange(); }

// An object missing from the list gives the list's size; one without a scene gives 0.
int GameObject::rootIndex() const {
    if (!_scene) return 0;
    const auto& roots = _scene->_roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!_scene) return;
    auto& roots = _scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal, against the shortened list: with roots A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

namespace {
// Depth first, parent before children, so the first match in sibling order wins.
GameObject* FindByName(GameObject& obj, std::string_view name) {
    if (!obj.activeSelf() || obj.IsDestroyPending()) return nullptr;
    if (obj.name() == name) return &obj;
    for (Transform* c : obj.transform().children()) {
        if (GameObject* found = FindByName(c->gameObject(), name)) return found;
    }
    return nullptr;
}

// The live, active object at `rest` below obj (obj itself when rest is empty).
GameObject* FindBelow(GameObject& obj, std::string_view rest) {
    Transform* t = obj.transform().Find(rest);
    if (t && t->gameObject().activeInHierarchy() && !t->gameObject().IsDestroyPending()) return &t->gameObject();
    return nullptr;
}

// "Head/rest" below obj: an active object named head anywhere in the tree, with the rest of the path below it.
GameObject* FindPath(GameObject& obj, std::string_view head, std::string_view rest) {
    if (!obj.activeSelf() || obj.IsDestroyPending()) return nullptr;
    if (obj.name() == head) {
        // A matching head whose path fails does not end the search: a deeper object with the same
        // name may still have the rest below it.
        if (GameObject* found = FindBelow(obj, rest)) return found;
    }
    for (Transform* c : obj.transform().children()) {
        if (GameObject* found = FindPath(c->gameObject(), head, rest)) return found;
    }
    return nullptr;
}

// With firstOnly, a non-empty out stops the recursion at each level, so out must start empty.
void FindTagged(GameObject& obj, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    if (!obj.activeSelf() || obj.IsDestroyPending()) return;
    if (obj.CompareTag(tag)) {
        out.push_back(&obj);
        if (firstOnly) return;
    }
    for (Transform* c : obj.transform().children()) {
        FindTagged(c->gameObject(), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

// "/Tank/Valve/Cap" is rooted, with head "Tank" and rest "Valve/Cap". "/Tank" leaves rest empty,
// which yields the root itself.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    for (GameObject* root : Runtime::Current().AllRoots()) {
        if (rooted) {
            // "/Root/Child": the first name must be a root's.
            if (root->name() != head || !root->activeSelf() || root->IsDestroyPending()) continue;
            // If the path fails here, the loop goes on, as another root may share the name.
            if (GameObject* found = FindBelow(*root, rest)) return found;
        } else if (slash != std::string_view::npos) {
            // "Parent/Child": Parent may sit anywhere in the hierarchy.
            if (GameObject* found = FindPath(*root, head, rest)) return found;
        } else if (GameObject* found = FindByName(*root, nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : Runtime::Current().AllRoots()) {
        FindTagged(*root, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : Runtime::Current().AllRoots()) FindTagged(*root, tag, out, false);
    return out;
}

}  // namespace Engine
