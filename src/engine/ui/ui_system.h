#pragma once
// The UI's frame: lays out every canvas, finds what each finger of the touch list is over, and
// delivers pointer events, before the scripts' Update. It also builds the draw list the desktop
// renders (and that headless tests and benches can inspect).
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_draw_list.h"

namespace Engine {

class Camera;
struct ScreenProjection;
class Button;
class Canvas;
class Mask;
class Graphic;
class RectTransform;
struct Touch;

class UiSystem : public System {
public:
    static UiSystem& Current();

    int Order() const override { return -900; }  // right after the input system
    void OnFrameBegin() override;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);

    // Layout of every canvas for the current screen size.
    void Layout();
    // The topmost raycast target under a screen point (nullptr: nothing, or only elements whose
    // groups let rays through). Uses the last layout.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint) const;
    // The screen rectangle (axis-aligned bounds) of an element, from the last layout.
    bool ScreenRectOf(const GameObject& obj, UiRect& out) const;

    // Draw commands for the current tree, back to front.
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return _drawList; }

    // Pointer state of a finger while it is down (nullptr otherwise).
    const PointerEventData* PointerData(int pointerId) const;
    // Pixels a pointer must travel from its press before a drag begins.
    float dragThreshold = 10.0f;

    // The selected element: a press selects the interactable button it lands on (or one of its
    // parents) and a press anywhere else clears the selection; code may select one itself.
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* obj) { _selected = obj; }

private:
    struct Node {
        GameObject* obj;
        std::shared_ptr<LifeToken> alive;  // the tree may lose objects between layouts
        RectTransform* rect;
        Graphic* graphic;
        Button* button;
        Mask* mask;          // an enabled mask on the element
        int canvas;          // index in _sorted
        float alpha;
        bool blocksRaycasts;
        bool interactable;   // as the canvas groups above allow
        bool visible;        // screen corners are valid
        bool world;          // under a world canvas
        Camera* camera;      // that canvas's camera
        glm::vec2 corners[4];
        UiRect clip;         // screen clip; size < 0: no clip
    };

    void CollectNodes();
    // `projection` is `camera`'s, taken once for the whole canvas (null: no camera).
    void Collect(GameObject& obj, RectTransform* parentRect, int canvas, float alpha, bool blocks, bool interactable,
                 const UiRect& clip, bool worldCanvas, Camera* camera, const ScreenProjection* projection);
    // Screen pixels per unit of an element of a world canvas (its texts and lines scale with it).
    static float WorldPixelsPerUnit(const Node& n);
    bool ToScreen(const glm::vec3& world, bool worldCanvas, Camera* camera, glm::vec2& out) const;
    static bool ToScreen(const glm::vec3& world, bool worldCanvas, const ScreenProjection* projection, glm::vec2& out);
    void ProcessTouch(const Touch& t);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool allowClick);
    void MoveAndDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    std::vector<Node> _nodes;
    std::map<int, PointerEventData> _pointers;
    UiDrawList _drawList;
    Ref<GameObject> _selected;
};

}  // namespace Engine
