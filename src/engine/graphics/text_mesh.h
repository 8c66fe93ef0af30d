#pragma once
// Text standing in the world (price boards, labels over zones). It lies in its object's XY plane and
// reads correctly from a camera looking along the object's +Z; with faceCamera it turns to the view.
// Scene fields: "_text", "_size", "_color" (palette name, hex or numbers), "_anchor" (0 left,
// 1 centre, 2 right), "_faceCamera", "_outline".
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/renderer.h"

namespace Engine {

enum class TextMeshAnchor { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    // Height of one line in world units (before the object's scale).
    float size() const { return _size; }
    void SetSize(float s) { _size = s; }
    const glm::vec4& color() const { return _material.color; }
    void SetColor(const glm::vec4& c) { _material.color = c; }
    TextMeshAnchor anchor() const { return _anchor; }
    void SetAnchor(TextMeshAnchor a) { _anchor = a; }
    bool faceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool f) { _faceCamera = f; }
    // A soft dark copy just behind the letters, for labels over busy backgrounds.
    bool outline() const { return _outline; }

    std::vector<Material*> materials() override { return {&_material}; }
    void Fields(FieldVisitor& v) override;

private:
    std::string _text;
    float _size = 0.5f;
    Material _material{glm::vec4(0.17f, 0.18f, 0.21f, 1.0f)};
    TextMeshAnchor _anchor = TextMeshAnchor::Center;
    bool _faceCamera = false;
    bool _outline = false;
};

}  // namespace Engine
