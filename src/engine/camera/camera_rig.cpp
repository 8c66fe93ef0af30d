/*
 * Keeps the enabled cameras and brains and runs their frame in a fixed order: the cameras update
 * their poses, then the live one is chosen, then the brains get it. Brains thus read poses of this
 * same frame. It stores plain pointers, so each component must remove itself before it goes.
 */
#include "engine/camera/camera_rig.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"

namespace Engine {

CameraRig& CameraRig::Current() { return Runtime::Current().GetOrAddSystem<CameraRig>(); }

void CameraRig::Add(VirtualCamera& camera) {
    // Adding again drops the old entry and takes a new stamp, so the camera wins ties once more.
    Remove(camera);
    _cameras.push_back({&camera, ++_stamp});
}

void CameraRig::Remove(VirtualCamera& camera) {
    std::erase_if(_cameras, [&](const Entry& e) { return e.camera == &camera; });
}

void CameraRig::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraRig::Remove(CameraBrain& brain) { std::erase(_brains, &brain); }

VirtualCamera* CameraRig::LiveCamera() const {
    const Entry* best = nullptr;
    for (const Entry& e : _cameras) {
        if (!best || e.camera->priority() > best->camera->priority() ||
            (e.camera->priority() == best->camera->priority() && e.stamp > best->stamp)) {
            best = &e;
        }
    }
    return best ? best->camera : nullptr;
}

void CameraRig::OnLateUpdate() {
    const TimeState& t = Runtime::Current().time();
    // An update may enable or disable cameras: the lists are walked from copies (kept, so a frame
    // makes no new list).
    _camerasWalked.assign(_cameras.begin(), _cameras.end());
    for (const Entry& e : _camerasWalked) {
        // An earlier update may have removed this camera; only its address is compared, and it is
        // skipped.
        if (std::any_of(_cameras.begin(), _cameras.end(), [&](const Entry& x) { return x.camera == e.camera; })) {
            e.camera->UpdateState(t.deltaTime);
        }
    }
    VirtualCamera* live = LiveCamera();
    _brainsWalked.assign(_brains.begin(), _brains.end());
    for (CameraBrain* b : _brainsWalked) {
        if (std::find(_brains.begin(), _brains.end(), b) != _brains.end()) b->UpdateBrain(live, t.deltaTime, t.unscaledDeltaTime);
    }
}

}  // namespace Engine
