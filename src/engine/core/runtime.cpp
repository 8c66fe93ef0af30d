/*
 * Drives a game world frame by frame: it holds the objects, scenes, systems, coroutines and
 * delayed calls, and decides when their hooks run. Step advances the clocks, runs due Starts,
 * fixed steps, updates, coroutines and invokes, and then carries out the destructions queued
 * meanwhile. A hook may create, disable or destroy objects, so lists are walked by index or from a
 * moved or copied list, and behaviours are held through Ref and tested again after a hook.
 * Runtimes nest: a new one becomes current and gives way to the previous one when destroyed.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "engine/core/coroutine_record.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;

// Work that makes more of its own kind is done in rounds, so that a loop (a Start that spawns an
// object whose Start spawns again, an OnDestroy that destroys what it just made) cannot hang a frame:
// what is left after the last round waits for the next frame, or, for a closing scene, goes without
// its hooks.
constexpr int kStartRounds = 16;        // Start calls queued by Start calls, within one frame
constexpr int kDestroyRounds = 16;      // destructions queued by destruction hooks, at the frame end
constexpr int kSceneCloseRounds = 16;   // objects made while their scene is closing, destroyed with hooks

// A variable that is set but empty counts as unset, and the folder fixed at build time is used.
std::filesystem::path DefaultAssetsDir() {
    if (const char* env = std::getenv("FORECOURT_ASSETS"); env && *env) return env;
    return FORECOURT_ASSET_DIR;
}
}  // namespace

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)), _random(_options.seed) {
    if (_options.assetsDir.empty()) _options.assetsDir = DefaultAssetsDir();
    _previous = g_current;
    // Made current before the scenes and the scene manager are built, so that Current() already
    // answers while they are.
    g_current = this;
    _dontDestroyScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    _dontDestroyScene->_loaded = true;
    _prefabScene = std::make_unique<Scene>("Prefabs", -1);
    _prefabScene->_hidden = true;
    // An active scene exists from the start, so objects can be created before a scene is loaded.
    _activeScene = &CreateScene("Untitled", -1);
    _sceneManager = std::make_unique<SceneManager>(*this);
}

// The order matters: objects go first, while the systems and Current() still work for their
// OnDisable and OnDestroy hooks; then the coroutine frames, the scene manager and the systems; the
// previous runtime becomes current again at the very end.
Runtime::~Runtime() {
    auto scenes = std::move(_scenes);
    for (auto& scene : scenes) {
        for (System* s : SortedSystems()) s->OnSceneUnloading(*scene);
        DestroyRoots(*scene);
    }
    _activeScene = nullptr;
    for (Scene* scene : {_dontDestroyScene.get(), _prefabScene.get()}) DestroyRoots(*scene);
    // Frames are destroyed by hand, as a coroutine handle does not free its frame. Marking the
    // record done keeps a later stop from destroying it twice.
    for (auto& r : _coroutines) {
        if (r->root) r->root.destroy();
        r->root = {};
        r->done = true;
    }
    _coroutines.clear();
    _objects.clear();
    _sceneManager.reset();
    while (!_systems.empty()) _systems.pop_back();  // last added first
    g_current = _previous;
}

Runtime& Runtime::Current() {
    if (!g_current) {
        std::fputs("Engine::Runtime::Current() called with no runtime\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

std::filesystem::path Runtime::AssetPath(std::string_view relative) const {
    return _options.assetsDir / std::filesystem::path(relative);
}

// ---- the frame ----

void Runtime::Step(float unscaledDelta) {
    _insideFrame = true;
    TimeState& t = _time;
    // The clocks must not run backwards, so a negative delta counts as a frame of zero length.
    if (unscaledDelta < 0) unscaledDelta = 0;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // Only game time is capped and scaled. With a maximum of 0.1 and a scale of 2, a frame of 0.5
    // s moves time by 0.2 and unscaledTime by 0.5.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    for (System* s : SortedSystems()) s->OnFrameBegin();
    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    RunHookList(HookList(FrameHook::Update), [](Behaviour* b) { b->Update(); });
    // This phase also serves waits for seconds and for conditions, not just those for the next
    // frame.
    RunCoroutines(WaitKind::NextFrame);
    RunInvokes();
    for (System* s : SortedSystems()) s->OnUpdate();
    RunHookList(HookList(FrameHook::LateUpdate), [](Behaviour* b) { b->LateUpdate(); });
    for (System* s : SortedSystems()) s->OnLateUpdate();
    RunCoroutines(WaitKind::EndOfFrame);

    // Destroy only queues the object here, so no hook runs and this list does not change while it
    // is walked. The real work is done by the flush below.
    for (auto& d : _delayedDestroys) {
        if (d.target && t.time >= d.at) {
            Destroy(d.target.Get());
            d.target.Reset();
        }
    }
    // Drops the entries just handled and those whose target died earlier by another path.
    std::erase_if(_delayedDestroys, [](const DelayedDestroy& d) { return !d.target; });
    FlushDestroyed();
    _sceneManager->OnFrameEnd();
    FlushDestroyed();
    for (System* s : SortedSystems()) s->OnFrameEnd();
    _insideFrame = false;
}

// With a step of 0.02, fixedTime at 0 and time at 0.05, two steps run and the remaining 0.01 waits
// for a later frame. The small tolerance keeps rounding from delaying a step that is due.
// fixedDeltaTime must be above zero, or the loop would not end.
void Runtime::RunFixedSteps() {
    TimeState& t = _time;
    // Fixed time trails game time: as many whole steps as fit, none while the clock is paused.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Objects made in the previous step get their Start here, so they can take part in this
        // one.
        RunPendingStarts();
        RunHookList(HookList(FrameHook::FixedUpdate), [](Behaviour* b) { b->FixedUpdate(); });
        for (System* s : SortedSystems()) s->OnFixedStep(t.fixedDeltaTime);
        RunCoroutines(WaitKind::FixedUpdate);
        t.inFixedStep = false;
    }
}

void Runtime::RunPendingStarts() {
    // Start may create objects whose Start is due too; bounded so a spawning loop cannot hang the frame.
    for (int round = 0; round < kStartRounds && !_pendingStart.empty(); ++round) {
        // The list is moved out first: a Start that enables another behaviour appends to the fresh
        // list, which the next round takes up.
        auto pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : pending) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared even when the behaviour is disabled and gets skipped, so that enabling it
            // again can queue it again.
            b->_startQueued = false;
            if (b->_started || !b->_enabledNow) continue;
            // Set before the call: if Start disables and enables its own behaviour,
            // EnableBehaviour must see it as started and not queue a second Start.
            b->_started = true;
            b->Start();
            // Frame hooks are joined only after Start, so no Update comes before it. Start may
            // also have destroyed or disabled the behaviour, hence both tests.
            if (ref && b->_enabledNow) AddToHookLists(*b);
        }
    }
}

// The length is taken once, so behaviours added during the walk wait for the next one, and indexes
// stay good if the vector grows. Entries removed meanwhile are null and are skipped; closing the
// gaps waits until the walk is over, because it moves entries.
template <class F>
void Runtime::RunHookList(std::vector<Behaviour*>& list, F&& call) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b) call(b);
    }
    if (_hookListsDirty) CompactHookLists();
}

// Sets the bit that keeps AddToHookLists from listing the behaviour for this hook again, and
// empties its present slot. The entry is nulled rather than erased, so this may be called from
// within the hook while the list is being walked.
void Runtime::MarkHookUnused(Behaviour& b, FrameHook hook) {
    b._unusedHooks |= Behaviour::HookBit(hook);
    int& slot = b._slot[static_cast<int>(hook)];
    if (slot >= 0) {
        HookList(hook)[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        _hookListsDirty = true;
    }
}

// A slot holds the behaviour's index in that hook's list, or a negative number when it is not
// listed. Testing it makes a repeated call harmless: no behaviour is listed twice.
void Runtime::AddToHookLists(Behaviour& b) {
    for (int k = 0; k < kFrameHookCount; ++k) {
        if ((b._unusedHooks & Behaviour::HookBit(static_cast<FrameHook>(k))) || b._slot[k] >= 0) continue;
        b._slot[k] = static_cast<int>(_hookLists[k].size());
        _hookLists[k].push_back(&b);
    }
}

// Must run before a behaviour is freed, since the lists hold plain pointers.
void Runtime::RemoveFromHookLists(Behaviour& b) {
    for (int k = 0; k < kFrameHookCount; ++k) {
        if (b._slot[k] < 0) continue;
        _hookLists[k][static_cast<size_t>(b._slot[k])] = nullptr;
        b._slot[k] = -1;
        _hookListsDirty = true;
    }
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. The slots must follow, or a later removal would null a different behaviour's entry.
void Runtime::CompactHookLists() {
    for (int k = 0; k < kFrameHookCount; ++k) {
        auto& list = _hookLists[k];
        size_t j = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->_slot[k] = static_cast<int>(j);
            list[j++] = b;
        }
        list.resize(j);
    }
    _hookListsDirty = false;
}

// ---- lifecycle ----

void Runtime::EnableBehaviour(Behaviour& b) {
    // OnEnable may destroy the behaviour or disable it again; in both cases nothing more may be
    // done with it.
    Ref<Behaviour> ref(&b);
    b._enabledNow = true;
    b.OnEnable();
    if (!ref || !b._enabledNow) return;
    if (!b._started) {
        // Disabling and enabling before the first Start must not queue the behaviour twice.
        if (!b._startQueued) {
            b._startQueued = true;
            _pendingStart.emplace_back(&b);
        }
    } else {
        AddToHookLists(b);
    }
}

// Frame hooks and coroutines end before OnDisable is called. Delayed calls go on for a behaviour
// that is merely disabled; SleepHierarchy is what cancels them when the object itself goes
// inactive.
void Runtime::DisableBehaviour(Behaviour& b) {
    b._enabledNow = false;
    RemoveFromHookLists(b);
    StopCoroutines(b);
    b.OnDisable();
}

// Calls Awake once in a behaviour's life and then enables it, finishing one behaviour before
// turning to the next. Objects still under construction are left alone.
void Runtime::WakeHierarchy(GameObject& root) {
    if (!root._constructed) return;
    std::vector<Behaviour*> behaviours;
    root.CollectBehaviours(behaviours, false);
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& ref : refs) {
        Behaviour* b = ref.Get();
        // Asked again for each behaviour, because the Awake or OnEnable of an earlier one may have
        // destroyed it or switched its object off.
        if (!b || !b->gameObject()._constructed || !b->gameObject().activeInHierarchy()) continue;
        if (!b->_awoken) {
            // Set before the call, so that waking the hierarchy again from inside Awake does not
            // call Awake twice.
            b->_awoken = true;
            b->Awake();
            if (!ref) continue;
        }
        // Awake may already have led to the behaviour being enabled; the _enabledNow test prevents
        // a second OnEnable.
        if (b->_enabled && !b->_enabledNow && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
    }
}

// Delayed calls are cancelled for disabled behaviours too, while OnDisable goes only to those that
// were enabled.
void Runtime::SleepHierarchy(GameObject& root) {
    std::vector<Behaviour*> behaviours;
    root.CollectBehaviours(behaviours, true);
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& ref : refs) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        CancelInvokes(*b, "");
        if (b->_enabledNow) DisableBehaviour(*b);
    }
}

// ---- frame tasks ----

Coroutine Runtime::StartCoroutine(Behaviour& owner, Task task) {
    if (!task.valid()) return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("Coroutine couldn't be started because '{}' is inactive or disabled", owner.name());
        return {};
    }
    auto record = std::make_shared<CoroutineRecord>();
    record->owner = &owner;
    // Release hands the coroutine frame to the record, and from here on the runtime must destroy
    // it.
    record->root = task.Release();
    record->root.promise().record = record.get();
    record->leaf = record->root;
    // RunCoroutines resumes ordinary waits only in a later frame than this one, so the coroutine
    // is not advanced twice in the frame that starts it.
    record->waitFrame = _time.frameCount;
    _coroutines.push_back(record);
    std::erase_if(owner._coroutines, [](const std::shared_ptr<CoroutineRecord>& r) { return r->done; });
    owner._coroutines.push_back(record);
    // Runs the task at once up to its first wait, so it may already be finished when the handle is
    // returned.
    ResumeRecord(*record);
    return Coroutine(record);
}

// A coroutine frame cannot be destroyed while it is executing. While running is set, StopCoroutine
// only leaves a request, which is carried out here once resume returns.
void Runtime::ResumeRecord(CoroutineRecord& r) {
    if (r.done || !r.root) return;
    r.running = true;
    r.leaf.resume();
    r.running = false;
    if (r.done || r.stopRequested) {
        if (r.root) r.root.destroy();
        r.root = {};
        r.done = true;
    }
}

// The handle does not keep the record alive, so stopping a coroutine that is gone or finished does
// nothing.
void Runtime::StopCoroutine(const Coroutine& c) {
    auto r = c.record().lock();
    if (!r || r->done) return;
    if (r->running) {
        r->stopRequested = true;
        return;
    }
    if (r->root) r->root.destroy();
    r->root = {};
    r->done = true;
}

void Runtime::StopCoroutines(Behaviour& owner) {
    // By index: a task's frame may start another as it goes.
    for (size_t i = 0; i < owner._coroutines.size(); ++i) {
        auto r = owner._coroutines[i];
        if (!r->done) StopCoroutine(Coroutine(r));
    }
    std::erase_if(owner._coroutines, [](const std::shared_ptr<CoroutineRecord>& r) { return r->done; });
}

// Coroutines started during the pass lie beyond n and wait for a later one; StartCoroutine has
// already run their first stretch.
void Runtime::RunCoroutines(WaitKind phase) {
    const size_t n = _coroutines.size();
    const long long frame = _time.frameCount;
    for (size_t i = 0; i < n; ++i) {
        auto r = _coroutines[i];  // keeps the record alive while it runs
        if (r->done) continue;
        // A coroutine does not outlive its owner, nor the owner being disabled or inactive.
        if (!r->owner || !r->owner->isActiveAndEnabled()) {
            StopCoroutine(Coroutine(r));
            continue;
        }
        const WaitRequest& w = r->wait;
        bool resume = false;
        // These two waits depend on the phase alone, without the frame test: a coroutine that asks
        // in Update for the end of the frame resumes in the same frame, and a fixed wait can
        // resume several times in a frame with several steps.
        if (phase == WaitKind::EndOfFrame || phase == WaitKind::FixedUpdate) {
            resume = w.kind == phase;
        } else if (frame > r->waitFrame) {
            // The until values are points on the game or the real clock, not durations. A wait for
            // a condition that has none resumes at once.
            switch (w.kind) {
                case WaitKind::NextFrame: resume = true; break;
                case WaitKind::GameSeconds: resume = _time.time >= w.until; break;
                case WaitKind::RealSeconds: resume = _time.unscaledTime >= w.until; break;
                case WaitKind::Until: resume = !w.condition || w.condition(); break;
                case WaitKind::While: resume = !w.condition || !w.condition(); break;
                default: break;
            }
        }
        if (resume) ResumeRecord(*r);
    }
    std::erase_if(_coroutines, [](const std::shared_ptr<CoroutineRecord>& r) { return r->done; });
}

// ---- delayed calls ----

namespace {
bool IsCancelled(const std::shared_ptr<InvokeRecord>& inv) { return inv->cancelled; }
}  // namespace

// The record is shared by two lists: the runtime's, which gives the running order, and the
// owner's, which makes cancelling quick. A negative repeat means a single call; a negative delay
// counts as zero.
void Runtime::AddInvoke(Behaviour& owner, std::string method, float delay, float repeat) {
    if (repeat == 0) repeat = 1e-4f;  // a zero rate would call it forever within one frame
    auto record = std::make_shared<InvokeRecord>(
        InvokeRecord{Ref<Behaviour>(&owner), std::move(method), _time.time + std::max(0.0f, delay), repeat});
    _invokes.push_back(record);
    std::erase_if(owner._invokes, IsCancelled);
    owner._invokes.push_back(std::move(record));
}

// An empty name cancels all of the owner's calls. The runtime's list still holds the records, so
// the flag is what stops them until RunInvokes drops them.
void Runtime::CancelInvokes(Behaviour& owner, std::string_view method) {
    for (auto& inv : owner._invokes) {
        if (method.empty() || inv->method == method) inv->cancelled = true;
    }
    std::erase_if(owner._invokes, IsCancelled);
}

bool Runtime::IsInvoking(const Behaviour& owner, std::string_view method) const {
    for (const auto& inv : owner._invokes) {
        if (!inv->cancelled && (method.empty() || inv->method == method)) return true;
    }
    return false;
}

void Runtime::RunInvokes() {
    // Calls added by a call wait for the next pass, even when their delay is zero.
    const size_t n = _invokes.size();
    for (size_t i = 0; i < n; ++i) {
        // Held by value: the call may add invocations and move the vector.
        const std::shared_ptr<InvokeRecord> inv = _invokes[i];
        if (inv->cancelled) continue;
        Behaviour* owner = inv->owner.Get();
        if (!owner) {
            inv->cancelled = true;
            continue;
        }
        if (_time.time < inv->at) continue;
        // Rescheduled before the call, so a method that cancels itself stays cancelled. The step
        // is added to the due time, not to now: due at 1.0 with a repeat of 0.5 and run at 1.1,
        // the next call is due at 1.5.
        if (inv->repeat >= 0) inv->at += inv->repeat;
        else inv->cancelled = true;
        MethodFinder finder(inv->method);
        owner->Methods(finder);
        if (!finder.found) {
            Log::Error("Trying to Invoke method: {}.{} couldn't be called.", owner->typeName(), inv->method);
            // An unknown name is reported once; a repeating call would otherwise log the error
            // again and again.
            inv->cancelled = true;
            continue;
        }
        finder.call(CallArg());
    }
    std::erase_if(_invokes, IsCancelled);
}

// ---- objects ----

GameObject* Runtime::CreateObject(std::string name, Scene* scene, Transform* parent, bool constructed) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* obj = owned.get();
    obj->_constructed = constructed;
    // The position in the store is kept so that ReleaseObject can find the object without a
    // search.
    _objectIndex[obj] = _objects.size();
    _objects.push_back(std::move(owned));
    // Only a root records its scene. With a parent given, the scene argument is not used.
    if (parent) {
        obj->_transform._parent = parent;
        parent->_children.push_back(&obj->_transform);
        GameObject::NoteTreeChange();
        obj->_transform.MarkDirty();
    } else {
        obj->_scene = scene ? scene : (_activeScene ? _activeScene : &CreateScene("Untitled", -1));
        obj->_scene->_roots.push_back(obj);
    }
    return obj;
}

void Runtime::OnRootAdded(GameObject& obj) {
    if (obj._scene) obj._scene->_roots.push_back(&obj);
}

// Clears the object's scene as well, so a move to another scene must set the new one before
// calling OnRootAdded.
void Runtime::OnRootRemoved(GameObject& obj) {
    if (!obj._scene) return;
    auto& roots = obj._scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &obj), roots.end());
    obj._scene = nullptr;
}

// The object lives on until the next flush; only the pending mark is set now, which makes further
// calls do nothing. A delayed request leaves the mark unset, so the object can still be destroyed
// sooner.
void Runtime::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->_destroyPending) return;
    if (delay > 0) {
        _delayedDestroys.push_back({Ref<GameObject>(obj), _time.time + delay});
        return;
    }
    obj->_destroyPending = true;
    GameObject::NoteTreeChange();
    _destroyQueue.emplace_back(obj);
}

void Runtime::Destroy(Component* c) {
    if (!c || c->_destroyPending) return;
    c->_destroyPending = true;
    _componentDestroyQueue.emplace_back(c);
}

// Does not wait for the end of the frame: the hooks run inside this call, and the pointer must not
// be used afterwards.
void Runtime::DestroyImmediate(GameObject* obj) {
    if (obj) DestroyNow(*obj);
}

void Runtime::DestroyImmediate(Component* c) {
    if (c) DestroyComponentNow(*c);
}

// Each round takes both queues away before running hooks, so what the hooks queue goes to the next
// round. An entry whose target already went, such as a child queued along with its parent, tests
// false and is skipped.
void Runtime::FlushDestroyed() {
    for (int round = 0; round < kDestroyRounds && (!_destroyQueue.empty() || !_componentDestroyQueue.empty()); ++round) {
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& c : components) {
            if (c) DestroyComponentNow(*c);
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& o : objects) {
            if (o) DestroyNow(*o);
        }
    }
}

void Runtime::DestroyNow(GameObject& obj) {
    Ref<GameObject> ref(&obj);
    obj._destroyPending = true;
    GameObject::NoteTreeChange();
    // The whole tree gets its OnDisable before the first OnDestroy is called.
    if (obj._constructed && obj.activeInHierarchy()) SleepHierarchy(obj);
    if (!ref) return;
    // Collected only now, because the OnDisable hooks may have added or removed behaviours.
    std::vector<Behaviour*> behaviours;
    obj.CollectBehaviours(behaviours, true);
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& r : refs) {
        Behaviour* b = r.Get();
        if (!b) continue;
        // Stopped again, since hooks that ran in the meantime may have started new coroutines or
        // delayed calls.
        StopCoroutines(*b);
        CancelInvokes(*b, "");
        // A behaviour that never had its Awake gets no OnDestroy either.
        if (b->_awoken) b->OnDestroy();
    }
    if (!ref) return;
    // Taken out of the parent's or the scene's list first, as those hold plain pointers that would
    // otherwise outlive the object.
    if (obj._transform._parent) obj._transform.DetachFromParent();
    else OnRootRemoved(obj);
    ReleaseObject(obj);
}

// Gives the component the same farewell as DestroyNow, but its object stays. Each hook may already
// have destroyed the component, so the Ref is tested before going on.
void Runtime::DestroyComponentNow(Component& c) {
    Ref<Component> ref(&c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->_enabledNow) DisableBehaviour(*b);
        if (!ref) return;
        StopCoroutines(*b);
        CancelInvokes(*b, "");
        if (b->_awoken) b->OnDestroy();
        if (!ref) return;
        RemoveFromHookLists(*b);
    }
    // Fetched before the erase, since c may not be touched after it.
    GameObject& owner = *c._gameObject;
    auto& list = owner._components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            list.erase(it);  // deletes c
            owner.MarkComponentsChanged();
            break;
        }
    }
}

void Runtime::DestroyRoots(Scene& scene) {
    // Objects made while the scene goes (an OnDisable or OnDestroy that spawns) land in it too, and
    // go with it: none may outlive the scene that holds them.
    for (int round = 0; !scene._roots.empty(); ++round) {
        std::vector<Ref<GameObject>> roots(scene._roots.begin(), scene._roots.end());
        if (round == 1) {
            Log::Warning("Scene '{}': objects were made while it was closing (OnDisable or OnDestroy spawning?); "
                         "they are destroyed with it", scene.name());
        }
        for (auto& root : roots) {
            // An earlier root's hooks may already have destroyed this one.
            if (!root) continue;
            if (round < kSceneCloseRounds) {
                DestroyNow(*root);
            } else {  // a spawning loop: let the rest go without their hooks
                OnRootRemoved(*root);
                ReleaseObject(*root);
            }
        }
    }
}

void Runtime::ReleaseObject(GameObject& obj) {
    // Children first; they are owned by the store too.
    auto children = obj._transform._children;
    for (Transform* child : children) ReleaseObject(child->gameObject());
    obj._transform._children.clear();
    for (auto& c : obj._components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) RemoveFromHookLists(*b);
    }
    // Looked up only after the children are released: each release may move another object, this
    // one included, to a new place in the store.
    auto it = _objectIndex.find(&obj);
    if (it == _objectIndex.end()) return;
    const size_t index = it->second;
    _objectIndex.erase(it);
    // Fills the gap with the last object instead of shifting the rest: releasing B from [A, B, C,
    // D] moves D to index 1 and corrects D's entry.
    if (index != _objects.size() - 1) {
        std::swap(_objects[index], _objects.back());
        _objectIndex[_objects[index].get()] = index;
    }
    _objects.pop_back();  // deletes obj
}

// The whole tree moves, even when obj is a child, because only roots belong to a scene.
void Runtime::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = &obj->transform().root().gameObject();
    if (root->_scene == _dontDestroyScene.get()) return;
    OnRootRemoved(*root);
    root->_scene = _dontDestroyScene.get();
    OnRootAdded(*root);
}

RuntimeCounts Runtime::Counts() const {
    RuntimeCounts counts;
    counts.objects = _objects.size();
    for (const auto& obj : _objects) {
        if (obj->activeInHierarchy()) ++counts.activeObjects;
        counts.components += obj->components().size();
    }
    counts.coroutines = static_cast<size_t>(std::count_if(
        _coroutines.begin(), _coroutines.end(), [](const std::shared_ptr<CoroutineRecord>& r) { return !r->done; }));
    counts.invokes = static_cast<size_t>(std::count_if(
        _invokes.begin(), _invokes.end(), [](const std::shared_ptr<InvokeRecord>& r) { return !r->cancelled; }));
    counts.delayedDestroys = _delayedDestroys.size();
    counts.prefabs = _prefabs.size();
    // Nulled entries still waiting for compaction are not counted.
    for (const auto& list : _hookLists)
        counts.hookEntries += list.size() - static_cast<size_t>(std::count(list.begin(), list.end(), nullptr));
    return counts;
}

// Returns a copy, so hooks may create or destroy roots while the caller walks its list. Prefabs do
// not appear, as their scene is kept outside _scenes.
std::vector<GameObject*> Runtime::AllRoots() const {
    std::vector<GameObject*> roots;
    for (const auto& scene : _scenes) {
        if (scene->_loaded && !scene->_hidden) roots.insert(roots.end(), scene->_roots.begin(), scene->_roots.end());
    }
    roots.insert(roots.end(), _dontDestroyScene->_roots.begin(), _dontDestroyScene->_roots.end());
    return roots;
}

// Scenes are held by pointer, so the returned reference stays good when the vector grows.
Scene& Runtime::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    _scenes.back()->_loaded = true;
    return *_scenes.back();
}

void Runtime::NotifySceneLoaded(Scene& scene) {
    for (System* s : SortedSystems()) s->OnSceneLoaded(scene);
}

// Systems hear of it while the objects still exist. The reference is dead on return, and if this
// was the active scene there is none until another is set.
void Runtime::UnloadScene(Scene& scene) {
    for (System* s : SortedSystems()) s->OnSceneUnloading(scene);
    DestroyRoots(scene);
    if (_activeScene == &scene) _activeScene = nullptr;
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

// Goes to active, enabled behaviours only, whereas SendApplicationQuit also reaches disabled ones
// that have had their Awake.
void Runtime::SendApplicationPause(bool paused) {
    std::vector<Behaviour*> behaviours;
    for (GameObject* root : AllRoots()) root->CollectBehaviours(behaviours, false);
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& r : refs) {
        if (r && r->isActiveAndEnabled()) r->OnApplicationPause(paused);
    }
}

void Runtime::SendApplicationQuit() {
    std::vector<Behaviour*> behaviours;
    for (GameObject* root : AllRoots()) root->CollectBehaviours(behaviours, true);
    std::vector<Ref<Behaviour>> refs(behaviours.begin(), behaviours.end());
    for (auto& r : refs) {
        if (r && r->_awoken) r->OnApplicationQuit();
    }
}

// ---- systems ----

void Runtime::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    _systemsByType[type] = system.get();
    _systems.push_back(std::move(system));
    // Systems with equal Order keep the order in which they were added. The destructor pops from
    // the back, so the highest Order is freed first.
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// A copy, so a system added from within a hook does not disturb the loop that is calling the
// hooks.
std::vector<System*> Runtime::SortedSystems() const {
    std::vector<System*> out;
    out.reserve(_systems.size());
    for (const auto& s : _systems) out.push_back(s.get());
    return out;
}

// ---- free forms ----

void Step(float unscaledDelta) { Runtime::Current().Step(unscaledDelta); }
// The free forms act on the current runtime and abort the program when there is none.
void Destroy(GameObject* obj, float delay) { Runtime::Current().Destroy(obj, delay); }
void Destroy(Component* c) { Runtime::Current().Destroy(c); }
void DestroyImmediate(GameObject* obj) { Runtime::Current().DestroyImmediate(obj); }
void DontDestroyOnLoad(GameObject* obj) { Runtime::Current().DontDestroyOnLoad(obj); }
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Runtime::Current().Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(std::string_view prefabPath, Transform* parent) {
    return Runtime::Current().Instantiate(prefabPath, parent);
}

namespace Application {
// Unlike its neighbours, this may be asked without a runtime.
bool isPlaying() { return Runtime::HasCurrent(); }
int targetFrameRate() { return Runtime::Current().targetFrameRate(); }
void SetTargetFrameRate(int fps) { Runtime::Current().SetTargetFrameRate(fps); }
}  // namespace Application

}  // namespace Engine
