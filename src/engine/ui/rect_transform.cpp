/*
 * Computes a rectangle from anchors, pivot and size within a parent rectangle and writes the
 * resulting position to the Transform. Code may also move the Transform directly, so the last
 * written position is remembered and a difference is taken back into the anchored position. A
 * counter of input changes, together with the parent rectangle, lets an unchanged element skip its
 * layout. Parents must be laid out before their children.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"

namespace Engine {

void RectTransform::Fields(FieldVisitor& v) {
    ++_inputs;  // a visitor may write any of them
    v("anchorMin", _anchorMin);
    v("anchorMax", _anchorMax);
    v("pivot", _pivot);
    v("sizeDelta", _sizeDelta);
    v("anchoredPosition", _anchoredPosition);
}

void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                        glm::vec2 anchoredPosition) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    // Also bumps _inputs, which covers the four fields set above.
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::AbsorbTransformMove() {
    if (!_laidOut) return;
    const glm::vec3 local = transform().localPosition();
    if (local.x != _written.x || local.y != _written.y) {
        _anchoredPosition = glm::vec2(local) - _anchorRef;
        _written = glm::vec2(local);
        ++_inputs;
    }
}

glm::vec2 RectTransform::anchoredPosition() {
    AbsorbTransformMove();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    _anchoredPosition = p;
    ++_inputs;
    if (!_laidOut) return;
    const glm::vec3 local = transform().localPosition();
    // Recorded along with the write, or AbsorbTransformMove would mistake it for an outside move.
    _written = _anchorRef + p;
    transform().SetLocalPosition(glm::vec3(_written, local.z));
}

void RectTransform::LayoutIn(const UiRect& parent) {
    if (_laidOut && _laidInputs == _inputs && _laidParent == parent) {
        const glm::vec3 local = transform().localPosition();
        if (local.x == _written.x && local.y == _written.y) return;  // placed as it stands
    }
    // Must run before _anchorRef is replaced, since the outside move was made relative to the old
    // one.
    AbsorbTransformMove();
    const glm::vec2 aMin = parent.min + _anchorMin * parent.size;
    const glm::vec2 aMax = parent.min + _anchorMax * parent.size;
    // Anchors at 0 and 1 in a 1080-wide parent with a sizeDelta of -40 give 1040; equal anchors
    // leave sizeDelta as the size.
    const glm::vec2 size = (aMax - aMin) + _sizeDelta;
    _rect.size = size;
    _rect.min = -_pivot * size;
    _anchorRef = aMin + (aMax - aMin) * _pivot;
    const glm::vec2 wanted = _anchorRef + _anchoredPosition;
    const glm::vec3 local = transform().localPosition();
    // The first layout overwrites any earlier x and y of the Transform; z is kept throughout.
    if (!_laidOut || local.x != wanted.x || local.y != wanted.y) {
        transform().SetLocalPosition(glm::vec3(wanted, local.z));
    }
    _written = wanted;
    _laidOut = true;
    _laidInputs = _inputs;
    _laidParent = parent;
}

void LayOutBranch(RectTransform& rect) {
    // The top keeps the rectangle its canvas gave it; everything below is placed inside it, from
    // the top down (a graph asks this every frame while its panel is hidden: no list is made).
    Transform* parent = rect.transform().parent();
    // Only the direct parent counts: one without a RectTransform ends the branch, and the element
    // below it is left as it is.
    RectTransform* above = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!above) return;
    LayOutBranch(*above);
    rect.LayoutIn(above->rect());
}

void RectTransform::SetRootRect(glm::vec2 size) {
    _sizeDelta = size;
    _rect.size = size;
    _rect.min = -_pivot * size;
    // The current place becomes the reference with a zero offset, so reference plus offset still
    // equals the local position.
    _anchorRef = glm::vec2(transform().localPosition());
    _anchoredPosition = glm::vec2(0.0f);
    _written = _anchorRef;
    _laidOut = true;
    ++_inputs;  // its values are the canvas's now: laid out in a parent again, it starts afresh
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat4& m = transform().localToWorldMatrix();
    const glm::vec2 a = _rect.min, b = _rect.max();
    auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // The rectangle is relative to the pivot, which is the local origin, so the matrix applies
    // directly. Order: bottom-left, top-left, top-right, bottom-right in local axes.
    return {w(a.x, a.y), w(a.x, b.y), w(b.x, b.y), w(b.x, a.y)};
}

}  // namespace Engine
