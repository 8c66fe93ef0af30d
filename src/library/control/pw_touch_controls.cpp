/*
 * Shows or hides a canvas group by switching its object and its alpha together. Start hides the
 * group, then applies automatic detection and last the forced mode, so the forced mode wins.
 */
#include "library/control/pw_touch_controls.h"

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/ui/canvas_group.h"

namespace PebblewickGames::Library::Control {

void PWTouchControls::Fields(Engine::FieldVisitor& v) {
    v("AutoMobileDetection", AutoMobileDetection);
    v("ForcedMode", ForcedMode);
}

void PWTouchControls::Methods(Engine::MethodVisitor& m) {
    m("SetMobileControlsActive", [this](bool s) { SetMobileControlsActive(s); });
}

void PWTouchControls::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // The alpha must be read before the first call below, which sets it to 0.
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) _initialMobileControlsAlpha = g->alpha;
    SetMobileControlsActive(false);
    _isMobile = false;
    if (AutoMobileDetection) {
        SetMobileControlsActive(true);
        _isMobile = true;
    }
    if (ForcedMode == InputForcedMode::Mobile) {
        SetMobileControlsActive(true);
        _isMobile = true;
    } else if (ForcedMode == InputForcedMode::Desktop) {
        SetMobileControlsActive(false);
        _isMobile = false;
    }
}

// Leaves _isMobile alone, so a call from outside Start changes what is visible but not what
// IsMobile reports.
void PWTouchControls::SetMobileControlsActive(bool state) {
    Engine::CanvasGroup* g = _canvasGroup.Get();
    if (!g) return;
    g->gameObject().SetActive(state);
    g->alpha = state ? _initialMobileControlsAlpha : 0.0f;
}

}  // namespace PebblewickGames::Library::Control
