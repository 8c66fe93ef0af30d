/*
 * Turns a transform and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen space. Enabling a camera adds it to a list held by the
 * current runtime, which main() and allCameras() read. The setters only store checked values;
 * View() rebuilds the derived matrices on the next request, when it finds that a stored input has
 * changed. The conversions all start from that cached view, so they agree with each other within a
 * frame.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graphics/json_slots.h"
#include "engine/graphics/screen.h"

namespace Engine {

namespace {

// The enabled cameras of a runtime, in the order they were enabled. After the camera rig has moved
// its brains (which write their camera's transform), a camera with a brain also takes the lens of
// the live virtual camera, so screen conversions and the picture match the rig's view.
class CameraList final : public System {
public:
    // Pointers are not owned: OnEnable adds one and OnDisable removes it. main() falls back to the
    // front entry, so the order matters.
    std::vector<Camera*> cameras;
    int Order() const override { return 250; }  // the rig's late update runs at 200
    void OnLateUpdate() override {
        for (Camera* c : cameras) {
            const CameraBrain* brain = c->GetComponent<CameraBrain>();
            if (brain && brain->isActiveAndEnabled() && brain->activeVirtualCamera()) {
                // Copied each late update, so a field of view set by hand lasts only until the
                // next one while a live virtual camera exists.
                c->SetFieldOfView(brain->fieldOfView());
            }
        }
    }
};

// At 180 degrees the half angle would reach 90, where the tangent has no finite value, and at 0
// the projection would divide by zero. Requests of 200 and 0 therefore become 179 and 0.001.
constexpr float kMinFieldOfView = 1e-3f;
constexpr float kMaxFieldOfView = 179.0f;

}  // namespace

Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    auto* list = Runtime::Current().GetSystem<CameraList>();
    if (!list || list->cameras.empty()) return nullptr;
    for (Camera* c : list->cameras) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return list->cameras.front();
}

// Sorts a copy, leaving the runtime's list in enabling order for main(). The stable sort keeps
// that order between cameras of equal depth.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Runtime::HasCurrent()) return out;
    if (auto* list = Runtime::Current().GetSystem<CameraList>()) out = list->cameras;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::OnEnable() { Runtime::Current().GetOrAddSystem<CameraList>().cameras.push_back(this); }

// Looks the list up without creating it. Leaving the pointer behind would let main() hand out a
// disabled camera.
void Camera::OnDisable() {
    if (auto* list = Runtime::Current().GetSystem<CameraList>()) {
        std::erase(list->cameras, this);
    }
}

void Camera::Awake() {
    // Scene values go through the same checks as the setters.
    SetFieldOfView(_fieldOfView);
    SetClipPlanes(_nearClipPlane, _farClipPlane);
    SetOrthographicSize(_orthographicSize);
    SetRect(_rect);
}

// Non-finite input is rejected before the clamp because NaN passes through std::clamp unchanged.
void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Camera '{}': field of view {} is not a number, keeping {}", name(), degrees, _fieldOfView);
        return;
    }
    _fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Written as a negated comparison so that NaN fails it too. The near plane is settled first
    // because the far plane is measured against it: near 5 with far 2 gives far 1005.
    if (!(nearPlane > 0) || !std::isfinite(nearPlane)) nearPlane = 0.01f;
    if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) farPlane = nearPlane + 1000.0f;
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

void Camera::SetOrthographicSize(float size) { _orthographicSize = (size > 0 && std::isfinite(size)) ? size : 5.0f; }

void Camera::SetRect(const glm::vec4& r) {
    // A rectangle with no area, or made of NaNs, would divide by zero in every conversion.
    const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
    // A single non-finite component discards the whole rectangle in favour of the full screen.
    // Otherwise position and size are limited together: x 0.5 with width 1 ends up with width 0.5.
    glm::vec4 c = finite ? glm::clamp(r, glm::vec4(0), glm::vec4(1)) : glm::vec4(0, 0, 1, 1);
    c.x = std::min(c.x, 0.999f);
    c.y = std::min(c.y, 0.999f);
    c.z = std::clamp(c.z, 1e-3f, 1.0f - c.x);
    c.w = std::clamp(c.w, 1e-3f, 1.0f - c.y);
    _rect = c;
}

// Returns the cached view, rebuilding it first if an input differs. The reference points into this
// camera, so a later call after a change overwrites what it shows. Any new setting that feeds the
// matrices must join both the comparison and the copies below, or changes to it would go
// unnoticed.
const Camera::ViewCache& Camera::View() const {
    ViewCache& c = _view;
    const Transform& t = transform();
    const int sw = Screen::width(), sh = Screen::height();
    // The transform's version also rises when an ancestor moves, so a camera carried by its parent
    // is caught here.
    if (c.valid && c.transformVersion == t.version() && c.screenWidth == sw && c.screenHeight == sh &&
        c.fieldOfView == _fieldOfView && c.nearClip == _nearClipPlane && c.farClip == _farClipPlane &&
        c.orthographic == _orthographic && c.orthographicSize == _orthographicSize && c.rect == _rect) {
        return c;
    }
    c.transformVersion = t.version();
    c.screenWidth = sw;
    c.screenHeight = sh;
    c.fieldOfView = _fieldOfView;
    c.nearClip = _nearClipPlane;
    c.farClip = _farClipPlane;
    c.orthographic = _orthographic;
    c.orthographicSize = _orthographicSize;
    c.rect = _rect;
    // On a 1920x1080 screen, rect (0.5, 0, 0.5, 1) gives pixels (960, 0, 960, 1080) and aspect
    // 0.889. The one pixel minimum keeps later divisions valid when the screen reports zero size.
    c.pixelRect = {_rect.x * static_cast<float>(sw), _rect.y * static_cast<float>(sh),
                   std::max(1.0f, _rect.z * static_cast<float>(sw)), std::max(1.0f, _rect.w * static_cast<float>(sh))};
    c.aspect = c.pixelRect.z / c.pixelRect.w;
    c.tanHalfFov = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // Built from position and rotation only, so scale on the camera or its parents does not
    // stretch the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our world looks along +Z; GL's camera looks along -Z.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    // The flip is its own inverse, which makes these two matrices exact inverses. A point 5 units
    // ahead gets view z -5.
    c.worldToCamera = flip * glm::inverse(pose);
    c.cameraToWorld = pose * flip;
    if (_orthographic) {
        // The size is half the height: size 5 at aspect 1.6 shows 16 by 10 units.
        const float h = _orthographicSize, w = h * c.aspect;
        c.projection = glm::ortho(-w, w, -h, h, _nearClipPlane, _farClipPlane);
    } else {
        c.projection = glm::perspective(glm::radians(_fieldOfView), c.aspect, _nearClipPlane, _farClipPlane);
    }
    c.valid = true;
    return c;
}

float Camera::pixelX() const { return View().pixelRect.x; }
float Camera::pixelY() const { return View().pixelRect.y; }
float Camera::pixelWidth() const { return View().pixelRect.z; }
float Camera::pixelHeight() const { return View().pixelRect.w; }
float Camera::aspect() const { return View().aspect; }

glm::mat4 Camera::worldToCameraMatrix() const { return View().worldToCamera; }

glm::mat4 Camera::projectionMatrix() const { return View().projection; }

namespace {
// Returns viewport x and y plus the signed distance ahead. With a 90 degree field of view and
// aspect 2, view point (4, 1, -4) gives (0.75, 0.625, 4). Points behind the camera get a negative
// z and, in perspective, mirrored x and y, so callers must check z before using them.
glm::vec3 ToViewport(const glm::vec3& world, const glm::mat4& worldToCamera, bool orthographic, float orthographicSize,
                     float aspect, float tanHalfFov) {
    const glm::vec4 view = worldToCamera * glm::vec4(world, 1.0f);
    const float distance = -view.z;
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {view.x / (orthographicSize * aspect), view.y / orthographicSize};
    } else {
        // A point on the camera plane has no projection; keep the numbers finite and far out.
        const float d = std::abs(distance) < 1e-6f ? (distance < 0 ? -1e-6f : 1e-6f) : distance;
        ndc = {view.x / (d * tanHalfFov * aspect), view.y / (d * tanHalfFov)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}
}  // namespace

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const ViewCache& c = View();
    return ToViewport(world, c.worldToCamera, _orthographic, _orthographicSize, c.aspect, c.tanHalfFov);
}

// Undoes ToViewport, with viewport z as the distance ahead: (0.75, 0.625, 4) leads back to view
// point (4, 1, -4). In perspective a distance of 0 yields the camera position whatever x and y
// are.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const ViewCache& c = View();
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    const float distance = viewport.z;
    glm::vec3 view;
    if (_orthographic) {
        view = {ndc.x * _orthographicSize * c.aspect, ndc.y * _orthographicSize, -distance};
    } else {
        view = {ndc.x * distance * c.tanHalfFov * c.aspect, ndc.y * distance * c.tanHalfFov, -distance};
    }
    return glm::vec3(c.cameraToWorld * glm::vec4(view, 1.0f));
}

// The ray starts on the near plane rather than at the camera, and the incoming z is ignored.
// Orthographic rays all run parallel to forward.
Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    glm::vec3 direction;
    if (_orthographic) {
        direction = transform().forward();
    } else {
        // Two points on the same line of sight, one unit apart in depth, give its direction.
        direction = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane + 1.0f}) - nearPoint;
    }
    const float len = glm::length(direction);
    return {nearPoint, len > 0 ? direction / len : transform().forward()};
}

// Measured from the camera's own pixel rectangle, so points outside it fall outside 0 to 1;
// nothing is clamped. The distance in z passes through.
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4& px = View().pixelRect;
    return {(screen.x - px.x) / px.z, (screen.y - px.y) / px.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4& px = View().pixelRect;
    return {px.x + viewport.x * px.z, px.y + viewport.y * px.w, viewport.z};
}

glm::vec3 ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = ToViewport(world, worldToCamera, orthographic, orthographicSize, aspect, tanHalfFov);
    return {pixelRect.x + v.x * pixelRect.z, pixelRect.y + v.y * pixelRect.w, v.z};
}

// Returns copies, so the result does not follow later camera movement. ScreenProjection repeats
// the arithmetic of WorldToScreenPoint, and the two must change together.
ScreenProjection Camera::CurrentScreenProjection() const {
    const ViewCache& c = View();
    return {c.worldToCamera, c.pixelRect, _orthographic, _orthographicSize, c.aspect, c.tanHalfFov};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const ViewCache& c = View();
    const glm::vec3 v = ToViewport(world, c.worldToCamera, _orthographic, _orthographicSize, c.aspect, c.tanHalfFov);
    return {c.pixelRect.x + v.x * c.pixelRect.z, c.pixelRect.y + v.y * c.pixelRect.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// Values written through the visitor skip the setters. Awake rechecks the lens and rectangle,
// while depth, colours and fog are taken as they are.
void Camera::Fields(FieldVisitor& v) {
    v("_fieldOfView", _fieldOfView);
    v("_nearClipPlane", _nearClipPlane);
    v("_farClipPlane", _farClipPlane);
    v("_orthographic", _orthographic);
    v("_orthographicSize", _orthographicSize);
    v("_depth", _depth);
    v("_rect", _rect);
    VisitColor(v, "_backgroundColor", _backgroundColor);
    VisitColor(v, "_fogColor", _fogColor);
    v("_fogStart", _fogStart);
    v("_fogEnd", _fogEnd);
}

}  // namespace Engine
