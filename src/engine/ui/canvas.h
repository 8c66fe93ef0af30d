#pragma once
// The root of a UI tree. Screen-overlay and camera canvases are laid out in screen pixels and
// scaled from the portrait reference resolution (1080 x 1920) to the screen; a world canvas is a
// panel placed in the 3D world by its own Transform, in world units.
//
// A camera canvas is drawn as a full-screen plane by its camera, so its layout and hit test are
// those of an overlay; it differs in draw order (under the overlays) and in that controls convert
// pointer positions through its camera when one is bound.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Camera;
class RectTransform;

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; between, a logarithmic blend of the two.
    float matchWidthOrHeight = 0.5f;
    float planeDistance = 100.0f;
    // The camera that draws a camera canvas and projects a world canvas; empty: the main camera.
    Ref<Camera> worldCamera;

    // Screen pixels per canvas unit (1 for world canvases).
    float scaleFactor() const { return _scaleFactor; }
    bool isRootCanvas() const;
    // The nearest canvas above (or on) an object.
    static Canvas* Of(const GameObject& obj);
    // The camera of worldCamera or, without one, the main camera (nullptr when there is none).
    Camera* cameraOrMain() const;
    // A screen point in this canvas's world space: unchanged for overlay and camera canvases (laid
    // out in pixels), on the canvas plane through the camera for a world canvas.
    glm::vec3 ScreenToCanvasPoint(glm::vec2 screen) const;
    // Lays out every canvas now (the UI system does it every frame; code that reads positions
    // right after building UI calls this).
    static void ForceUpdateCanvases();

    void Fields(FieldVisitor& v) override;

    // Layout of the root (the UI system calls it).
    void LayoutRoot(glm::vec2 screenSize);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1.0f;
    // What _scaleFactor was worked out from (a screen of no size is never asked about).
    glm::vec2 _scaledScreen{0.0f}, _scaledReference{0.0f};
    float _scaledMatch = -1.0f;
    // isRootCanvas as last worked out, for this place in the hierarchy and this set of canvases:
    // the layout asks every frame, and the answer walks the parents' components.
    mutable bool _isRoot = true;
    mutable unsigned long long _rootLineage = 0, _rootCanvases = 0;
    // Its own RectTransform, for the components stamp it was found with.
    RectTransform* _rect = nullptr;
    unsigned long long _rectStamp = 0;
};

// Scales a canvas with the screen; the fields live on Canvas, this exists so scene files that
// name the scaler as its own component still load.
float CanvasScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

}  // namespace Engine
