// The UI system's layout pass. The tree under the root canvases is collected into a flat list of
// nodes once and then only checked each frame: an element is placed, and its corners taken to the
// screen, again only when something it depends on changed (its rectangle's values, its parent's
// rectangle, its Transform, its canvas's camera or the screen). The list is collected anew when
// the makeup of the tree changed: an object shown, hidden, made, destroyed or moved in the
// hierarchy, a component added or removed, a root canvas enabled, disabled or re-sorted.
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace Engine {

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    if (a.size.x < 0) return b;
    if (b.size.x < 0) return a;
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return UiRect{lo, hi - lo};
}

const UiRect kNoClip{glm::vec2(0.0f), glm::vec2(-1.0f)};

enum class UiPart { None, Group, Rect, Graphic, Button, Mask, Canvas };

// What UI part a component is, found once per component type: collecting walks every element's
// components, and a chain of casts per component cost more than the layout itself.
UiPart PartOf(Component& comp) {
    static std::unordered_map<const std::type_info*, UiPart> parts;
    const std::type_info* type = &typeid(comp);
    auto it = parts.find(type);
    if (it != parts.end()) return it->second;
    UiPart part = UiPart::None;
    if (dynamic_cast<CanvasGroup*>(&comp)) part = UiPart::Group;
    else if (dynamic_cast<RectTransform*>(&comp)) part = UiPart::Rect;
    else if (dynamic_cast<Graphic*>(&comp)) part = UiPart::Graphic;
    else if (dynamic_cast<Button*>(&comp)) part = UiPart::Button;
    else if (dynamic_cast<Mask*>(&comp)) part = UiPart::Mask;
    else if (dynamic_cast<Canvas*>(&comp)) part = UiPart::Canvas;
    parts.emplace(type, part);
    return part;
}

bool Listed(const GameObject& obj) { return obj.activeSelf() && !obj.IsDestroyPending(); }

bool SameProjection(const ScreenProjection& a, const ScreenProjection& b) {
    return a.worldToCamera == b.worldToCamera && a.pixelRect == b.pixelRect && a.orthographic == b.orthographic &&
           a.orthographicSize == b.orthographicSize && a.aspect == b.aspect && a.tanHalfFov == b.tanHalfFov;
}

// Root canvases back to front: world and camera canvases under the overlays, then by sorting
// order, keeping the order they were made in between equals (a few canvases: an insertion sort
// needs no buffer).
void SortForDrawing(std::vector<Canvas*>& canvases) {
    auto before = [](const Canvas* a, const Canvas* b) {
        const int la = a->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        const int lb = b->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        if (la != lb) return la < lb;
        return a->sortingOrder < b->sortingOrder;
    };
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        for (; j > 0 && before(c, canvases[j - 1]); --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}

}  // namespace

UiRect UiSystem::Bounds(const glm::vec2 (&q)[4]) {
    glm::vec2 lo = q[0], hi = q[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, q[i]);
        hi = glm::max(hi, q[i]);
    }
    return UiRect{lo, hi - lo};
}

void UiSystem::Layout() { CollectNodes(); }

