#pragma once
// The rectangle of a UI element, a component next to the object's Transform.
//
// The Transform stays the single source of the element's pose: layout writes its local position
// (anchor reference point + anchoredPosition, relative to the parent's pivot) and code that moves
// the Transform directly (a joystick following the finger) is read back into anchoredPosition at
// the next layout. Under a screen-overlay canvas world units are screen pixels (origin bottom-left,
// +y up), so transform().position() of any element is where it is on screen.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace Engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    glm::vec2 anchoredPosition();
    void SetAnchorMin(glm::vec2 v) {
        _anchorMin = v;
        ++_inputs;
    }
    void SetAnchorMax(glm::vec2 v) {
        _anchorMax = v;
        ++_inputs;
    }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
        ++_inputs;
    }
    void SetPivot(glm::vec2 v) {
        _pivot = v;
        ++_inputs;
    }
    void SetSizeDelta(glm::vec2 v) {
        _sizeDelta = v;
        ++_inputs;
    }
    // Moves the Transform at once (when the element has been laid out), so a caller may read the
    // new position straight away.
    void SetAnchoredPosition(glm::vec2 p);

    // Changes whenever a value layout reads (anchors, pivot, size, anchored position) is set.
    unsigned long long inputsVersion() const { return _inputs; }

    // The rectangle in the element's own space (origin at its pivot), as of the last layout.
    const UiRect& rect() const { return _rect; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Anchors, pivot and size in one go, for code that builds UI.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
             glm::vec2 anchoredPosition);

    void Fields(FieldVisitor& v) override;

    // Layout: places this element inside its parent's rectangle (in the parent's own space). Does
    // nothing when neither that rectangle, nor the element's own values, nor its Transform's local
    // position changed since the last time: the UI lays out every element each frame.
    void LayoutIn(const UiRect& parentRect);
    // A root canvas sets its own rectangle directly.
    void SetRootRect(glm::vec2 size);

private:
    void AbsorbTransformMove();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _anchoredPosition{0.0f};
    UiRect _rect{glm::vec2(-50.0f), glm::vec2(100.0f)};
    glm::vec2 _anchorRef{0.0f};  // where anchoredPosition (0, 0) put the pivot at the last layout
    glm::vec2 _written{0.0f};    // the local position the last layout wrote
    bool _laidOut = false;
    // Counts changes of the values layout reads (anchors, pivot, size, anchored position); with the
    // parent's rectangle, what the last layout was made from.
    unsigned long long _inputs = 1;
    unsigned long long _laidInputs = 0;
    UiRect _laidParent;
};

// Lays out `rect` and the rectangles above it from the top of its UI tree, as the next layout pass
// would: for code that measures elements of a hidden panel, which the layout pass skips.
void LayOutBranch(RectTransform& rect);

}  // namespace Engine
