#pragma once
// On the rendering camera: shows the live virtual camera and blends between cameras when the live
// one changes. Its output pose (also written to its own transform) is what the renderer draws with.
#include <functional>
#include <vector>

#include "engine/camera/camera_pose.h"
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"

namespace Engine {

class VirtualCamera;

enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

class CameraBrain : public Behaviour {
public:
    using ActivatedListener = std::function<void(VirtualCamera* incoming, VirtualCamera* outgoing)>;

    const CameraPose& outputPose() const { return _output; }
    float fieldOfView() const { return _output.fieldOfView; }
    VirtualCamera* activeVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    float blendProgress() const;  // 0..1 while blending, 1 otherwise

    float defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds; }
    CameraBlendStyle blendStyle() const { return _blendStyle; }
    void SetBlendStyle(CameraBlendStyle style) { _blendStyle = style; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    // Raised when the live camera changes (scene wiring); the listener form gets both cameras.
    CallbackList<>& OnCameraActivated() { return _onCameraActivated; }
    int AddActivatedListener(ActivatedListener listener);
    void RemoveActivatedListener(int id);

    // The rig calls this once per frame after the virtual cameras updated.
    void UpdateBrain(VirtualCamera* best, float scaledDt, float unscaledDt);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _defaultBlend = 2;
    CameraBlendStyle _blendStyle = CameraBlendStyle::EaseInOut;
    bool _ignoreTimeScale = false;
    CallbackList<> _onCameraActivated;
    std::vector<std::pair<int, ActivatedListener>> _listeners;
    int _nextListener = 0;

    Ref<VirtualCamera> _live;
    bool _hasOutput = false;
    CameraPose _output;
    bool _blending = false;
    Ref<VirtualCamera> _blendFromCamera;  // blend from its live pose while it exists
    CameraPose _blendFrom;                // else from this snapshot
    float _blendElapsed = 0;
    float _blendDuration = 0;
};

}  // namespace Engine
