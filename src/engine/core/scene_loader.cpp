/*
 * Turns a JSON document with an "objects" array into a forest of objects and returns its roots.
 * Build works in passes over one BuildState: it creates each entry's object with its components,
 * then attaches parents, then applies component fields, then prefab overrides, so an id may be
 * used before the entry that defines it. The state keeps pointers into the document, which must
 * stay alive and unchanged until Build returns. A problem is recorded through Error and the rest
 * of the document is still built. The objects are created unawake, and waking them is left to the
 * caller.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {

using json = nlohmann::ordered_json;

// Joins the parts that are set, as in "a.json: object 'Door', tag: expected a string"; an empty
// object or field drops out together with its punctuation.
std::string LoadError::ToString() const {
    std::string s = file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ", " + field;
    return s + ": " + reason;
}

// Works on the text of the path alone, without looking at the disk. Normalizing first lets
// "a/../b" pass as "b", while "a/../../b" becomes "../b" and is refused. Absolute paths, drive
// names, the empty path and the folder itself (".") are refused too.
bool IsInsideFolder(std::string_view relative) {
    const std::filesystem::path p(relative);
    if (p.empty() || p.has_root_name() || p.has_root_directory()) return false;
    const std::filesystem::path normal = p.lexically_normal();
    return !normal.empty() && normal != "." && *normal.begin() != "..";
}

// Returns a null JSON value on failure and, when errors is given, appends the reason with the path
// as its file.
json ReadJsonFile(const std::string& path, std::vector<LoadError>* errors) {
    auto fail = [&](const std::string& reason) -> json {
        if (errors) errors->push_back({path, "", "", reason});
        return nullptr;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so that an oversized file is not pulled into memory. If the size
    // cannot be had, the code goes on and lets the open below report the trouble.
    if (!ec && size > Json::kMaxJsonBytes) return fail("the file is larger than any game data file can be");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string why;
    auto doc = Json::ParseText(buffer.str(), &why);
    if (!doc) return fail(why);
    return std::move(*doc);
}

SceneLoader::SceneLoader(Runtime& runtime, std::string file, std::vector<LoadError>& errors)
    : _runtime(runtime), _file(std::move(file)), _errors(errors) {}

namespace {

// Ids belong to a single Build call, so two files may use the same number without clashing.
struct Scope {
    std::unordered_map<long long, GameObject*> ids;
};

// A component's "fields" block, held back until parents are attached. The object and type strings
// serve only the error messages.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string object;
    std::string type;
};

// One override key, already split into its parts; the whole key is kept as well so that errors can
// quote it as written.
struct PendingOverride {
    GameObject* instance;
    std::string path;       // child path inside the instance, "" for its root
    std::string type;
    std::string field;
    const json* value;
    std::string object;
    std::string key;
};

// What an entry and a component entry may hold; anything else is a typing error worth reporting.
constexpr std::string_view kEntryMembers[] = {"id",       "name",     "parent", "active",     "tag",       "layer",
                                              "position", "rotation", "scale",  "components", "prefab",    "overrides"};
constexpr std::string_view kComponentMembers[] = {"type", "enabled", "fields"};

// The array size is deduced, so a name added to either list above needs no other change.
template <size_t N>
bool IsKnown(const std::string_view (&members)[N], const std::string& key) {
    return std::find(std::begin(members), std::end(members), key) != std::end(members);
}

// Accepts three numbers, or one number for all three axes: 2 gives (2, 2, 2). On failure out may
// be partly written, as [1, "a", 3] sets x before it stops, so use it only when this returns true.
bool ReadVec3(const json& v, glm::vec3& out) {
    if (v.is_number()) {
        out = glm::vec3(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

// What one Build call collects on its way: fields and overrides are applied once every object of
// the file exists, so that references may point forwards.
struct SceneLoader::BuildState {
    Scope scope;
    std::vector<std::pair<GameObject*, const json*>> created;
    std::vector<PendingFields> pendingFields;
    std::vector<PendingOverride> pendingOverrides;
};

void SceneLoader::Error(const std::string& object, const std::string& field, const std::string& reason) {
    _errors.push_back({_file, object, field, reason});
}

// A document without an "objects" array gives one error and no objects. Bad entries further down
// are reported one by one and do not stop the others.
std::vector<GameObject*> SceneLoader::Build(const json& doc, Scene* scene, Transform* parent) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Error("", "", "expected an object with an \"objects\" array");
        return {};
    }
    BuildState state;
    const json& entries = doc["objects"];
    for (size_t i = 0; i < entries.size(); ++i) BuildEntry(entries[i], i, scene, state);
    // Parents come before fields because a reference may hold a child path, which is looked up in
    // the finished tree. Overrides come last, so they win over a value the same component got from
    // its "fields".
    std::vector<GameObject*> roots = AttachParents(state, parent);
    ApplyFields(state);
    ApplyOverrides(state);
    return roots;
}

// The label names the entry in errors: its "name" if that is a string, else its position counted
// from zero, so the third entry is "#2". CreateEntryObject may replace it with the prefab's name.
void SceneLoader::BuildEntry(const json& e, size_t index, Scene* scene, BuildState& state) {
    std::string label = "#" + std::to_string(index);
    if (!e.is_object()) {
        Error(label, "", "an entry must be a JSON object");
        return;
    }
    if (e.contains("name") && e["name"].is_string()) label = e["name"].get<std::string>();
    GameObject* obj = CreateEntryObject(e, scene, label);
    // The entry's id is not registered in this case, so later references to it are reported as
    // well.
    if (!obj) return;
    ReadEntryMembers(e, *obj, label, state);
    ReadComponents(e, *obj, label, state);
    CollectOverrides(e, *obj, label, state);
    // An unknown member is reported, but the object is kept and built from the rest.
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!IsKnown(kEntryMembers, it.key())) Error(label, it.key(), "no such entry member");
    }
    state.created.emplace_back(obj, &e);
}

// A prefab instance or a new empty object; null (reported) when the prefab cannot be had.
GameObject* SceneLoader::CreateEntryObject(const json& e, Scene* scene, std::string& label) {
    // The label doubles as the object's name, so an unnamed first entry becomes "#0". It starts
    // without a parent; AttachParents sets that later.
    if (!e.contains("prefab")) return _runtime.CreateObject(label, scene, nullptr, false);
    if (!e["prefab"].is_string()) {
        Error(label, "prefab", "expected a prefab file name");
        return nullptr;
    }
    std::string why;
    GameObject* prefab = _runtime.LoadPrefab(e["prefab"].get<std::string>(), &why);
    if (!prefab) {
        Error(label, "prefab", "cannot load prefab " + e["prefab"].get<std::string>() + ": " + why);
        return nullptr;
    }
    GameObject* obj = _runtime.InstantiateUnawake(*prefab, scene, nullptr);
    if (!e.contains("name")) label = obj->name();
    return obj;
}

// Id, name, tag, layer, active and the local transform.
void SceneLoader::ReadEntryMembers(const json& e, GameObject& obj, const std::string& label, BuildState& state) {
    if (e.contains("id")) {
        // The JSON library reads 2.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!e["id"].is_number_integer()) {
            Error(label, "id", "expected a whole number");
        } else {
            const long long id = e["id"].get<long long>();
            // emplace keeps the first owner of an id. The later object still exists, but
            // references to that number lead to the earlier one.
            if (!state.scope.ids.emplace(id, &obj).second) Error(label, "id", "duplicate id " + std::to_string(id));
        }
    }
    // From here on, an absent or mistyped member leaves the object untouched, so a prefab instance
    // keeps what its template gave it.
    if (e.contains("name")) {
        if (e["name"].is_string()) obj.SetName(e["name"].get<std::string>());
        else Error(label, "name", "expected a string");
    }
    if (e.contains("tag")) {
        if (e["tag"].is_string()) obj.SetTag(e["tag"].get<std::string>());
        else Error(label, "tag", "expected a string");
    }
    if (e.contains("layer")) {
        if (e["layer"].is_number_integer()) obj.SetLayer(e["layer"].get<int>());
        else Error(label, "layer", "expected a whole number");
    }
    if (e.contains("active")) {
        if (e["active"].is_boolean()) obj.SetActive(e["active"].get<bool>());
        else Error(label, "active", "expected true or false");
    }
    glm::vec3 v;
    if (e.contains("position")) {
        // ReadVec3 would also take a single number, which makes sense only for scale; the extra
        // test refuses it for position and, below, for rotation.
        if (ReadVec3(e["position"], v) && !e["position"].is_number()) obj.transform().SetLocalPosition(v);
        else Error(label, "position", "expected [x, y, z]");
    }
    if (e.contains("rotation")) {
        if (ReadVec3(e["rotation"], v) && !e["rotation"].is_number()) obj.transform().SetLocalEulerAngles(v);
        else Error(label, "rotation", "expected Euler degrees [x, y, z]");
    }
    if (e.contains("scale")) {
        if (ReadVec3(e["scale"], v)) obj.transform().SetLocalScale(v);
        else Error(label, "scale", "expected [x, y, z] or a number");
    }
}

// Attaches each listed component; its fields wait until every object exists.
void SceneLoader::ReadComponents(const json& e, GameObject& obj, const std::string& label, BuildState& state) {
    if (!e.contains("components")) return;
    const json& comps = e["components"];
    if (!comps.is_array()) {
        Error(label, "components", "expected an array");
        return;
    }
    for (size_t c = 0; c < comps.size(); ++c) {
        const json& ce = comps[c];
        if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
            Error(label, "components[" + std::to_string(c) + "]", "expected { \"type\": name, \"fields\": {...} }");
            // Only this component is skipped; the ones after it are still attached.
            continue;
        }
        const std::string type = ce["type"].get<std::string>();
        for (auto it = ce.begin(); it != ce.end(); ++it) {
            if (!IsKnown(kComponentMembers, it.key())) Error(label, type + " " + it.key(), "no such component member");
        }
        auto component = _runtime.registry().Create(type);
        if (!component) {
            Error(label, type, "unknown component type '" + type + "'");
            continue;
        }
        // Ownership moves to the object here; the raw pointer is what the pending fields use
        // later.
        Component* raw = obj.AttachComponent(std::move(component));
        if (ce.contains("enabled")) {
            // For a component that is not a Behaviour the cast gives null, and a boolean "enabled"
            // changes nothing.
            auto* b = dynamic_cast<Behaviour*>(raw);
            if (!ce["enabled"].is_boolean()) Error(label, type + ".enabled", "expected true or false");
            else if (b) b->SetEnabled(ce["enabled"].get<bool>());
        }
        if (ce.contains("fields")) {
            if (ce["fields"].is_object()) state.pendingFields.push_back({raw, &ce["fields"], label, type});
            else Error(label, type, "\"fields\" must be an object");
        }
    }
}

// "Component.field" or "Child/Path:Component.field" keys of a prefab instance, applied last.
void SceneLoader::CollectOverrides(const json& e, GameObject& obj, const std::string& label, BuildState& state) {
    if (!e.contains("overrides")) return;
    const json& ov = e["overrides"];
    if (!ov.is_object()) {
        Error(label, "overrides", "expected an object of \"Component.field\": value");
        return;
    }
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        std::string key = it.key();
        std::string path;
        // The child path is cut off before the dot is searched for, so it may contain dots itself.
        // "Arm/Hand:Light.color" gives path "Arm/Hand", type "Light" and field "color".
        if (auto colon = key.find(':'); colon != std::string::npos) {
            path = key.substr(0, colon);
            key = key.substr(colon + 1);
        }
        const size_t dot = key.find('.');
        // Refuses keys with no dot, with nothing before it (".color") or with nothing after it
        // ("Light."). Only the first dot splits, so "Light.a.b" means field "a.b".
        if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
            Error(label, it.key(), "an override key is \"Component.field\" or \"Child/Path:Component.field\"");
            continue;
        }
        state.pendingOverrides.push_back(
            {&obj, path, key.substr(0, dot), key.substr(dot + 1), &it.value(), label, it.key()});
    }
}

// Parents, once every object of the file exists. Returns the roots in file order.
std::vector<GameObject*> SceneLoader::AttachParents(BuildState& state, Transform* parent) {
    std::vector<GameObject*> roots;
    for (auto& [obj, e] : state.created) {
        // A null parent counts as no parent at all.
        if (e->contains("parent") && !(*e)["parent"].is_null()) {
            const json& p = (*e)["parent"];
            // A parent that is not a whole number takes the same path as an unknown id and gets
            // the same error.
            auto it = p.is_number_integer() ? state.scope.ids.find(p.get<long long>()) : state.scope.ids.end();
            if (it == state.scope.ids.end()) {
                Error(obj->name(), "parent", "no object with id " + p.dump());
            } else if (it->second == obj || it->second->transform().IsChildOf(obj->transform())) {
                Error(obj->name(), "parent", "an object cannot be its own ancestor");
            } else {
                obj->transform().SetParent(&it->second->transform(), false);
                continue;
            }
        }
        // Reached by entries with no parent and by those whose parent was refused. They go under
        // the caller's parent, if there is one, and still count as roots.
        if (parent) obj->transform().SetParent(parent, false);
        roots.push_back(obj);
    }
    return roots;
}

// A reference field's value: an id, { "id", "path" } inside a prefab instance, or a prefab file.
GameObject* SceneLoader::ResolveReference(const json& value, const BuildState& state, std::string& why) {
    const auto& ids = state.scope.ids;
    // On failure each branch returns null with the reason in why. Ids are those of this document
    // only; an object inside a prefab instance is reached through the instance's id and a path.
    if (value.is_number_integer()) {
        auto it = ids.find(value.get<long long>());
        if (it == ids.end()) why = "no object with id " + value.dump();
        return it == ids.end() ? nullptr : it->second;
    }
    if (value.is_string()) {
        std::string reason;
        // The reference is to the shared prefab template itself, not to a new copy of it.
        GameObject* prefab = _runtime.LoadPrefab(value.get<std::string>(), &reason);
        if (!prefab) why = "cannot load prefab " + value.get<std::string>() + ": " + reason;
        return prefab;
    }
    if (value.is_object() && value.contains("id") && value["id"].is_number_integer()) {
        auto it = ids.find(value["id"].get<long long>());
        if (it == ids.end()) {
            why = "no object with id " + value["id"].dump();
            return nullptr;
        }
        if (!value.contains("path")) return it->second;
        if (!value["path"].is_string()) {
            why = "\"path\" must be a string";
            return nullptr;
        }
        Transform* t = it->second->transform().Find(value["path"].get<std::string>());
        if (!t) why = "object " + value["id"].dump() + " has no child " + value["path"].dump();
        return t ? &t->gameObject() : nullptr;
    }
    why = "expected an object id, { \"id\": n, \"path\": \"Child\" } or a prefab file, got " + value.dump();
    return nullptr;
}

void SceneLoader::ApplyFields(BuildState& state) {
    RefResolver resolve = [&](const json& value, std::string& why) { return ResolveReference(value, state, why); };
    // Every object and parent link exists by now, so a field may refer to an entry further down
    // the file.
    for (const PendingFields& p : state.pendingFields) {
        JsonFieldReader reader(*p.fields, resolve, [&](const std::string& field, const std::string& reason) {
            Error(p.object, p.type + "." + field, reason);
        });
        p.component->Fields(reader);
        // Must follow Fields, since the names a component accepts become known only as it goes
        // through them with the reader.
        reader.ReportUnknown();
    }
}

void SceneLoader::ApplyOverrides(BuildState& state) {
    RefResolver resolve = [&](const json& value, std::string& why) { return ResolveReference(value, state, why); };
    for (const PendingOverride& o : state.pendingOverrides) {
        GameObject* target = o.instance;
        if (!o.path.empty()) {
            Transform* t = o.instance->transform().Find(o.path);
            if (!t) {
                Error(o.object, o.key, "no child '" + o.path + "' in the prefab instance");
                continue;
            }
            target = &t->gameObject();
        }
        Component* component = nullptr;
        // The first component whose type name matches is taken; with two of the same type on one
        // object, the second cannot be reached by an override.
        for (const auto& c : target->components()) {
            if (c->typeName() == o.type) {
                component = c.get();
                break;
            }
        }
        if (!component) {
            Error(o.object, o.key, "the prefab instance has no component " + o.type);
            continue;
        }
        // Wraps the single value in a fields object of its own, so that an override goes through
        // the same reader, reference lookup and error reports as an ordinary "fields" block.
        json fields = json::object();
        fields[o.field] = *o.value;
        JsonFieldReader reader(fields, resolve, [&](const std::string& field, const std::string& reason) {
            Error(o.object, o.type + "." + field, reason);
        });
        component->Fields(reader);
        reader.ReportUnknown();
    }
}

}  // namespace Engine
