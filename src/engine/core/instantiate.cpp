// Instantiate and prefab templates: copies of object trees with their field values.
#include <algorithm>
#include <unordered_map>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace Engine {

namespace {

// Mirrors the source tree (objects and components, not yet filled in) and records the mapping.
GameObject* MirrorTree(Runtime& rt, const GameObject& src, Scene* scene, Transform* parent, FieldCopy::Remap& map,
                       std::vector<std::pair<Component*, Component*>>& pairs) {
    // The false keeps the copy unconstructed, so the SetActive and AttachComponent calls below
    // wake nothing before the fields are filled in.
    GameObject* dst = rt.CreateObject(src.name(), scene, parent, false);
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->SetActive(src.activeSelf());
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    map.objects[&src] = dst;
    for (const auto& c : src.components()) {
        const std::string& type = rt.registry().NameOf(*c);
        auto copy = type.empty() ? nullptr : rt.registry().Create(type);
        if (!copy) {
            Log::Error("Instantiate '{}': component {} is not registered and was not copied", src.name(),
                       detail::Demangle(typeid(*c).name()));
            // The skipped component gets no pair and no map entry; the rest of the tree is still
            // copied.
            continue;
        }
        Component* raw = dst->AttachComponent(std::move(copy));
        // The pairs drive the field copy afterwards, while the map lets references inside the tree
        // be redirected to their counterparts.
        pairs.emplace_back(c.get(), raw);
        map.components[c.get()] = raw;
    }
    for (Transform* child : src.transform().children()) {
        MirrorTree(rt, child->gameObject(), scene, &dst->transform(), map, pairs);
    }
    return dst;
}

}  // namespace

// The copy starts with the original's local pose. With an original at local x 2 under a parent at
// 3, and a new unrotated, unscaled parent at 10, it lands at 12; worldPositionStays puts it back
// at 5. A parented copy needs no scene, as children take their root's.
GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = InstantiateUnawake(original, parent ? nullptr : _activeScene, parent);
    if (worldPositionStays && parent) {
        copy->transform().SetPosition(original.transform().position());
        copy->transform().SetRotation(original.transform().rotation());
    }
    // Comes after placement and before waking, so Awake sees the final position and a constructed
    // object throughout the tree.
    MarkConstructed(*copy);
    if (copy->activeInHierarchy()) WakeHierarchy(*copy);
    return copy;
}

void Runtime::MarkConstructed(GameObject& root) {
    root._constructed = true;
    for (Transform* child : root.transform().children()) MarkConstructed(child->gameObject());
}

// Works in two passes: the whole tree is mirrored before any field is copied, so a reference to an
// object later in the tree already has its counterpart in the map.
GameObject* Runtime::InstantiateUnawake(const GameObject& original, Scene* scene, Transform* parent) {
    FieldCopy::Remap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject* copy = MirrorTree(*this, original, scene, parent, map, pairs);
    FieldCopy fields;
    for (auto& [src, dst] : pairs) {
        fields.Record(*src);
        fields.Play(*dst, map);
        auto* sb = dynamic_cast<Behaviour*>(src);
        auto* db = dynamic_cast<Behaviour*>(dst);
        // Written straight to the flag, so no enable or disable callback runs on a copy that is
        // not awake yet.
        if (sb && db) db->_enabled = sb->_enabled;
    }
    return copy;
}

GameObject* Runtime::LoadPrefab(std::string_view path, std::string* why) {
    const std::string key(path);
    if (auto it = _prefabs.find(key); it != _prefabs.end()) {
        // An entry that is no longer alive falls through, is built again and replaces the old one.
        if (it->second && it->second->IsAlive()) return it->second;
    }
    auto fail = [&](const std::string& reason) -> GameObject* {
        Log::Error("{}: {}", key, reason);
        if (why) *why = reason;
        return nullptr;
    };
    if (!IsInsideFolder(path)) return fail("a prefab file must be a path inside the assets folder");
    // Stops endless recursion: if building A needs B and B needs A, the second request for A finds
    // its key in the list and fails.
    if (std::find(_prefabsLoading.begin(), _prefabsLoading.end(), key) != _prefabsLoading.end()) {
        return fail("the prefab refers to itself while it is being built");
    }
    std::vector<LoadError> errors;
    const auto doc = ReadJsonFile(AssetPath(path).string(), &errors);
    GameObject* root = nullptr;
    if (!doc.is_null()) {
        _prefabsLoading.push_back(key);
        SceneLoader loader(*this, key, errors);
        auto roots = loader.Build(doc, _prefabScene.get(), nullptr);
        _prefabsLoading.pop_back();
        if (roots.size() == 1) {
            root = roots.front();
        } else {
            errors.push_back({key, "", "", "a prefab needs exactly one root object, found " + std::to_string(roots.size())});
            // Roots already built are destroyed, so a rejected prefab leaves none of them in the
            // prefab scene.
            for (GameObject* r : roots) DestroyNow(*r);
        }
    }
    // Errors do not by themselves reject the prefab: with a single root it is still cached and
    // returned, and why is left untouched.
    for (const auto& e : errors) Log::Error("{}", e.ToString());
    if (!root && why) *why = errors.empty() ? "it has no root object" : errors.front().reason;
    if (root) _prefabs[key] = root;
    return root;
}

GameObject* Runtime::Instantiate(std::string_view prefabPath, Transform* parent) {
    GameObject* prefab = LoadPrefab(prefabPath);
    if (!prefab) return nullptr;
    // Passing false keeps the prefab's local pose relative to the parent.
    return Instantiate(*prefab, parent, false);
}

}  // namespace Engine
