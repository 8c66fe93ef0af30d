/*
 * Sizes and places root canvases and keeps each one registered with the UI system while it is
 * enabled. LayoutRoot turns the screen size into a scale, moves the Transform so the rectangle
 * covers the screen, then gives the RectTransform its size in canvas units; children are laid out
 * inside that rectangle. World canvases skip this placement and keep their own size. Lookups and
 * parent walks are cached against stamps and counters.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

#include "engine/core/field_visitor.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace Engine {

float CanvasScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A zero or negative size would break the division or the logarithm. The fallback of 1 also
    // gives LayoutRoot a scale it can divide by.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving evenly. A 2160 x 1920 screen against 1080 x
    // 1920 gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Fields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("planeDistance", planeDistance);
    v("worldCamera", worldCamera);
}

namespace {
// Changes whenever a canvas is made or goes, anywhere: a cached isRootCanvas is then asked again.
unsigned long long g_canvasesVersion = 1;
}  // namespace

Canvas::Canvas() { ++g_canvasesVersion; }
Canvas::~Canvas() { ++g_canvasesVersion; }

bool Canvas::isRootCanvas() const {
    const unsigned long long lineage = transform().lineage();
    // Both keys must match. The global counter starts at 1 and the cached copy at 0, so the first
    // call walks the parents.
    if (_rootLineage == lineage && _rootCanvases == g_canvasesVersion) return _isRoot;
    _isRoot = true;
    for (Transform* t = transform().parent(); t && _isRoot; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) _isRoot = false;
    }
    _rootLineage = lineage;
    _rootCanvases = g_canvasesVersion;
    return _isRoot;
}

Canvas* Canvas::Of(const GameObject& obj) { return obj.GetComponentInParent<Canvas>(); }

Camera* Canvas::cameraOrMain() const {
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

glm::vec3 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
    if (renderMode != RenderMode::WorldSpace) return glm::vec3(screen, 0.0f);
    Camera* cam = cameraOrMain();
    if (!cam) return glm::vec3(screen, 0.0f);
    // Where the pointer's ray meets the canvas plane.
    const Ray ray = cam->ScreenPointToRay(screen);
    const glm::vec3 normal = transform().forward();
    const float denom = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable crossing, and dividing by denom would blow
    // up; the canvas position stands in.
    if (std::abs(denom) < 1e-6f) return transform().position();
    // With the origin at z = -10, looking along +z at a plane at z = 0, t is 10 / 1 = 10. A plane
    // behind the origin gives a negative t, clamped below so the result is the origin itself.
    const float t = glm::dot(transform().position() - ray.origin, normal) / denom;
    return ray.GetPoint(std::max(t, 0.0f));
}

void Canvas::ForceUpdateCanvases() { UiSystem::Current().Layout(); }

void Canvas::OnEnable() {
    // LayoutRoot does nothing for a canvas without a RectTransform.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    InputSystem::Current();
    UiSystem::Current().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = Runtime::Current().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::LayoutRoot(glm::vec2 screenSize) {
    // Looked up again only when the object's components change: this runs for every canvas each frame.
    if (_rectStamp != gameObject().componentsStamp()) {
        _rect = GetComponent<RectTransform>();
        _rectStamp = gameObject().componentsStamp();
    }
    RectTransform* rt = _rect;
    if (!rt) return;
    if (renderMode == RenderMode::WorldSpace) {
        _scaleFactor = 1.0f;
        rt->SetRootRect(rt->sizeDelta());
        return;
    }
    // Worked out again only when the screen or the scaler's values change (every canvas, every frame).
    if (screenSize != _scaledScreen || referenceResolution != _scaledReference || matchWidthOrHeight != _scaledMatch) {
        _scaleFactor = CanvasScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
        _scaledScreen = screenSize;
        _scaledReference = referenceResolution;
        _scaledMatch = matchWidthOrHeight;
    }
    const glm::vec2 size = screenSize / _scaleFactor;
    Transform& t = transform();
    // The Transform sits at the pivot: on a 2160 x 3840 screen at scale 2, a centred pivot goes to
    // (1080, 1920) and the 1080 x 1920 rectangle reaches back to pixel (0, 0).
    const glm::vec3 pos(screenSize * rt->pivot(), 0.0f);
    if (t.position() != pos) t.SetPosition(pos);
    if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 scale(_scaleFactor, _scaleFactor, 1.0f);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    // Comes after the move, because SetRootRect records the current local position as its anchor
    // reference.
    rt->SetRootRect(size);
}

}  // namespace Engine
