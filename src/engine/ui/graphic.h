#pragma once
// Something drawn by a canvas and hit by pointers: images, texts, lines.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace Engine {

class RectTransform;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // A colour multiplied over `color` at drawing (a button's pressed tint), kept apart so the
    // element's own colour stays what code set.
    glm::vec4 tint() const { return _tint; }
    void SetTint(glm::vec4 t) { _tint = t; }
    glm::vec4 drawColor() const { return color * _tint; }

    RectTransform* rectTransform() const;
    void Fields(FieldVisitor& v) override;

protected:
    // A graphic always has a rectangle: one is added when the object has none.
    void Awake() override;

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace Engine
