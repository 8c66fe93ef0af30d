#pragma once
// A TrueType font baked into one texture (Latin-1), and text laid out as quads in text space:
// x to the right, y up, one unit per line height, the block centred vertically on the origin.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/text_mesh.h"
#include "engine/render/gl.h"

namespace Engine::Render {

struct GlyphQuad {
    glm::vec2 min, max;      // text space
    glm::vec2 uvMin, uvMax;  // atlas
};

class FontAtlas {
public:
    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False (logged) when the file cannot be read or is not a font.
    bool Load(const std::string& ttfPath);
    bool loaded() const { return _texture != 0; }
    GLuint texture() const { return _texture; }

    // UTF-8 text, "\n" starts a new line; characters outside Latin-1 show as '?'.
    std::vector<GlyphQuad> Layout(std::string_view text, TextMeshAnchor anchor) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, xadvance;
    };
    static constexpr int kFirst = 32, kCount = 224, kAtlas = 1024;
    static constexpr float kPixelHeight = 64.0f;
    float LineWidth(const std::vector<int>& codes) const;

    GLuint _texture = 0;
    std::vector<Glyph> _glyphs;
    float _ascent = 0, _descent = 0, _lineGap = 0;  // pixels
};

}  // namespace Engine::Render