void UiSystem::CollectNodes() {
    const TreeStamps stamps{GameObject::TreeChanges(), Transform::LineageChanges(), GameObject::LatestComponentsStamp()};
    const bool treeAsBefore = !_collectDue && stamps == _laidOutStamps;
    // With the tree as it was, the same canvases are active roots (enabling or disabling one adds or
    // removes it): they are put in order again only when a sort key changed.
    bool sortAgain = !treeAsBefore;
    for (size_t i = 0; i < _sorted.size() && !sortAgain; ++i) {
        sortAgain = static_cast<int>(_sorted[i]->renderMode) != _views[i].mode || _sorted[i]->sortingOrder != _views[i].sortingOrder;
    }
    bool collect = _collectDue;
    if (sortAgain) {
        _sortedNow.clear();
        for (Canvas* c : _canvases) {
            if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject().IsDestroyPending()) _sortedNow.push_back(c);
        }
        SortForDrawing(_sortedNow);
        collect = collect || _sortedNow != _sorted;
    }
    if (collect) {
        _sorted.swap(_sortedNow);
        _views.assign(_sorted.size(), CanvasView{});
    }

    const glm::vec2 screen = InputSystem::Current().screenSize();
    Camera* mainCamera = nullptr;
    bool mainAsked = false;
    // Canvases mostly share one camera: its mapping is taken once.
    const Camera* projected = nullptr;
    ScreenProjection projection;
    for (size_t i = 0; i < _sorted.size(); ++i) {
        Canvas* c = _sorted[i];
        c->LayoutRoot(screen);
        CanvasView& view = _views[i];
        Camera* camera = nullptr;
        const bool world = c->renderMode == RenderMode::WorldSpace;
        if (world) {
            camera = c->worldCamera.Get();
            if (!camera) {
                if (!mainAsked) mainCamera = Camera::main();
                mainAsked = true;
                camera = mainCamera;
            }
        }
        if (camera && camera != projected) {
            projection = camera->CurrentScreenProjection();
            projected = camera;
        }
        // Nothing in the layout moves the camera: one look at it serves every corner of the canvas.
        const bool changed = camera != view.camera || world != view.world ||
                             (camera && !SameProjection(projection, view.projection));
        view.changed = changed || collect;
        view.camera = camera;
        view.world = world;
        view.mode = static_cast<int>(c->renderMode);
        view.sortingOrder = c->sortingOrder;
        view.hasProjection = camera != nullptr;
        if (changed && camera) view.projection = projection;
    }

    if (!collect && Refresh(false, !treeAsBefore)) {
        _laidOutStamps = stamps;
        return;
    }
    _nodes.clear();
    _groups.clear();
    _children.clear();
    for (size_t i = 0; i < _sorted.size(); ++i) {
        GameObject& root = _sorted[i]->gameObject();
        if (Listed(root)) Collect(root, -1, static_cast<int>(i));
    }
    _collectDue = false;
    Refresh(true, false);
    _laidOutStamps = stamps;
}

void UiSystem::Collect(GameObject& obj, int parent, int canvas) {
    // One pass over the components finds every UI part of the object.
    Node n{};
    n.obj = &obj;
    n.alive = obj.Token();
    n.canvas = canvas;
    n.parent = parent;
    n.componentsStamp = obj.componentsStamp();
    n.firstGroup = static_cast<unsigned>(_groups.size());
    Canvas* ownCanvas = nullptr;
    for (const auto& c : obj.components()) {
        Component* comp = c.get();
        switch (PartOf(*comp)) {
            case UiPart::Group: _groups.push_back(static_cast<CanvasGroup*>(comp)); break;
            case UiPart::Rect:
                if (!n.rect) n.rect = static_cast<RectTransform*>(comp);
                break;
            case UiPart::Graphic:
                if (!n.graphic) n.graphic = static_cast<Graphic*>(comp);
                break;
            case UiPart::Button:
                if (!n.button) n.button = static_cast<Button*>(comp);
                break;
            case UiPart::Mask:
                if (!n.maskPart) n.maskPart = static_cast<Mask*>(comp);
                break;
            case UiPart::Canvas:
                if (!ownCanvas) ownCanvas = static_cast<Canvas*>(comp);
                break;
            case UiPart::None: break;
        }
    }
    n.groupCount = static_cast<unsigned>(_groups.size()) - n.firstGroup;
    n.laysOut = n.rect && !(ownCanvas && ownCanvas->isRootCanvas());
    const auto& children = obj.transform().children();
    n.firstChild = static_cast<unsigned>(_children.size());
    n.childCount = static_cast<unsigned>(children.size());
    for (Transform* child : children) _children.push_back({child, Listed(child->gameObject())});
    const int index = static_cast<int>(_nodes.size());
    const unsigned first = n.firstChild, count = n.childCount;
    _nodes.push_back(std::move(n));
    for (unsigned k = first; k < first + count; ++k) {
        if (_children[k].listed) Collect(_children[k].transform->gameObject(), index, canvas);
    }
}

