#pragma once
// An engine service that runs at fixed points of the frame (physics, navigation, tweens, camera
// rig, UI, input). The runtime owns systems; each module creates its own on first use:
//
//   auto& world = Runtime::Current().GetOrAddSystem<PhysicsWorld>();
namespace Engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void OnFrameBegin() {}          // after the clocks advance, before any script
    virtual void OnFixedStep(float /*dt*/) {}  // after the scripts' FixedUpdate of each step
    virtual void OnUpdate() {}              // after the scripts' Update and the frame tasks
    virtual void OnLateUpdate() {}          // after the scripts' LateUpdate
    virtual void OnFrameEnd() {}            // after destruction of this frame's destroyed objects
    virtual void OnSceneLoaded(Scene&) {}   // after a scene's objects are built and awake
    virtual void OnSceneUnloading(Scene&) {}  // before a scene's objects are destroyed
};

}  // namespace Engine
