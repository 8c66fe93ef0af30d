#pragma once
// Builds objects from scene and prefab files.
//
// Scene file: { "name": "...", "settings": {...}, "objects": [ entry, ... ] }
// Prefab file: the same, with exactly one root entry.
// Entry: { "id": 40, "name": "GasTank_1", "parent": 3, "active": true, "tag": "...", "layer": 0,
//          "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//          "components": [ { "type": "GasTank", "enabled": true, "fields": { "_pumpSpeed": 25 } } ] }
// or a prefab instance: { "id": 50, "prefab": "prefabs/fuel_pump.json", "name": ..., "position": ...,
//          "overrides": { "FuelPumpZone.ProgressId": 3, "Hose/Holder:Renderer._color": [1,0,0,1] },
//          "components": [ extra components on the instance root ] }
// A reference field holds an id, null, { "id": 50, "path": "Hose/Holder" } (inside a prefab instance),
// or a prefab file name ("prefabs/car.json") for a reference to the prefab itself.
//
// Errors name the file, the object, the component and field, and the reason. A bad entry, component
// or field is skipped; the rest of the scene still loads.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class GameObject;
class Runtime;
class Scene;
class Transform;

struct LoadError {
    std::string file;
    std::string object;
    std::string field;   // "Component.field", or "" for errors of the entry itself
    std::string reason;
    std::string ToString() const;
};

class SceneLoader {
public:
    SceneLoader(Runtime& runtime, std::string file, std::vector<LoadError>& errors);

    // Builds every entry of doc into scene (roots) and returns the roots in file order. Objects are
    // left unawake: the caller wakes them once everything is in place.
    std::vector<GameObject*> Build(const nlohmann::ordered_json& doc, Scene* scene, Transform* parent);

private:
    struct BuildState;

    // The steps of Build, in order: each entry, then parents, then fields, then overrides.
    void BuildEntry(const nlohmann::ordered_json& e, size_t index, Scene* scene, BuildState& state);
    GameObject* CreateEntryObject(const nlohmann::ordered_json& e, Scene* scene, std::string& label);
    void ReadEntryMembers(const nlohmann::ordered_json& e, GameObject& obj, const std::string& label, BuildState& state);
    void ReadComponents(const nlohmann::ordered_json& e, GameObject& obj, const std::string& label, BuildState& state);
    void CollectOverrides(const nlohmann::ordered_json& e, GameObject& obj, const std::string& label, BuildState& state);
    std::vector<GameObject*> AttachParents(BuildState& state, Transform* parent);
    void ApplyFields(BuildState& state);
    void ApplyOverrides(BuildState& state);
    GameObject* ResolveReference(const nlohmann::ordered_json& value, const BuildState& state, std::string& why);
    void Error(const std::string& object, const std::string& field, const std::string& reason);

    Runtime& _runtime;
    std::string _file;
    std::vector<LoadError>& _errors;
};

// True when a file name taken from data is a relative path that stays inside its folder.
bool IsInsideFolder(std::string_view relative);

// Reads a JSON file; on failure logs and records an error and returns a null document.
nlohmann::ordered_json ReadJsonFile(const std::string& path, std::vector<LoadError>* errors = nullptr);

}  // namespace Engine
