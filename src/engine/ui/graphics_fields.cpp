// Fields of the plain UI components (groups, graphics, masks).
#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"

namespace Engine {

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

// Walks from the object to the root, so alphas multiply: 0.5 here under a parent's 0.8 gives 0.4,
// while one false switches a flag off for the whole result. With no groups the defaults remain:
// opaque, interactable and blocking.
GroupState EffectiveGroupState(const GameObject& obj) {
    GroupState s;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            // A disabled group is skipped entirely, including its ignoreParentGroups.
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Tested after the group's own values are combined, so it still counts itself and cuts
            // off only what comes later in the walk.
            if (g->ignoreParentGroups) return s;
        }
    }
    return s;
}

// Looked up on each call; Awake below adds the component when it is absent.
RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Graphic::Fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

// NaN needs its own test because its comparisons are false, so clamp would return it unchanged.
void Image::SetFillAmount(float v) { _fillAmount = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillAmount", _fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
    // The visitor gets the raw field and may write any number to it; passing it back through the
    // setter restores the [0, 1] range.
    SetFillAmount(_fillAmount);
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
    v("resizeTextForBestFit", resizeTextForBestFit);
}

void UILineRenderer::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("Points", Points);
    v("LineThickness", LineThickness);
}

void Mask::Fields(FieldVisitor& v) { v("showMaskGraphic", showMaskGraphic); }

}  // namespace Engine
