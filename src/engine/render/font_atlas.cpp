/*
 * Bakes a fixed range of characters into a one-channel texture and turns UTF-8 text into textured
 * quads. Load fills the metrics, the glyph table and the texture, and needs a current GL context;
 * Layout returns nothing until the glyph table is filled. Layout decodes the text, splits it into
 * lines, measures each for its anchor and walks a pen along it, working in baked pixels and
 * scaling to text units at the end.
 */
#include "engine/render/font_atlas.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/log.h"

namespace Engine::Render {

namespace {
// Code points of a UTF-8 string; broken sequences become '?'.
std::vector<int> DecodeUtf8(std::string_view s) {
    std::vector<int> out;
    // The loop has no step of its own: each pass moves on by the bytes it consumed, which is at
    // least one.
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // These defaults stand for stray continuation bytes and invalid lead bytes, which match
        // none of the tests below.
        int cp = '?', len = 1;
        // The lead byte's high bits give the length and the rest start the value: 0xC3 0xA9 starts
        // with 3, then (3 << 6) | 0x29 makes 233.
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6) len = 2, cp = c & 0x1F;
        else if ((c >> 4) == 0xE) len = 3, cp = c & 0x0F;
        else if ((c >> 3) == 0x1E) len = 4, cp = c & 0x07;
        if (len > 1) {
            if (i + static_cast<size_t>(len) > s.size()) {
                cp = '?';
                len = 1;
            } else {
                for (int k = 1; k < len; ++k) {
                    const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
                    if ((cc >> 6) != 0x2) {
                        cp = '?';
                        // Only the bytes before the offending one are consumed, so it is decoded
                        // afresh: 0xE2 0x41 gives '?' and then 'A'.
                        len = k;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}
}  // namespace

FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

bool FontAtlas::Load(const std::string& ttfPath) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both end up as an empty vector, so one test covers both.
    if (ttf.empty()) {
        Log::Error("font: cannot read {}", ttfPath);
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Error("font: {} is not a TrueType font", ttfPath);
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;

    std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlas) * kAtlas);
    std::vector<stbtt_bakedchar> baked(kCount);
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kPixelHeight, bitmap.data(), kAtlas, kAtlas, kFirst, kCount,
                                          baked.data());
    // Not fatal: glyphs that did not fit keep the zeros the vector started with, so Layout draws
    // nothing for them and does not advance.
    if (rows <= 0) Log::Warning("font: {} did not fit the atlas; some letters are missing", ttfPath);
    _glyphs.clear();
    for (const stbtt_bakedchar& b : baked) {
        _glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                           static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    }

    if (!_texture) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Texels are single bytes with no row padding. The setting is global GL state, so the default
    // of 4 is put back below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    MipmapClampedTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

float FontAtlas::LineWidth(const std::vector<int>& codes) const {
    float w = 0;
    for (int cp : codes) {
        // Must match the mapping in Layout, or the measured width and the drawn width differ. 'A'
        // (65) takes slot 33; code 8364 is out of range and takes the slot of '?', 31.
        const int i = (cp >= kFirst && cp < kFirst + kCount) ? cp - kFirst : '?' - kFirst;
        w += _glyphs[static_cast<size_t>(i)].xadvance;
    }
    return w;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, TextMeshAnchor anchor) const {
    std::vector<GlyphQuad> quads;
    if (_glyphs.empty()) return quads;
    // Starting with one line keeps lines.back() valid and gives empty text a line count of 1.
    std::vector<std::vector<int>> lines(1);
    for (int cp : DecodeUtf8(text)) {
        if (cp == '\n') lines.emplace_back();
        else if (cp != '\r') lines.back().push_back(cp);
    }
    const float lineHeight = _ascent - _descent + _lineGap;  // pixels
    const float inv = 1.0f / (_ascent - _descent);           // one unit = one line's glyph height
    // The line gap counts only between lines. With ascent 50, descent -14 and no gap, two lines
    // give 64 + 64 = 128.
    const float blockHeight = (static_cast<float>(lines.size()) - 1) * lineHeight + (_ascent - _descent);
    // The block's top is half its height above the origin and the baseline lies one ascent lower:
    // 64 - 50 = 14 in that example.
    float baseline = blockHeight * 0.5f - _ascent;  // pixels, y up, first line
    const float tw = static_cast<float>(kAtlas);
    for (const auto& line : lines) {
        const float width = LineWidth(line);
        float x = anchor == TextMeshAnchor::Left ? 0.0f : anchor == TextMeshAnchor::Right ? -width : -width * 0.5f;
        for (int cp : line) {
            const int i = (cp >= kFirst && cp < kFirst + kCount) ? cp - kFirst : '?' - kFirst;
            const Glyph& g = _glyphs[static_cast<size_t>(i)];
            const float w = g.x1 - g.x0, h = g.y1 - g.y0;
            // A space has an empty box: it gets no quad but still moves the pen.
            if (w > 0 && h > 0) {
                // Baked offsets point down from the baseline; text space points up.
                const glm::vec2 topLeft(x + g.xoff, baseline - g.yoff);
                // Atlas rows run downward, so the quad's bottom edge takes the larger atlas y.
                quads.push_back({glm::vec2(topLeft.x, topLeft.y - h) * inv, glm::vec2(topLeft.x + w, topLeft.y) * inv,
                                 glm::vec2(g.x0 / tw, g.y1 / tw), glm::vec2(g.x1 / tw, g.y0 / tw)});
            }
            x += g.xadvance;
        }
        baseline -= lineHeight;
    }
    return quads;
}

}  // namespace Engine::Render
