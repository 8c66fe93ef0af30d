/*
 * Routes touches to UI objects as pointer events and turns the laid-out nodes into draw commands.
 * A frame begins with a layout; then each touch is hit-tested against the flat node list and taken
 * through press, drag and release, its state kept in _pointers by finger id. The nodes are in
 * drawing order, so drawing reads them forwards and hit testing backwards. Hit tests and rectangle
 * queries use the last layout as it stands, so Layout has to run before them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_dispatch.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"

namespace Engine {

namespace {

bool InQuad(const glm::vec2 (&q)[4], glm::vec2 p) {
    // Convex quad, either winding: p must lie on the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point exactly on an edge's line takes no side, so the border counts as inside. For the
        // square (0,0), (0,10), (10,10), (10,0), the point (5,5) gives -50 on all four edges and
        // is inside; (15,5) gives -150, -50, then +50 on the third edge and is rejected there.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// The interactable button on the object or nearest above it, which a press there selects.
GameObject* SelectableAt(GameObject* hit) {
    // A disabled or non-interactable button does not end the climb: a press on it can still select
    // a usable button further up.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        const Button* b = t->gameObject().GetComponent<Button>();
        if (b && b->isActiveAndEnabled() && b->IsInteractable()) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

// The token is tested first, so the object is touched only while it is alive. A changed components
// stamp also fails the node, because its graphic and button pointers may then be out of date.
bool UiSystem::Intact(const Node& n) { return n.alive->alive && n.obj->componentsStamp() == n.componentsStamp; }

UiSystem& UiSystem::Current() { return Runtime::Current().GetOrAddSystem<UiSystem>(); }

void UiSystem::AddCanvas(Canvas* c) {
    // Adding a canvas twice keeps one entry, but the tree is collected again either way.
    if (std::find(_canvases.begin(), _canvases.end(), c) == _canvases.end()) _canvases.push_back(c);
    _collectDue = true;
}

void UiSystem::RemoveCanvas(Canvas* c) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), c), _canvases.end());
    // Until the next layout fills the lists again, raycasts and rectangle queries find nothing.
    _sorted.clear();
    _nodes.clear();  // nodes point into the removed tree
    _collectDue = true;
}

void UiSystem::OnFrameBegin() {
    // Touches are tested against node corners, so the layout has to be current before the first
    // one is processed.
    Layout();
    const auto touches = InputSystem::Current().touches();  // a copy: handlers may feed input
    for (const Touch& t : touches) ProcessTouch(t);
    // A finger that vanished without a lift (a runtime reset) ends without a click.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // Copied out before the erase, which destroys the entry; the handlers run by Release then
        // work on the copy and no longer find the finger in _pointers.
        PointerEventData data = it->second;
        it = _pointers.erase(it);
        Release(data, false);
    }
    for (const Node& n : _nodes) {
        // The event handlers above may have destroyed objects or changed their components since
        // the layout, so the button pointer is used only on an intact node.
        if (n.button && Intact(n)) n.button->RefreshTint(n.interactable);
    }
}

// Where the point is looked at first (the node's own numbers); the element itself only for what the
// point is over.
bool UiSystem::Hits(const Node& n, glm::vec2 p) {
    if (!n.graphic || !n.visible || !n.blocksRaycasts || !n.bounds.Contains(p)) return false;
    // A negative width means no mask applies. Masks that do not overlap leave a clip of zero size,
    // which still counts as a clip.
    if (n.clip.size.x >= 0 && !n.clip.Contains(p)) return false;
    if (!InQuad(n.corners, p)) return false;
    return Intact(n) && n.graphic->raycastTarget && n.graphic->isActiveAndEnabled();
}

std::vector<GameObject*> UiSystem::RaycastAll(glm::vec2 p) const {
    std::vector<GameObject*> hits;
    // A parent is stored before its children and back canvases before front ones, so walking
    // backwards lists the topmost hit first. Testing before the decrement keeps the unsigned index
    // from wrapping, also on an empty list.
    for (size_t i = _nodes.size(); i-- > 0;) {
        if (Hits(_nodes[i], p)) hits.push_back(_nodes[i].obj);
    }
    return hits;
}

GameObject* UiSystem::Raycast(glm::vec2 p) const {
    for (size_t i = _nodes.size(); i-- > 0;) {
        if (Hits(_nodes[i], p)) return _nodes[i].obj;
    }
    return nullptr;
}

bool UiSystem::ScreenRectOf(const GameObject& obj, UiRect& out) const {
    for (const Node& n : _nodes) {
        // An object that is inactive or outside the collected canvases has no node, so the answer
        // is false. The result is the upright box around the corners: a 10 by 10 element turned by
        // 45 degrees reports about 14.1 by 14.1.
        if (n.obj == &obj && n.visible && Intact(n)) {
            out = Bounds(n.corners);
            return true;
        }
    }
    return false;
}

const PointerEventData* UiSystem::PointerData(int pointerId) const {
    // The result points into _pointers, so it must not be kept past the finger's release.
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// ---- pointer events ----

void UiSystem::ProcessTouch(const Touch& t) {
    const bool began = t.phase == TouchPhase::Began;
    auto it = _pointers.find(t.fingerId);
    if (began || it == _pointers.end()) {
        // A lift of a finger that is not being tracked has no press to end. Any other phase of an
        // unknown finger is treated as a new press.
        if (!began && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) return;
        if (it != _pointers.end()) {
            // The finger id came back before we saw it lift: end the old press first.
            PointerEventData old = std::move(it->second);
            _pointers.erase(it);
            Release(old, false);
        }
        PointerEventData fresh;
        fresh.pointerId = t.fingerId;
        it = _pointers.insert_or_assign(t.fingerId, std::move(fresh)).first;
        it->second.position = t.position;
        it->second.pressPosition = t.position;
        it->second.pointerCurrentRaycast = Raycast(t.position);
        Press(it->second);
    }
    PointerEventData& data = it->second;
    // A new press falls through to here in the same frame; with a zero delta on Began, the landing
    // itself does not count as movement.
    data.delta = began ? glm::vec2(0.0f) : t.deltaPosition;
    data.position = t.position;
    data.pointerCurrentRaycast = Raycast(t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        // The entry leaves the map before any handler runs, so the finger is already gone for code
        // that asks PointerData during its release. A cancelled touch is released without a click.
        PointerEventData ended = std::move(data);
        _pointers.erase(it);
        Release(ended, t.phase == TouchPhase::Ended);
        return;
    }
    MoveAndDrag(data);
}

void UiSystem::Press(PointerEventData& data) {
    GameObject* hit = data.pointerCurrentRaycast.Get();
    data.eligibleForClick = true;
    data.dragging = false;
    HandleEnterExit(data, hit);
    // A press on empty space, or on something with no usable button above it, clears the
    // selection.
    _selected = SelectableAt(hit);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no taker for the press, the click handler becomes the pressed object, since Release
    // sends a click only to the object stored in pointerPress.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    data.clickCount = 1;
    data.clickTime = Time::unscaledTime();
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // The drag receiver is chosen at the press and kept, so a drag goes on after the finger has
    // left it.
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void UiSystem::MoveAndDrag(PointerEventData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.Get());
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const glm::vec2 d = data.position - data.pressPosition;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and starts the drag, while (6, 7) gives 85 and waits. The distance is from
        // the press point, so slow movement adds up.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag that starts on another receiver than the press takes the pointer away from it.
    if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Without this, lifting over the button where a scroll began would also click it. When
        // press and drag have the same receiver, this block is skipped and the click stays
        // possible.
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Looked up again because the handlers called above may have destroyed the receiver.
    if (GameObject* d = data.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiSystem::Release(PointerEventData& data, bool allowClick) {
    GameObject* hit = data.pointerCurrentRaycast.Get();
    if (GameObject* press = data.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The click handler is searched from what is under the finger now and must match the
        // pressed object. Sliding off a button before lifting gives no click; lifting over another
        // child of the same button still does.
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        if (allowClick && data.eligibleForClick && press == clickHandler) {
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // The end of a drag is reported only if it passed the threshold, so it pairs with OnBeginDrag.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared after the handlers, which still see what was pressed and dragged.
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    // A lifted finger is over nothing any more.
    HandleEnterExit(data, nullptr);
}

void UiSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    GameObject* current = data.pointerEnter.Get();
    if (!target || !current) {
        // Walks a copy, so a handler that causes the list to change does not disturb the loop.
        // This branch also runs when the object last entered has been destroyed: the remaining
        // hovered objects get their exit, then the target's whole chain is entered afresh.
        auto hovered = data.hovered;
        for (auto& h : hovered) {
            if (GameObject* o = h.Get()) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        data.hovered.clear();
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
        current = nullptr;
    }
    if (current == target) return;

    // The deepest common ancestor stays hovered; everything below it on either side changes.
    GameObject* common = nullptr;
    // Moving from child A to child B of one panel finds the panel here: A gets an exit, B an enter
    // and the panel neither. With no shared ancestor, both chains are walked up to their roots.
    for (Transform* a = current ? &current->transform() : nullptr; a && !common; a = a->parent()) {
        for (Transform* b = &target->transform(); b; b = b->parent()) {
            if (a == b) {
                common = &a->gameObject();
                break;
            }
        }
    }
    for (Transform* t = current ? &current->transform() : nullptr; t && &t->gameObject() != common; t = t->parent()) {
        GameObject* o = &t->gameObject();
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // References to destroyed objects are dropped along with the one just left.
        data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                          [&](const Ref<GameObject>& r) { return r.Get() == o || !r; }),
                           data.hovered.end());
    }
    data.pointerEnter = target;
    for (Transform* t = &target->transform(); t && &t->gameObject() != common; t = t->parent()) {
        GameObject* o = &t->gameObject();
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

// ---- drawing ----

float UiSystem::WorldPixelsPerUnit(const Node& n) {
    // A world canvas's units shrink with distance: the element's left edge as seen on screen.
    return glm::length(n.corners[1] - n.corners[0]) / std::max(n.rect->rect().size.y, 1e-6f);
}

// The returned list is a member that the next call overwrites, so a caller that needs it longer
// must copy it.
const UiDrawList& UiSystem::BuildDrawList() {
    Layout();
    _drawList.Clear();
    for (const Node& n : _nodes) {
        if (!n.graphic || !n.visible || !n.graphic->isActiveAndEnabled()) continue;
        // This hides the mask's own picture; its children have their own nodes and are still
        // drawn, clipped to it.
        if (n.mask && !n.mask->showMaskGraphic) continue;
        UiDrawCommand cmd;
        for (int i = 0; i < 4; ++i) cmd.corners[i] = n.corners[i];
        cmd.color = n.graphic->drawColor();
        // Group alpha multiplies the graphic's own: 0.5 under a group at 0.5 draws at 0.25, and a
        // fully transparent element gets no command.
        cmd.color.a *= n.alpha;
        if (cmd.color.a <= 0.0f) continue;
        cmd.clip = n.clip;
        if (auto* img = dynamic_cast<Image*>(n.graphic)) {
            cmd.kind = UiDrawCommand::Kind::Image;
            cmd.sprite = img->sprite;
            cmd.filled = img->type == Image::Type::Filled;
            cmd.fillMethod = static_cast<int>(img->fillMethod);
            cmd.fillOrigin = img->fillOrigin;
            cmd.fillClockwise = img->fillClockwise;
            cmd.fillAmount = img->fillAmount();
            cmd.preserveAspect = img->preserveAspect;
            if (cmd.filled && cmd.fillAmount <= 0.0f) continue;
        } else if (auto* text = dynamic_cast<Text*>(n.graphic)) {
            if (text->text.empty()) continue;
            cmd.kind = UiDrawCommand::Kind::Text;
            cmd.text = text->text;
            // Converts canvas units to pixels. On a world canvas, an element 100 units high whose
            // left edge covers 50 pixels gives a factor of 0.5, so size 40 becomes 20. Elsewhere
            // world units are already pixels and the Transform's scale is enough.
            cmd.fontSize = text->fontSize * (n.world ? WorldPixelsPerUnit(n) : n.obj->transform().lossyScale().y);
            cmd.alignment = static_cast<int>(text->alignment);
            cmd.bold = text->bold;
        } else if (auto* line = dynamic_cast<UILineRenderer*>(n.graphic)) {
            if (line->Points.size() < 2) continue;
            cmd.kind = UiDrawCommand::Kind::Line;
            const glm::mat4& m = n.obj->transform().localToWorldMatrix();
            cmd.points.reserve(line->Points.size());
            // The mapping the layout just took for this canvas (the same frame, the same camera pose).
            const CanvasView& view = _views[static_cast<size_t>(n.canvas)];
            const ScreenProjection* projection = view.hasProjection ? &view.projection : nullptr;
            bool ok = true;
            for (const glm::vec2& p : line->Points) {
                glm::vec2 s;
                // ToScreen stands before ok so that it runs for each point. One point that cannot
                // be projected, such as one behind the camera, drops the whole line.
                ok = ToScreen(glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)), n.world, projection, s) && ok;
                cmd.points.push_back(s);
            }
            if (!ok) continue;
            cmd.thickness = line->LineThickness * (n.world ? WorldPixelsPerUnit(n) : n.obj->transform().lossyScale().x);
        } else {
            // Other kinds of graphic draw nothing here, though they can still be hit by raycasts.
            continue;
        }
        _drawList.commands.push_back(std::move(cmd));
    }
    return _drawList;
}

}  // namespace Engine
