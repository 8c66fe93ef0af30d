/*
 * Turns a scene name into a running scene. Both kinds of load check the name against the build
 * list and fill a Request; a synchronous load asked for outside a frame is read and activated on
 * the spot, while the rest wait in _requests, which OnFrameEnd works through from the front.
 * Activate then unloads the old scenes, builds the new one through SceneLoader, wakes its roots
 * and completes the operation. The _activating flag is set for that stretch, so a load asked for
 * by an Awake joins the queue instead of starting inside it.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace Engine {

using json = nlohmann::ordered_json;

// One load on its way in. The operation is shared with the caller of LoadSceneAsync, so it can
// outlive the request, which is erased after activation.
struct SceneManager::Request {
    std::string name;
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> operation;
    bool async = false;
    int stage = 0;  // 0: queued, 1: file read, 2: checked and waiting for activation
    std::string text;
    json doc;
    std::vector<LoadError> errors;
};

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime) { ReloadBuildList(); }

// Defined here because Request is incomplete in the header, and destroying the vector of
// unique_ptr needs the full type.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return Runtime::Current().scenes(); }

void SceneManager::ReloadBuildList() {
    // The list is emptied first, so a failed reload leaves no scenes and each later name lookup
    // gives -1.
    _buildScenes.clear();
    const std::string path = _runtime.AssetPath("scenes/index.json").string();
    std::vector<LoadError> errors;
    const json doc = ReadJsonFile(path, &errors);
    if (doc.is_null()) {
        // No build list is a bare runtime, as tests make; one that cannot be read is an error.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            for (const auto& e : errors) Log::Error("{}; no scenes can be loaded", e.ToString());
        }
        return;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::Error("{}: expected {{ \"scenes\": [names] }}", path);
        return;
    }
    // A rejected entry is left out, which moves the later ones down: ["a", 5, "b"] gives b build
    // index 1, not 2.
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string()) Log::Error("{}: scene names must be strings, got {}", path, s.dump());
        else if (!IsInsideFolder(s.get<std::string>() + ".json")) {
            Log::Error("{}: scene name '{}' must name a file inside scenes/", path, s.get<std::string>());
        } else {
            _buildScenes.push_back(s.get<std::string>());
        }
    }
}

bool SceneManager::SceneExists(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find(_buildScenes.begin(), _buildScenes.end(), name);
    return it == _buildScenes.end() ? -1 : static_cast<int>(it - _buildScenes.begin());
}

std::string SceneManager::ScenePathOf(std::string_view name) const {
    return _runtime.AssetPath("scenes/" + std::string(name) + ".json").string();
}

Scene* SceneManager::GetActiveScene() const { return _runtime.activeScene(); }

bool SceneManager::isLoading() const { return !_requests.empty(); }

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index {} couldn't be loaded: it is not in the build's scene list", buildIndex);
        return false;
    }
    return LoadScene(_buildScenes[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build's scene list", name);
        return false;
    }
    auto request = std::make_unique<Request>();
    request->name = std::string(name);
    request->buildIndex = index;
    // LoadScene hands this operation to nobody, but Activate writes to it without a null test.
    request->operation = std::make_shared<AsyncOperation>();
    if (_runtime.insideFrame() || _activating) {
        // Replaced at the end of this frame; an Awake of a scene still coming in waits for it to finish.
        _requests.push_back(std::move(request));
        return true;
    }
    ReadAndCheck(*request);
    Activate(*request);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build's scene list", name);
        return nullptr;
    }
    auto request = std::make_unique<Request>();
    request->name = std::string(name);
    request->buildIndex = index;
    request->async = true;
    request->operation = std::make_shared<AsyncOperation>();
    auto op = request->operation;
    _requests.push_back(std::move(request));
    return op;
}

// A failed read leaves doc null and its reasons in r.errors; Activate tests doc itself.
bool SceneManager::ReadAndCheck(Request& r) {
    r.doc = ReadJsonFile(ScenePathOf(r.name), &r.errors);
    return !r.doc.is_null();
}

// Synchronous requests at the front are finished one after another in a single call, while an
// async one takes at least two: the first reads the file and sets 0.45, the second sets 0.9 and,
// if allowed, activates.
void SceneManager::OnFrameEnd() {
    // One request at a time, in the order asked; a synchronous load overtakes nothing.
    while (!_requests.empty()) {
        // Requests are held by pointer, so r stays valid when an Awake pushes another load and the
        // vector grows.
        Request& r = *_requests.front();
        if (!r.async) {
            ReadAndCheck(r);
            Activate(r);
            _requests.erase(_requests.begin());
            continue;
        }
        if (r.stage == 0) {
            ReadAndCheck(r);  // the file is read and parsed while the splash screen shows progress
            r.stage = 1;
            r.operation->_progress = 0.45f;
            return;
        }
        if (r.stage == 1) {
            r.stage = 2;
            r.operation->_progress = 0.9f;
        }
        // The request keeps its place at the front, so those behind it wait too.
        if (!r.operation->allowSceneActivation()) return;
        Activate(r);
        _requests.erase(_requests.begin());
        return;  // one activation per frame
    }
}

void SceneManager::Activate(Request& r) {
    _activating = true;
    // Out with every loaded scene (DontDestroyOnLoad objects stay), in with the new one.
    std::vector<Scene*> old;
    for (GameObject* root : _runtime.AllRoots()) {
        Scene* s = root->scene();
        if (s && s != _runtime.dontDestroyScene() && std::find(old.begin(), old.end(), s) == old.end()) old.push_back(s);
    }
    // An active scene without root objects is not found through AllRoots, so it is added here.
    if (Scene* active = _runtime.activeScene(); active && std::find(old.begin(), old.end(), active) == old.end()) {
        old.push_back(active);
    }
    for (Scene* s : old) _runtime.UnloadScene(*s);

    Scene& scene = _runtime.CreateScene(r.name, r.buildIndex);
    // Set before building and waking, so an Awake that calls GetActiveScene gets the new scene.
    _runtime.SetActiveScene(&scene);
    std::vector<GameObject*> roots;
    // With a null doc the new scene stays empty, and the errors from reading are still logged
    // below.
    if (!r.doc.is_null()) {
        if (r.doc.is_object() && r.doc.contains("settings")) {
            if (r.doc["settings"].is_object()) *scene._settings = r.doc["settings"];
            else r.errors.push_back({ScenePathOf(r.name), "", "settings", "expected an object"});
        }
        SceneLoader loader(_runtime, ScenePathOf(r.name), r.errors);
        roots = loader.Build(r.doc, &scene, nullptr);
    }
    for (const auto& e : r.errors) Log::Error("{}", e.ToString());
    _lastErrors = r.errors;
    for (GameObject* root : roots) _runtime.MarkConstructed(*root);
    // An Awake may destroy another root outright: hold them weakly while waking.
    const std::vector<Ref<GameObject>> waking(roots.begin(), roots.end());
    for (const auto& root : waking) {
        if (root && root->activeInHierarchy()) _runtime.WakeHierarchy(*root);
    }
    _runtime.NotifySceneLoaded(scene);
    // Cleared only after the scene-loaded notice, so loads asked for during it are queued as well;
    // completed runs after this.
    _activating = false;
    r.operation->_progress = 1.0f;
    r.operation->_done = true;
    if (r.operation->completed) r.operation->completed(*r.operation);
}

}  // namespace Engine
