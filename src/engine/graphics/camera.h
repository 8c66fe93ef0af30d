#pragma once
// The rendering camera: a perspective (or orthographic) view from its object's transform, looking
// along +Z with +Y up. Screen points are pixels from the bottom-left corner of the screen with z the
// distance in front of the camera in world units; viewport points are the same in [0, 1].
//
// The camera rig drives a camera through a CameraBrain on the same object: the brain writes the
// transform, and after the rig's late update the camera takes the live virtual camera's field of view.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera's world-to-screen mapping as it stands now: taken once, it maps many points (a frame's
// UI corners) without asking the camera each time whether it moved.
struct ScreenProjection {
    glm::mat4 worldToCamera{1.0f};
    glm::vec4 pixelRect{0.0f};  // x, y, width, height
    bool orthographic = false;
    float orthographicSize = 5, aspect = 1, tanHalfFov = 0;
    // As Camera::WorldToScreenPoint: pixels, and the distance in front of the camera as z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

class Camera : public Behaviour {
public:
    // The enabled camera tagged "MainCamera"; without one, the first enabled camera; else nullptr.
    static Camera* main();
    // Enabled cameras in the order they draw (lowest depth first).
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return _nearClipPlane; }
    float farClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }
    float orthographicSize() const { return _orthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float size);
    float depth() const { return _depth; }
    void SetDepth(float value) { _depth = value; }

    // The sky above and the colour the world fades into towards the horizon.
    const glm::vec4& backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& c) { _backgroundColor = c; }
    const glm::vec4& fogColor() const { return _fogColor; }
    void SetFogColor(const glm::vec4& c) { _fogColor = c; }
    float fogStart() const { return _fogStart; }
    float fogEnd() const { return _fogEnd; }  // fog is off when fogEnd <= fogStart
    void SetFog(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }

    // Normalised part of the screen the camera draws into (x, y, width, height).
    const glm::vec4& rect() const { return _rect; }
    void SetRect(const glm::vec4& r);
    float pixelX() const;
    float pixelY() const;
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;  // of its pixel rectangle

    // GL-style matrices: the view looks down its -Z, so the projection is the usual right-handed one.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The mapping WorldToScreenPoint uses, for converting many points while nothing moves.
    ScreenProjection CurrentScreenProjection() const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view and its conversions, kept until the camera moves or a lens or screen setting changes:
    // labels convert several points each per frame, which must not rebuild matrices.
    struct ViewCache {
        unsigned long long transformVersion = 0;
        int screenWidth = 0, screenHeight = 0;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0;
        bool orthographic = false;
        glm::vec4 rect{0.0f};
        glm::mat4 worldToCamera{1.0f};
        glm::mat4 cameraToWorld{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec4 pixelRect{0.0f};  // x, y, width, height
        float aspect = 1;
        float tanHalfFov = 0;
        bool valid = false;
    };
    const ViewCache& View() const;

    mutable ViewCache _view;
    float _fieldOfView = 60;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    bool _orthographic = false;
    float _orthographicSize = 5;
    float _depth = 0;
    glm::vec4 _rect{0, 0, 1, 1};
    glm::vec4 _backgroundColor{0.47f, 0.72f, 0.92f, 1};
    glm::vec4 _fogColor{0.80f, 0.89f, 0.95f, 1};
    float _fogStart = 40;
    float _fogEnd = 140;
};

}  // namespace Engine
