#pragma once
// The virtual-camera rig of a runtime: knows the enabled virtual cameras and brains, and after the
// late update moves the cameras and lets each brain pick and blend.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"

namespace Engine {

class CameraBrain;
class VirtualCamera;

class CameraRig final : public System {
public:
    static CameraRig& Current();

    int Order() const override { return 200; }  // after tweens moved the targets
    void OnLateUpdate() override;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    // Highest priority among the enabled cameras; ties go to the one enabled last.
    VirtualCamera* LiveCamera() const;
    const std::vector<CameraBrain*>& brains() const { return _brains; }

private:
    struct Entry {
        VirtualCamera* camera;
        unsigned long long stamp;
    };
    std::vector<Entry> _cameras;
    std::vector<CameraBrain*> _brains;
    std::vector<Entry> _camerasWalked;
    std::vector<CameraBrain*> _brainsWalked;
    unsigned long long _stamp = 0;
};

}  // namespace Engine
