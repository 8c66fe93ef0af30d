/*
 * Exposes a text's settings to a field visitor, with the colour stored directly in the material
 * that also tints it.
 */
#include "engine/graphics/text_mesh.h"

#include "engine/core/field_visitor.h"
#include "engine/graphics/json_slots.h"

namespace Engine {

void TextMesh::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("_text", _text);
    v("_size", _size);
    VisitColor(v, "_color", _material.color);
    v("_anchor", _anchor);
    v("_faceCamera", _faceCamera);
    v("_outline", _outline);
}

}  // namespace Engine
