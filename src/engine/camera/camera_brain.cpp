/*
 * Turns the rig's choice of camera into the pose to draw. UpdateBrain first notes a change of live
 * camera, decides between cut and blend and tells the listeners, then works out this frame's pose
 * and writes it to its own transform. The last output is kept, because a blend interrupted midway
 * starts the next one from it. Enabling and disabling join and leave the rig.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"

namespace Engine {

float CameraBrain::blendProgress() const {
    if (!_blending || _blendDuration <= 0) return 1;
    return std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

int CameraBrain::AddActivatedListener(ActivatedListener listener) {
    _listeners.emplace_back(++_nextListener, std::move(listener));
    return _nextListener;
}

void CameraBrain::RemoveActivatedListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void CameraBrain::UpdateBrain(VirtualCamera* best, float scaledDt, float unscaledDt) {
    const float dt = _ignoreTimeScale ? unscaledDt : scaledDt;
    VirtualCamera* previous = _live.Get();
    if (best != previous) {
        _live = best;
        // A negative blend-in time means the default; 0 is a real choice and cuts.
        const float duration = best && best->blendInTime() >= 0 ? best->blendInTime() : _defaultBlend;
        if (best && _hasOutput && previous && _blendStyle != CameraBlendStyle::Cut && duration > 0) {
            // From where the view is now: the outgoing camera, or the blend it was in.
            _blendFrom = _output;
            // With a blend under way the start is the frozen view; otherwise the outgoing camera
            // is followed, still moving.
            _blendFromCamera = _blending ? nullptr : previous;
            _blending = true;
            _blendElapsed = 0;
            _blendDuration = duration;
        } else {
            _blending = false;
        }
        // Called from a copy, so a listener may add or remove listeners without upsetting the
        // walk.
        auto listeners = _listeners;
        _onCameraActivated.Invoke();
        for (auto& l : listeners) l.second(best, previous);
    }
    VirtualCamera* live = _live.Get();
    if (!live) return;  // nothing to show: the view stays where it was
    const CameraPose& target = live->state();
    if (_blending) {
        _blendElapsed += dt;
        // 0.5 s into a 2 s blend gives t = 0.25, which is the weight itself when Linear.
        const float t = blendProgress();
        const float w = _blendStyle == CameraBlendStyle::EaseInOut ? EaseValue(Ease::InOutSine, t) : t;
        const CameraPose from = _blendFromCamera ? _blendFromCamera->state() : _blendFrom;
        _output = CameraPose::Mix(from, target, w);
        if (t >= 1) {
            _blending = false;
            _output = target;
        }
    } else {
        _output = target;
    }
    _hasOutput = true;
    transform().SetPositionAndRotation(_output.position, _output.rotation);
}

void CameraBrain::Fields(FieldVisitor& v) {
    v("defaultBlend", _defaultBlend);
    v("blendStyle", _blendStyle);
    v("ignoreTimeScale", _ignoreTimeScale);
    v("OnCameraActivated", _onCameraActivated);
}

void CameraBrain::OnEnable() { CameraRig::Current().Add(*this); }
void CameraBrain::OnDisable() { CameraRig::Current().Remove(*this); }

}  // namespace Engine
