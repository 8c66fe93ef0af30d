#pragma once
// Live instances of one kind, in creation order, kept by the instances themselves (added when made,
// removed when freed). A kind that is looked up often (the player, the managers) registers here, so
// that finding it costs a look at a few entries, never a walk of the scenes.
//
//   Player::Player() { Engine::LiveInstances<Player>::Add(this); }
//   Player::~Player() { Engine::LiveInstances<Player>::Remove(this); }
//   Player* p = Engine::LiveInstances<Player>::FirstFindable();
#include <algorithm>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

// What FindObjectOfType<T>() would accept: an alive component whose object is active in a loaded,
// searchable scene and is not being destroyed (nor any object above it).
bool IsFindable(const Component& c);

template <class T>
class LiveInstances {
public:
    // Entries are held as components: a base may add itself before T's own part is built.
    static void Add(Component* c) { List().push_back(c); }
    static void Remove(Component* c) { std::erase(List(), c); }
    static T* FirstFindable() {
        for (Component* c : List()) {
            if (IsFindable(*c)) return static_cast<T*>(c);
        }
        return nullptr;
    }
    static size_t Count() { return List().size(); }
    // Every live one, findable or not (inactive, pooled), as T.
    template <class F>
    static void ForEach(F&& f) {
        for (Component* c : List()) f(*static_cast<T*>(c));
    }

private:
    static std::vector<Component*>& List() {
        static std::vector<Component*> list;
        return list;
    }
};

}  // namespace Engine
