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
#include "engine/graphics/camera.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_draw_list.h"

namespace Engine {

class Camera;
class Button;
class Canvas;
class CanvasGroup;
class Mask;
class Graphic;
class RectTransform;
class Transform;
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
    // One element of the laid-out tree, in draw order (a parent before its children). What it is
    // made of (its parts, groups and children) is checked against the scene at every layout, and
    // the tree is collected again when any of that changed; the rest is worked out again only from
    // what moved.
    struct Node {
        GameObject* obj;
        std::shared_ptr<LifeToken> alive;  // the tree may lose objects between layouts
        RectTransform* rect;
        Graphic* graphic;
        Button* button;
        Mask* maskPart;      // the element's mask, enabled or not
        Mask* mask;          // maskPart while it is enabled
        int canvas;          // index in _sorted
        int parent;          // index in _nodes; -1 for a root canvas
        unsigned firstGroup, groupCount;  // its canvas groups, in _groups
        unsigned firstChild, childCount;  // its children as they were collected, in _children
        unsigned long long componentsStamp;
        bool laysOut;        // placed in its parent's rectangle (everything but a root canvas)
        float alpha;
        bool blocksRaycasts;
        bool interactable;   // as the canvas groups above allow
        bool visible;        // screen corners are valid
        bool world;          // under a world canvas
        glm::vec2 corners[4];
        UiRect bounds;       // of the corners: a point outside is not over the element
        UiRect clip;         // screen clip; size < 0: no clip
        // The world corners and what they were worked out from: the Transform's version and the
        // rectangle (nothing else moves them).
        unsigned long long cornersVersion;
        UiRect cornersRect;
        glm::vec3 worldCorners[4];
        unsigned long long laidInputs;  // the rectangle's values as of its last placing
        bool changed;  // anything its children take from it changed at this layout
    };
    struct ChildEntry {
        Transform* transform;
        bool listed;  // active and not being destroyed: a node of its own
    };
    // How a root canvas was seen at the last layout.
    struct CanvasView {
        Camera* camera = nullptr;
        bool world = false;
        int mode = -1;  // the sort keys it was put in order by (the render mode as a number)
        int sortingOrder = 0;
        bool hasProjection = false;
        ScreenProjection projection;
        bool changed = true;  // the mapping to the screen differs from the layout before
    };

    // The node's object is alive and has the components it was collected with: a component destroyed
    // since the last layout is not touched through it.
    static bool Intact(const Node& n);
    // A raycast target of the node under the point.
    static bool Hits(const Node& n, glm::vec2 p);
    void CollectNodes();
    void Collect(GameObject& obj, int parent, int canvas);
    // Lays the collected tree out again; false (and a new collection due) when its makeup changed.
    // `checkMakeup` false: no object anywhere changed its place in the tree, its active flag or its
    // components since the last layout, so the tree's makeup is taken as it was.
    bool Refresh(bool everything, bool checkMakeup);
    // Screen pixels per unit of an element of a world canvas (its texts and lines scale with it).
    static float WorldPixelsPerUnit(const Node& n);
    static UiRect Bounds(const glm::vec2 (&q)[4]);
    static bool ToScreen(const glm::vec3& world, bool worldCanvas, const ScreenProjection* projection, glm::vec2& out);
    void ProcessTouch(const Touch& t);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool allowClick);
    void MoveAndDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    std::vector<Canvas*> _sortedNow;  // scratch for each layout's look at the canvases
    std::vector<CanvasView> _views;   // per _sorted canvas
    std::vector<Node> _nodes;
    std::vector<CanvasGroup*> _groups;
    std::vector<ChildEntry> _children;
    bool _collectDue = true;
    // The engine's counts of tree, parent and component changes as of the last complete layout.
    struct TreeStamps {
        unsigned long long tree = 0, lineage = 0, components = 0;
        bool operator==(const TreeStamps&) const = default;
    };
    TreeStamps _laidOutStamps;
    std::map<int, PointerEventData> _pointers;
    UiDrawList _drawList;
    Ref<GameObject> _selected;
};

}  // namespace Engine
