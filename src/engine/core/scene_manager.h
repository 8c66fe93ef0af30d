#pragma once
// Loading scenes by name from the build's scene list (assets/scenes/index.json).
//
// LoadScene replaces the loaded scenes at the end of the current frame (at once outside a frame, but
// never in the middle of another scene's activation).
// LoadSceneAsync reads and checks the file over the next frames; with allowSceneActivation false
// it stops at progress 0.9 until it is set, then activates at the end of a frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;
class Scene;
struct LoadError;

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Called once the new scene is active.
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    static SceneManager& Instance();

    // The build's scene list, in order. Read from scenes/index.json at start.
    const std::vector<std::string>& buildScenes() const { return _buildScenes; }
    int sceneCountInBuildSettings() const { return static_cast<int>(_buildScenes.size()); }
    bool SceneExists(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;  // -1 when absent
    std::string ScenePathOf(std::string_view name) const;

    // False (and an error logged) when no scene of that name is in the build.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    Scene* GetActiveScene() const;
    bool isLoading() const;

    // Errors of the last scene build (tests look at them; each is also logged).
    const std::vector<LoadError>& lastErrors() const { return _lastErrors; }

    // Runtime hooks.
    void OnFrameEnd();
    void ReloadBuildList();

private:
    struct Request;
    void Activate(Request& request);
    bool ReadAndCheck(Request& request);

    Runtime& _runtime;
    std::vector<std::string> _buildScenes;
    std::vector<std::unique_ptr<Request>> _requests;
    std::vector<LoadError> _lastErrors;
    bool _activating = false;  // a scene is coming in: loads asked for meanwhile wait their turn
};

}  // namespace Engine
