/*
 * Turns the UI's draw commands into ImGui draw calls for shapes, PNG pictures, text and lines.
 * Init loads the fonts before the first frame; Draw then walks the commands in list order, so
 * later ones cover earlier ones. Corners arrive in framebuffer pixels with y up and are flipped to
 * ImGui units with y down before the helpers see them. An image becomes a radial fan, a quad with
 * a texture from the cache behind TextureFor, or a shape from DrawShape, which also steps in when
 * no picture could be loaded.
 */
#include "engine/uidraw/ui_renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <imgui.h>
#include <stb_image.h>

#include "engine/core/log.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFontBakeSize = 48.0f;  // glyphs are baked once and scaled

// P flips y as well as scaling: with height 1080 and scale 2, the pixel (200, 1000) near the top
// becomes (100, 40). The flip swaps which corner of a rectangle has the smaller y, so rectangles
// need their y values exchanged after conversion.
struct Frame {
    float scale;  // framebuffer pixels per ImGui unit
    float height;
    ImVec2 P(glm::vec2 p) const { return ImVec2(p.x / scale, (height - p.y) / scale); }
};

ImU32 Col(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
// Alpha is left out of the scaling, so a shaded part stays as opaque as the rest of its shape.
glm::vec4 Shade(glm::vec4 c, float k) { return glm::vec4(glm::vec3(c) * k, c.a); }

struct Box {
    ImVec2 min, max;
    ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
    float w() const { return max.x - min.x; }
    float h() const { return max.y - min.y; }
};

// The upright box around the four corners. For a turned element it is larger than the element
// itself, which is why DrawShape measures round shapes from the corners instead.
Box BoundsOf(const ImVec2 (&q)[4]) {
    Box b{q[0], q[0]};
    for (const ImVec2& p : q) {
        b.min = ImVec2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
        b.max = ImVec2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
    }
    return b;
}

// A point of the element's own rectangle, turned and scaled with it: s across (0 left, 1 right),
// t up (0 bottom, 1 top).
ImVec2 Local(const ImVec2 (&q)[4], float s, float t) {
    // Corners run bottom-left, top-left, top-right, bottom-right, so q[0] to q[3] is the element's
    // bottom side and q[0] to q[1] its left side. Only these three are used, which is exact as
    // long as the corners form a parallelogram.
    return ImVec2(q[0].x + (q[3].x - q[0].x) * s + (q[1].x - q[0].x) * t,
                  q[0].y + (q[3].y - q[0].y) * s + (q[1].y - q[0].y) * t);
}

float Distance(ImVec2 a, ImVec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

void DrawShape(ImDrawList* dl, const std::string& sprite, const ImVec2 (&q)[4], const Box& b, glm::vec4 color) {
    const ImU32 col = Col(color);
    // Round shapes take the element's own centre and sides, so a turned element keeps its size.
    const ImVec2 c = Local(q, 0.5f, 0.5f);
    // Half the shorter side, the unit for nearly all proportions below: a 200 by 80 element gives
    // r = 40, and its rounded_rect gets a corner radius of 20.
    const float r = std::min(Distance(q[0], q[3]), Distance(q[0], q[1])) * 0.5f;
    if (sprite.empty() || sprite == "square") {
        dl->AddQuadFilled(q[0], q[1], q[2], q[3], col);
    } else if (sprite == "rounded_rect" || sprite == "button") {
        dl->AddRectFilled(b.min, b.max, col, r * 0.5f);
    } else if (sprite == "panel") {
        // The shadow goes in first so that the panel covers all but its lower rim; adding to y
        // moves it down. Corner rounding stops growing at 24 units, which a panel reaches at r =
        // 80.
        dl->AddRectFilled(ImVec2(b.min.x, b.min.y + r * 0.06f), ImVec2(b.max.x, b.max.y + r * 0.06f),
                          Col(glm::vec4(0, 0, 0, color.a * 0.25f)), std::min(24.0f, r * 0.3f));
        dl->AddRectFilled(b.min, b.max, col, std::min(24.0f, r * 0.3f));
    } else if (sprite == "circle") {
        dl->AddCircleFilled(c, r, col, 48);
    } else if (sprite == "ring") {
        // The stroke is centred on its radius, so it spans 0.81 r to 0.99 r and stays inside the
        // element.
        dl->AddCircle(c, r * 0.9f, col, 48, r * 0.18f);
    } else if (sprite == "joystick_base") {
        dl->AddCircleFilled(c, r, Col(glm::vec4(glm::vec3(color) * 0.2f, color.a * 0.35f)), 64);
        dl->AddCircle(c, r * 0.94f, col, 64, std::max(2.0f, r * 0.08f));
    } else if (sprite == "joystick_knob") {
        dl->AddCircleFilled(c, r, col, 48);
        // A pale highlight towards the upper left. Its farthest point lies about 0.73 r from the
        // centre (0.28 r of offset plus 0.45 r), so it does not spill over the knob's edge.
        dl->AddCircleFilled(ImVec2(c.x - r * 0.2f, c.y - r * 0.2f), r * 0.45f,
                            Col(glm::vec4(1, 1, 1, color.a * 0.35f)), 32);
    } else if (sprite == "coin") {
        // Painted from the outside in: a darker rim, the lighter face over it, then an embossed
        // ring. Changing the order would hide the smaller parts under the larger ones.
        dl->AddCircleFilled(c, r, Col(Shade(color, 0.8f)), 40);
        dl->AddCircleFilled(c, r * 0.78f, col, 40);
        dl->AddCircle(c, r * 0.55f, Col(Shade(color, 0.75f)), 32, std::max(1.5f, r * 0.1f));
    } else if (sprite == "arrow") {
        // Points to the element's top, a head over a shaft, and turns with the element (guidance
        // arrows are rotated towards their target).
        const float neck = 0.55f, overlap = 0.5f / std::max(Distance(q[0], q[1]), 1.0f);
        dl->AddTriangleFilled(Local(q, 0.5f, 1.0f), Local(q, 1.0f, neck), Local(q, 0.0f, neck), col);
        // The shaft runs half a unit into the head so that no gap shows where the two smoothed
        // edges meet. The overlap is a share of the element's height, 0.005 for a height of 100,
        // and the floor of 1 in its divisor guards against a zero height.
        dl->AddQuadFilled(Local(q, 0.32f, 0.0f), Local(q, 0.32f, neck + overlap), Local(q, 0.68f, neck + overlap),
                          Local(q, 0.68f, 0.0f), col);
    } else if (sprite == "play") {
        // A triangle pointing to the element's right (video buttons), turning with the element.
        dl->AddTriangleFilled(Local(q, 0.1f, 1.0f), Local(q, 0.95f, 0.5f), Local(q, 0.1f, 0.0f), col);
    } else if (sprite == "star") {
        // Five points around the centre, a fan of triangles (ImGui fills convex shapes only).
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up (-90 degrees with y down) and steps by 36 degrees. Even points
            // are the tips at r and odd ones the notches at 0.45 r, so point 0 is the top tip.
            const float a = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
            const float rr = i % 2 == 0 ? r : r * 0.45f;
            pts[i] = ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
        }
        // Filled without edge smoothing (smoothed triangles leave seams inside), then outlined smooth.
        const ImDrawListFlags flags = dl->Flags;
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
        // The modulo closes the fan: the last triangle joins point 9 back to point 0.
        for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
        // The flags belong to the whole draw list, so they must be put back or later shapes would
        // lose their smooth edges too.
        dl->Flags = flags;
        dl->AddPolyline(pts, 10, col, ImDrawFlags_Closed, 1.0f);
    } else if (sprite == "vignette") {
        // A glow along the screen's edges that fades towards the middle.
        const float band = std::min(b.w(), b.h()) * 0.22f;
        // The same colour with zero alpha, not plain transparent black: the blend across a band
        // then changes only the opacity and does not darken on the way.
        const ImU32 none = Col(glm::vec4(glm::vec3(color), 0.0f));
        // Colours are given clockwise from the upper left. The four bands overlap in the corners,
        // so the glow is stronger there.
        dl->AddRectFilledMultiColor(b.min, ImVec2(b.max.x, b.min.y + band), col, col, none, none);
        dl->AddRectFilledMultiColor(ImVec2(b.min.x, b.max.y - band), b.max, none, none, col, col);
        dl->AddRectFilledMultiColor(b.min, ImVec2(b.min.x + band, b.max.y), col, none, none, col);
        dl->AddRectFilledMultiColor(ImVec2(b.max.x - band, b.min.y), b.max, none, col, col, none);
    } else if (sprite == "haptic_on" || sprite == "haptic_off") {
        // A phone, with vibration marks beside it or struck through.
        const float w = r * 0.55f, h = r * 0.95f, stroke = std::max(1.5f, r * 0.12f);
        dl->AddRect(ImVec2(c.x - w * 0.5f, c.y - h * 0.5f), ImVec2(c.x + w * 0.5f, c.y + h * 0.5f), col, r * 0.12f, 0,
                    stroke);
        dl->AddLine(ImVec2(c.x - w * 0.15f, c.y + h * 0.32f), ImVec2(c.x + w * 0.15f, c.y + h * 0.32f), col, stroke);
        if (sprite == "haptic_on") {
            for (float side : {-1.0f, 1.0f}) {
                // The marks shrink with distance from the phone. With r = 100 the inner one stands
                // 47.5 from the centre and reaches 26.6 up and down, the outer one 69.5 and 15.2.
                const float x = c.x + side * (w * 0.5f + r * 0.2f);
                dl->AddLine(ImVec2(x, c.y - h * 0.28f), ImVec2(x, c.y + h * 0.28f), col, stroke);
                const float x2 = c.x + side * (w * 0.5f + r * 0.42f);
                dl->AddLine(ImVec2(x2, c.y - h * 0.16f), ImVec2(x2, c.y + h * 0.16f), col, stroke);
            }
        } else {
            dl->AddLine(ImVec2(c.x - r * 0.62f, c.y - r * 0.62f), ImVec2(c.x + r * 0.62f, c.y + r * 0.62f), col,
                        stroke * 1.2f);
        }
    } else {
        // Names that match no shape end as a plain rectangle in the command's colour. Draw also
        // comes here for a sprite whose PNG could not be loaded, so the element still shows.
        dl->AddQuadFilled(q[0], q[1], q[2], q[3], col);
    }
}

// Radial fills: centre, start angle (ImGui's y-down angles) and full sweep of each method.
void RadialGeometry(int method, int origin, const Box& b, ImVec2& center, float& start, float& sweep,
                    float& radius) {
    // The radius is chosen to reach the box's far corners: half the diagonal from the centre, the
    // whole diagonal from an edge or a corner. DrawRadial's clip cuts away what sticks out.
    const float diag = std::sqrt(b.w() * b.w() + b.h() * b.h());
    if (method == 4) {  // Radial360: origin 0 bottom, 1 right, 2 top, 3 left
        const float starts[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
        center = b.center();
        // An origin outside 0 to 3 takes the nearest valid one, which keeps the table lookup in
        // bounds.
        start = starts[std::clamp(origin, 0, 3)];
        sweep = 2 * kPi;
        radius = diag * 0.5f;
    } else if (method == 3) {  // Radial180: around the middle of an edge
        const ImVec2 centers[4] = {ImVec2(b.center().x, b.max.y), ImVec2(b.min.x, b.center().y),
                                   ImVec2(b.center().x, b.min.y), ImVec2(b.max.x, b.center().y)};
        const float starts[4] = {kPi, -kPi * 0.5f, 0.0f, kPi * 0.5f};
        const int o = std::clamp(origin, 0, 3);
        center = centers[o];
        start = starts[o];
        sweep = kPi;
        radius = diag;
    } else {  // Radial90: around a corner, 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
        const ImVec2 centers[4] = {ImVec2(b.min.x, b.max.y), b.min, ImVec2(b.max.x, b.min.y), b.max};
        const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
        const int o = std::clamp(origin, 0, 3);
        center = centers[o];
        start = starts[o];
        sweep = kPi * 0.5f;
        radius = diag;
    }
}

void DrawRadial(ImDrawList* dl, const UiDrawCommand& cmd, const Box& b, ImU32 col) {
    ImVec2 center;
    float start, sweep, radius;
    RadialGeometry(cmd.fillMethod, cmd.fillOrigin, b, center, start, sweep, radius);
    // The fraction becomes an angle: 0.25 of a Radial360 sweep is a quarter turn, 0.25 of a
    // Radial90 sweep only 22.5 degrees.
    const float amount = std::clamp(cmd.fillAmount, 0.0f, 1.0f) * sweep;
    const float dir = cmd.fillClockwise ? 1.0f : -1.0f;  // clockwise on screen is +angle in y-down
    // A ring is stroked as an arc because a fan from the centre would fill its hole. It returns
    // before the clip is pushed, so there is nothing to pop.
    if (cmd.sprite == "ring") {
        const float r = std::min(b.w(), b.h()) * 0.5f;
        dl->PathArcTo(b.center(), r * 0.9f, start, start + dir * amount, 48);
        dl->PathStroke(col, 0, r * 0.18f);
        return;
    }
    // Convex slices of at most a quarter turn, clipped to the element's box.
    dl->PushClipRect(b.min, b.max, true);
    const float r = cmd.sprite == "circle" || cmd.sprite == "coin" ? std::min(b.w(), b.h()) * 0.5f : radius;
    // A pie slice wider than half a turn is not convex, which PathFillConvex requires, hence the
    // steps. A fill of 0.6 of a full circle (3.77 radians) gives slices of 1.57, 1.57 and 0.63.
    // The small tolerance avoids a sliver left by rounding, and an amount of 0 draws nothing.
    for (float done = 0; done < amount - 1e-4f;) {
        const float step = std::min(kPi * 0.5f, amount - done);
        dl->PathLineTo(center);
        dl->PathArcTo(center, r, start + dir * done, start + dir * (done + step), 16);
        dl->PathFillConvex(col);
        done += step;
    }
    dl->PopClipRect();
}

// The lines of a text: broken at '\n' and wrapped at word ends to fit `wrap`, the blanks at a
// wrap left out, as ImGui's own wrapped drawing would lay them out.
std::vector<std::pair<const char*, const char*>> WrapLines(const ImFont& font, float size, float wrap,
                                                           const std::string& text) {
    // The pairs point into `text` itself, so the string must stay alive and unchanged while the
    // lines are used.
    std::vector<std::pair<const char*, const char*>> lines;
    const float scale = size / font.FontSize;
    const char* s = text.c_str();
    const char* const end = s + text.size();
    for (;;) {
        // One pass per paragraph. An empty paragraph still yields an empty line, so "a\n" gives
        // two lines and an empty text gives one.
        const char* nl = std::find(s, end, '\n');
        const char* p = s;
        for (;;) {
            const char* eol = p < nl ? font.CalcWordWrapPositionA(scale, p, nl, wrap) : nl;
            if (eol <= p && p < nl) {  // a word wider than the box: at least one character per line
                // Continuation bytes of UTF-8 (binary 10xxxxxx) are taken along, so a character of
                // several bytes is not split between lines. Moving on by at least one byte also
                // keeps the loop from hanging.
                eol = p + 1;
                while (eol < nl && (static_cast<unsigned char>(*eol) & 0xC0) == 0x80) ++eol;
            }
            lines.emplace_back(p, eol);
            p = eol;
            while (p < nl && (*p == ' ' || *p == '\t')) ++p;
            // Blanks at the end of a paragraph are used up by now, so they do not produce an extra
            // empty line.
            if (p >= nl) break;
        }
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

}  // namespace

UiRenderer::~UiRenderer() {
    for (auto& [name, tex] : _textures) {
        // Needs the GL context that made the textures to be current still. Entries with id 0 hold
        // no texture, and the fonts belong to ImGui's atlas.
        if (tex.id) glDeleteTextures(1, &tex.id);
    }
}

bool UiRenderer::Init(const std::filesystem::path& fontFolder, const std::filesystem::path& spriteFolder) {
    _spriteFolder = spriteFolder;
    ImGuiIO& io = ImGui::GetIO();
    // ImGui takes the first font in the atlas as its default, so this has to come before the UI
    // fonts are added.
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();  // the debug overlay keeps ImGui's font
    const auto regular = (fontFolder / "DejaVuSans.ttf").string();
    const auto bold = (fontFolder / "DejaVuSans-Bold.ttf").string();
    std::error_code ec;
    // The check comes first because ImGui asserts on a font file it cannot open. Passing an error
    // code keeps exists from throwing.
    if (std::filesystem::exists(regular, ec)) _regular = io.Fonts->AddFontFromFileTTF(regular.c_str(), kFontBakeSize);
    if (std::filesystem::exists(bold, ec)) _bold = io.Fonts->AddFontFromFileTTF(bold.c_str(), kFontBakeSize);
    if (!_regular) {
        Log::Error("UI font not found: {}", regular);
        return false;
    }
    // Only the regular font is required; bold text falls back to it.
    if (!_bold) _bold = _regular;
    return true;
}

// Loads on first use and remembers the outcome, failures included, so a missing file is not looked
// for again in later frames. The GL context must be current. The returned reference stays valid as
// more sprites are added, since unordered_map does not move its elements.
const UiRenderer::Texture& UiRenderer::TextureFor(const std::string& sprite) {
    auto it = _textures.find(sprite);
    if (it != _textures.end()) return it->second;
    Texture texture;
    unsigned tex = 0;
    // Sprite names come from scene files: a plain file name inside the sprite folder only.
    const bool safe = !sprite.empty() && sprite.find("..") == std::string::npos && sprite.front() != '/' &&
                      sprite.find('\\') == std::string::npos;
    // A name turned down by the test above touches no file; it goes into the cache with id 0 like
    // a failed load.
    if (safe && !_spriteFolder.empty()) {
        const auto path = (_spriteFolder / (sprite + ".png")).string();
        int w = 0, h = 0, n = 0;
        // The final 4 makes stb_image return four channels whatever the file holds, matching the
        // GL_RGBA upload below.
        if (unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            // GL's default minifying filter expects mipmaps, and none are made here; without this
            // line the texture would be incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
            texture = Texture{tex, w, h};
        }
    }
    return _textures.emplace(sprite, texture).first->second;
}

void UiRenderer::Draw(const UiDrawList& list, int fbw, int fbh, ImDrawList* dl) {
    if (!dl) dl = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = io.DisplaySize.x > 0 ? static_cast<float>(fbw) / io.DisplaySize.x : 1.0f;
    // A framebuffer width of 0 would give a scale of 0, and Frame divides by it, so 1 is used
    // instead.
    const Frame f{scale > 0 ? scale : 1.0f, static_cast<float>(fbh)};
    // The names DrawShape knows. A shape added there should be listed here too: otherwise
    // TextureFor tries a PNG of that name first, and one that exists is drawn in its place.
    static const char* kShapes[] = {"",     "square",   "rounded_rect", "button",        "panel",         "circle",
                                    "ring", "arrow",    "play",         "joystick_base", "joystick_knob", "coin",
                                    "star", "vignette", "haptic_on",    "haptic_off"};

    for (const UiDrawCommand& cmd : list.commands) {
        const bool clipped = cmd.clip.size.x >= 0;
        if (clipped) {
            const ImVec2 a = f.P(cmd.clip.min), b = f.P(cmd.clip.max());
            // After the flip, a holds the larger y and b the smaller, so their y values are
            // exchanged to give ImGui an upper-left and a lower-right corner. The rectangle is
            // intersected with the clip already in force.
            dl->PushClipRect(ImVec2(a.x, b.y), ImVec2(b.x, a.y), true);
        }
        ImVec2 q[4];
        for (int i = 0; i < 4; ++i) q[i] = f.P(cmd.corners[i]);
        const Box box = BoundsOf(q);
        switch (cmd.kind) {
            case UiDrawCommand::Kind::Image: {
                const ImU32 col = Col(cmd.color);
                // Methods 0 and 1 are the straight fills handled below, 2 and up the radial ones.
                // This break comes before the fill's own clip is pushed, so no pop is owed for it.
                if (cmd.filled && cmd.fillMethod >= 2) {
                    DrawRadial(dl, cmd, box, col);
                    break;
                }
                Box part = box;
                if (cmd.filled) {
                    const float a = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
                    if (cmd.fillMethod == 0) {  // horizontal: from the left (0) or the right (1)
                        // For a box from x = 100 to 300 and an amount of 0.25, origin 1 keeps 250
                        // to 300 and any other origin 100 to 150.
                        if (cmd.fillOrigin == 1) part.min.x = box.max.x - box.w() * a;
                        else part.max.x = box.min.x + box.w() * a;
                    } else {  // vertical: from the bottom (0) or the top (1)
                        if (cmd.fillOrigin == 1) part.max.y = box.min.y + box.h() * a;
                        else part.min.y = box.max.y - box.h() * a;
                    }
                    // A partial fill is cut by clipping, so the picture or shape keeps its full
                    // size instead of being squeezed.
                    dl->PushClipRect(part.min, part.max, true);
                }
                const bool isShape = std::find_if(std::begin(kShapes), std::end(kShapes), [&](const char* s) {
                                         return cmd.sprite == s;
                                     }) != std::end(kShapes);
                static const Texture kNone;
                const Texture& tex = isShape ? kNone : TextureFor(cmd.sprite);
                if (tex.id) {
                    ImVec2 quad[4] = {q[0], q[1], q[2], q[3]};
                    if (cmd.preserveAspect && tex.width > 0 && tex.height > 0 && box.w() > 0 && box.h() > 0) {
                        // Shrink towards the centre along the side that is too long for the picture.
                        const float want = static_cast<float>(tex.width) / static_cast<float>(tex.height);
                        const float have = box.w() / box.h();
                        // One factor is 1 and the other below it, or both are 1. A square picture
                        // in a 200 by 100 box has want 1 and have 2, so sx is 0.5 and it is drawn
                        // 100 by 100 in the middle.
                        const float sx = have > want ? want / have : 1.0f, sy = have > want ? 1.0f : have / want;
                        const ImVec2 c = box.center();
                        for (ImVec2& p : quad) p = ImVec2(c.x + (p.x - c.x) * sx, c.y + (p.y - c.y) * sy);
                    }
                    // The corners are passed from the top-left clockwise to match the texture
                    // coordinates. stb_image delivers the top row first, so v = 0 is the picture's
                    // top and no flip is needed.
                    dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex.id)), quad[1], quad[2],
                                     quad[3], quad[0], ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), col);
                } else {
                    DrawShape(dl, cmd.sprite, q, box, cmd.color);
                }
                if (cmd.filled) dl->PopClipRect();
                break;
            }
            case UiDrawCommand::Kind::Text: {
                ImFont* font = cmd.bold ? _bold : _regular;
                // Reached when Init found no font or was not called.
                if (!font) font = ImGui::GetFont();
                const float size = cmd.fontSize / f.scale;
                const float wrap = std::max(1.0f, box.w());
                // Every line is aligned on its own (ImGui would start each wrapped line at the left).
                const auto lines = WrapLines(*font, size, wrap, cmd.text);
                const float height = size * static_cast<float>(lines.size());
                // Alignment counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1,
                // the middle right.
                const int col = cmd.alignment % 3, row = cmd.alignment / 3;  // upper, middle, lower
                float y = box.min.y;
                if (row == 1) y = box.center().y - height * 0.5f;
                if (row == 2) y = box.max.y - height;
                for (const auto& [begin, end] : lines) {
                    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
                    float x = box.min.x;
                    if (col == 1) x = box.center().x - width * 0.5f;
                    if (col == 2) x = box.max.x - width;
                    // An empty line draws nothing but still moves y down, which keeps blank lines
                    // in the text.
                    if (begin != end) dl->AddText(font, size, ImVec2(x, y), Col(cmd.color), begin, end);
                    y += size;
                }
                break;
            }
            case UiDrawCommand::Kind::Line: {
                std::vector<ImVec2> pts;
                pts.reserve(cmd.points.size());
                for (glm::vec2 p : cmd.points) pts.push_back(f.P(p));
                // The line is left open, from first point to last, and is at least one ImGui unit
                // thick so thin lines do not fade away.
                dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), Col(cmd.color), 0,
                                std::max(1.0f, cmd.thickness / f.scale));
                break;
            }
        }
        // The cases leave by break rather than continue, so this pop is reached for each clipped
        // command and the clip does not leak into the next one.
        if (clipped) dl->PopClipRect();
    }
}

}  // namespace Engine