bool UiSystem::Refresh(bool everything, bool checkMakeup) {
    for (Node& n : _nodes) {
        GameObject& obj = *n.obj;
        // The makeup first: anything different and the tree is collected again.
        if (checkMakeup) {
            if (!n.alive->alive) return false;
            if (!Listed(obj) || obj.componentsStamp() != n.componentsStamp) return false;
            const auto& children = obj.transform().children();
            if (children.size() != n.childCount) return false;
            for (unsigned k = 0; k < n.childCount; ++k) {
                const ChildEntry& seen = _children[n.firstChild + k];
                if (children[k] != seen.transform || Listed(children[k]->gameObject()) != seen.listed) return false;
            }
        }

        // What the groups and masks above give it. What a child takes from its parent is worked
        // out again only when the parent changed, and its own groups and mask are looked at live.
        const Node* parent = n.parent >= 0 ? &_nodes[static_cast<size_t>(n.parent)] : nullptr;
        const CanvasView& view = _views[static_cast<size_t>(n.canvas)];
        bool changed = everything || view.changed || (parent && parent->changed);
        if (changed || n.groupCount > 0) {
            float alpha = parent ? parent->alpha : 1.0f;
            bool blocks = parent ? parent->blocksRaycasts : true;
            bool interactable = parent ? parent->interactable : true;
            for (unsigned g = 0; g < n.groupCount; ++g) {
                const CanvasGroup* group = _groups[n.firstGroup + g];
                if (!group->enabled()) continue;
                alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
                blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
                interactable = group->ignoreParentGroups ? group->interactable : interactable && group->interactable;
            }
            changed = changed || alpha != n.alpha || blocks != n.blocksRaycasts || interactable != n.interactable;
            n.alpha = alpha;
            n.blocksRaycasts = blocks;
            n.interactable = interactable;
        }
        Mask* mask = n.maskPart && n.maskPart->enabled() ? n.maskPart : nullptr;
        changed = changed || mask != n.mask;
        n.mask = mask;
        if (changed) {
            n.clip = kNoClip;
            if (parent) n.clip = parent->mask && parent->visible ? Intersect(parent->clip, Bounds(parent->corners)) : parent->clip;
            n.world = view.world;
        }
        if (!n.rect) {
            n.visible = false;
            n.changed = changed;
            continue;
        }

        // Its place, and where its corners are on the screen. Placed again when its parent, its
        // rectangle's values or its Transform changed (a move made by code is read back).
        const Transform& transform = obj.transform();
        if (n.laysOut && (changed || transform.version() != n.cornersVersion || n.rect->inputsVersion() != n.laidInputs))
            n.rect->LayoutIn(parent && parent->rect ? parent->rect->rect() : UiRect{});
        n.laidInputs = n.rect->inputsVersion();
        const unsigned long long version = transform.version();
        const UiRect& rect = n.rect->rect();
        const bool moved = everything || version != n.cornersVersion || !(rect == n.cornersRect);
        if (moved) {
            const auto corners = n.rect->GetWorldCorners();
            for (int i = 0; i < 4; ++i) n.worldCorners[i] = corners[static_cast<size_t>(i)];
            n.cornersVersion = version;
            n.cornersRect = rect;
        }
        if (moved || view.changed) {
            const ScreenProjection* projection = view.hasProjection ? &view.projection : nullptr;
            n.visible = true;
            for (int i = 0; i < 4; ++i) n.visible = ToScreen(n.worldCorners[i], n.world, projection, n.corners[i]) && n.visible;
            n.bounds = Bounds(n.corners);
        }
        n.changed = changed || moved || view.changed;
    }
    return true;
}

bool UiSystem::ToScreen(const glm::vec3& world, bool worldCanvas, const ScreenProjection* projection, glm::vec2& out) {
    if (!worldCanvas) {
        out = glm::vec2(world);
        return true;
    }
    if (!projection) return false;  // a world canvas is seen only through a camera
    const glm::vec3 s = projection->WorldToScreenPoint(world);
    if (s.z <= 0) return false;  // behind the camera
    out = glm::vec2(s);
    return true;
}

}  // namespace Engine
