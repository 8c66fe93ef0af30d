#pragma once
// A loaded scene: its name, its root objects in file order, and the settings block of its file.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Component;
class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    // The file's "settings" member (navigation, lighting and other per-scene options).
    const nlohmann::ordered_json& settings() const { return *_settings; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class SceneLoader;
    friend class SceneManager;
    friend bool IsFindable(const Component& c);
    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    bool _hidden = false;  // the prefab store: never searched, never updated
    std::vector<GameObject*> _roots;
    std::unique_ptr<nlohmann::ordered_json> _settings;
};

}  // namespace Engine
