#pragma once
// The engine's world: every object and scene, the clocks, the frame loop, frame tasks, delayed
// calls and the systems. One runtime is current at a time (an app has one; each test makes its own).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Scene;
class SceneManager;
class Transform;
struct CoroutineRecord;
struct InvokeRecord;
struct SceneLoadRequest;

// What the runtime holds right now, for a long run's hourly look (a leak shows as a climb).
struct RuntimeCounts {
    size_t objects = 0;          // every object it owns: scenes, prefab templates, pooled copies
    size_t activeObjects = 0;    // of those, active in the hierarchy
    size_t components = 0;
    size_t coroutines = 0;       // frame tasks not yet finished
    size_t invokes = 0;          // delayed and repeating calls not yet cancelled
    size_t delayedDestroys = 0;  // objects to be destroyed later
    size_t prefabs = 0;          // prefab templates built so far
    size_t hookEntries = 0;      // behaviours on the per-frame call lists (all hooks together)
};

struct RuntimeOptions {
    std::filesystem::path assetsDir;  // empty: FORECOURT_ASSETS, else the source tree's assets/
    std::uint64_t seed = 1;
    bool headless = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // One frame: clocks, Start, fixed steps, Update, frame tasks, delayed calls, LateUpdate,
    // end-of-frame tasks, destruction, scene activation. unscaledDelta is the real frame time.
    void Step(float unscaledDelta);
    // Sends OnApplicationPause / OnApplicationQuit to every live behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // The game asks to close (a quit button); the app's frame loop ends after this frame.
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    ComponentRegistry& registry() { return _registry; }
    TimeState& time() { return _time; }
    RandomSource& random() { return _random; }
    SceneManager& scenes() { return *_sceneManager; }
    const RuntimeOptions& options() const { return _options; }
    bool headless() const { return _options.headless; }
    bool insideFrame() const { return _insideFrame; }
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps <= 0 ? -1 : fps; }
    std::filesystem::path AssetPath(std::string_view relative) const;

    // Systems.
    template <class T>
    T& GetOrAddSystem() {
        auto it = _systemsByType.find(typeid(T));
        if (it != _systemsByType.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>();
        T& ref = *system;
        AddSystem(typeid(T), std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = _systemsByType.find(typeid(T));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects.
    GameObject* CreateObject(std::string name, Scene* scene, Transform* parent, bool constructed = true);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    // Deep copy of an object tree (fields copied, references inside the tree remapped to the copy).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    // The template object of a prefab file (built once, never awake); nullptr with an error logged when it
    // fails, the reason also in *why when given.
    GameObject* LoadPrefab(std::string_view path, std::string* why = nullptr);
    GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
    // For the scene loader: a copy that is not awake yet; MarkConstructed and WakeHierarchy finish it.
    GameObject* InstantiateUnawake(const GameObject& original, Scene* scene, Transform* parent);
    void MarkConstructed(GameObject& root);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Roots of the loaded (visible) scenes, DontDestroyOnLoad objects included.
    std::vector<GameObject*> AllRoots() const;
    size_t ObjectCount() const { return _objects.size(); }
    RuntimeCounts Counts() const;
    // Every object the runtime owns (prefab templates and inactive ones too), in creation order.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& obj : _objects) f(std::as_const(*obj));
    }

    // Scenes (the scene manager's back end).
    Scene* activeScene() const { return _activeScene; }
    Scene* dontDestroyScene() const { return _dontDestroyScene.get(); }
    Scene& CreateScene(std::string name, int buildIndex);
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    void NotifySceneLoaded(Scene& scene);
    void UnloadScene(Scene& scene);

    // Lifecycle plumbing for GameObject, Behaviour and the scene loader.
    void WakeHierarchy(GameObject& root);       // Awake/OnEnable for the active part of a tree
    void SleepHierarchy(GameObject& root);      // OnDisable for what was enabled
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void MarkHookUnused(Behaviour& b, FrameHook hook);
    Coroutine StartCoroutine(Behaviour& owner, Task task);
    void StopCoroutine(const Coroutine& c);
    void StopCoroutines(Behaviour& owner);
    void ResumeRecord(CoroutineRecord& record);
    void AddInvoke(Behaviour& owner, std::string method, float delay, float repeat);
    void CancelInvokes(Behaviour& owner, std::string_view method);  // "" cancels all
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;
    void OnRootAdded(GameObject& obj);
    void OnRootRemoved(GameObject& obj);

private:
    struct DelayedDestroy {
        Ref<GameObject> target;
        double at;
    };

    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    void RunPendingStarts();
    void RunFixedSteps();
    template <class F>
    void RunHookList(std::vector<Behaviour*>& list, F&& call);
    void RunCoroutines(WaitKind phase);
    void RunInvokes();
    void FlushDestroyed();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void DestroyRoots(Scene& scene);
    void ReleaseObject(GameObject& obj);
    void AddToHookLists(Behaviour& b);
    void RemoveFromHookLists(Behaviour& b);
    void CompactHookLists();
    std::vector<System*> SortedSystems() const;

    template <class T>
    static void Collect(GameObject& obj, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    RuntimeOptions _options;
    ComponentRegistry _registry;
    TimeState _time;
    RandomSource _random;
    std::unique_ptr<SceneManager> _sceneManager;
    Runtime* _previous = nullptr;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::unordered_map<const GameObject*, size_t> _objectIndex;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _dontDestroyScene;
    std::unique_ptr<Scene> _prefabScene;
    std::unordered_map<std::string, GameObject*> _prefabs;
    std::vector<std::string> _prefabsLoading;  // files being built now: a prefab that includes itself stops here
    Scene* _activeScene = nullptr;

    // Hook lists hold each live, started behaviour whose hook is in use; removals leave nullptr
    // until the list is compacted between phases.
    std::vector<Behaviour*> _hookLists[kFrameHookCount];  // by FrameHook
    std::vector<Behaviour*>& HookList(FrameHook hook) { return _hookLists[static_cast<int>(hook)]; }
    bool _hookListsDirty = false;
    std::vector<Ref<Behaviour>> _pendingStart;

    std::vector<std::shared_ptr<CoroutineRecord>> _coroutines;
    std::vector<std::shared_ptr<InvokeRecord>> _invokes;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;

    std::unordered_map<std::type_index, System*> _systemsByType;
    std::vector<std::unique_ptr<System>> _systems;
    int _targetFrameRate = -1;
    bool _insideFrame = false;
    bool _quitRequested = false;
};

// Free forms, as game code calls them.
void Step(float unscaledDelta);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DontDestroyOnLoad(GameObject* obj);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
template <class T>
T* FindObjectOfType(bool includeInactive = false) { return Runtime::Current().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

namespace Application {
bool isPlaying();
// Frames per second the desktop app aims for (-1: as fast as the display allows). Headless runs ignore it.
int targetFrameRate();
void SetTargetFrameRate(int fps);
}

}  // namespace Engine

#include "engine/core/runtime_inl.h"
