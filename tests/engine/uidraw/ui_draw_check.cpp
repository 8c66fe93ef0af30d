// Draws a HUD-like panel built with the UI tree through the desktop's UI renderer, writes the
// frame to a PNG and checks what is where. Exit code 0 when everything is in place.
#include <cstdio>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <glm/gtc/quaternion.hpp>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/uidraw/ui_renderer.h"

namespace {

constexpr int kW = 540, kH = 960;

Engine::GameObject* Box(const char* name, Engine::GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 size,
                        glm::vec2 pos, glm::vec4 color, const char* sprite) {
    auto* go = Engine::GameObject::Create(name, &parent->transform());
    go->AddComponent<Engine::RectTransform>()->Set(aMin, aMax, {0.5f, 0.5f}, size, pos);
    auto* img = go->AddComponent<Engine::Image>();
    img->color = color;
    img->sprite = sprite;
    return go;
}

Engine::Text* Label(const char* name, Engine::GameObject* parent, const char* text, float size, glm::vec4 color) {
    auto* go = Engine::GameObject::Create(name, &parent->transform());
    go->AddComponent<Engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->bold = true;
    return t;
}

void BuildHud(Engine::GameObject* canvas) {
    const glm::vec4 white(1), navy(0.13f, 0.2f, 0.33f, 0.92f), gold(1.0f, 0.78f, 0.15f, 1), green(0.2f, 0.75f, 0.35f, 1);
    // Money counter, top centre.
    auto* money = Box("Money", canvas, {0.5f, 1}, {0.5f, 1}, {420, 120}, {0, -110}, navy, "rounded_rect");
    Box("Coin", money, {0, 0.5f}, {0, 0.5f}, {90, 90}, {70, 0}, gold, "coin");
    Label("MoneyText", money, "1 250", 64, white);
    // Price panel in the middle with a filled anger bar and a graph line.
    auto* panel = Box("PricePanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 560}, {0, 120}, glm::vec4(0.97f, 0.95f, 0.9f, 1), "panel");
    Label("Title", Box("Header", panel, {0, 1}, {1, 1}, {0, 120}, {0, -60}, glm::vec4(0.95f, 0.45f, 0.2f, 1), "rounded_rect"),
          "FUEL PRICE 1.35", 56, white);
    auto* bar = Box("AngerBar", panel, {0.5f, 0}, {0.5f, 0}, {700, 60}, {0, 110}, glm::vec4(0.85f, 0.85f, 0.85f, 1), "rounded_rect");
    auto* fill = Box("AngerFill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0}, green, "rounded_rect");
    auto* fillImage = fill->GetComponent<Engine::Image>();
    fillImage->type = Engine::Image::Type::Filled;
    fillImage->fillMethod = Engine::Image::FillMethod::Horizontal;
    fillImage->SetFillAmount(0.6f);
    auto* graph = Engine::GameObject::Create("Graph", &panel->transform());
    graph->AddComponent<Engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 200}, {0, -10});
    auto* line = graph->AddComponent<Engine::UILineRenderer>();
    line->Points = {{-350, -80}, {-200, -20}, {-50, -50}, {100, 40}, {350, 90}};
    line->LineThickness = 10;
    line->color = glm::vec4(0.9f, 0.2f, 0.2f, 1);
    // A radial timer and a button at the bottom; the joystick at the lower left.
    auto* timer = Box("Timer", canvas, {1, 0}, {1, 0}, {160, 160}, {-120, 420}, gold, "ring");
    auto* timerImage = timer->GetComponent<Engine::Image>();
    timerImage->type = Engine::Image::Type::Filled;
    timerImage->fillMethod = Engine::Image::FillMethod::Radial360;
    timerImage->fillOrigin = 2;
    timerImage->SetFillAmount(0.7f);
    auto* buy = Box("BuyButton", canvas, {0.5f, 0}, {0.5f, 0}, {480, 150}, {0, 200}, green, "button");
    buy->AddComponent<Engine::Button>();
    Label("BuyText", buy, "BUY", 72, white);
    auto* base = Box("JoystickBase", canvas, {0, 0}, {0, 0}, {300, 300}, {250, 550}, white, "joystick_base");
    base->AddComponent<Engine::CanvasGroup>()->alpha = 0.8f;
    Box("JoystickKnob", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 130}, {50, 40}, white, "joystick_knob");
    Box("Arrow", canvas, {1, 1}, {1, 1}, {80, 120}, {-80, -110}, gold, "arrow");
    // A PNG sprite, tinted by the image colour (white keeps the file's own magenta).
    Box("Icon", canvas, {0, 1}, {0, 1}, {100, 100}, {80, -110}, white, "check_icon");
    // The same square picture in a wide box keeping its proportions: a square in the middle.
    Box("WideIcon", canvas, {0, 1}, {0, 1}, {200, 100}, {120, -300}, white, "check_icon")
        ->GetComponent<Engine::Image>()
        ->preserveAspect = true;
    // A level gauge filled from the bottom up to half its height.
    auto* gauge = Box("Gauge", canvas, {0, 0}, {0, 0}, {60, 140}, {150, 1480}, green, "");
    auto* gaugeImage = gauge->GetComponent<Engine::Image>();
    gaugeImage->type = Engine::Image::Type::Filled;
    gaugeImage->fillMethod = Engine::Image::FillMethod::Vertical;
    gaugeImage->fillOrigin = 0;
    gaugeImage->SetFillAmount(0.5f);
    // A mask that hides its own graphic clips a stripe three times its width.
    auto* window = Box("Window", canvas, {0, 0}, {0, 0}, {200, 100}, {650, 600}, white, "");
    window->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    Box("Stripe", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 40}, {0, 0}, glm::vec4(0.9f, 0.2f, 0.2f, 1), "");
    // A guidance arrow turned to point right: the picture turns with its element.
    Box("SideArrow", canvas, {0, 0}, {0, 0}, {80, 120}, {650, 480}, gold, "arrow")
        ->transform()
        .SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    // Two centred lines of different widths: each line is centred on its own.
    auto* note = Engine::GameObject::Create("Note", &canvas->transform());
    note->AddComponent<Engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 140}, {650, 1480});
    auto* noteText = note->AddComponent<Engine::Text>();
    noteText->text = "WWWWWWWW\nI";
    noteText->fontSize = 50;
    noteText->color = white;
    noteText->alignment = Engine::TextAnchor::MiddleCenter;
    noteText->bold = true;
}

// A 4 x 4 magenta PNG in the sprite folder, as a designer would drop one into assets/ui.
bool WriteIconPng(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<unsigned char> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 230;
        rgba[i + 1] = 20;
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    return stbi_write_png((folder / "check_icon.png").string().c_str(), 4, 4, 4, rgba.data(), 16) != 0;
}

struct Pixels {
    std::vector<unsigned char> data;
    int w, h;
    // (x, y) from the bottom-left, like the UI.
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

bool Near(glm::vec3 a, glm::vec3 b, float tol = 0.08f) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(tol))); }

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "ui_panel.png";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("ui", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    int failures = 0;
    {
        Engine::Runtime rt;
        Engine::UiRenderer ui;
        const std::filesystem::path sprites = std::filesystem::path(out).parent_path() / "ui_check_sprites";
        if (!WriteIconPng(sprites)) ++failures;
        if (!ui.Init("/usr/share/fonts/truetype/dejavu", sprites)) ++failures;
        Engine::InputSystem::Current().SetScreenSize({kW, kH});
        auto* canvas = Engine::GameObject::Create("Hud");
        canvas->AddComponent<Engine::Canvas>();
        BuildHud(canvas);
        rt.Step(1.0f / 60.0f);

        Pixels px{std::vector<unsigned char>(static_cast<size_t>(kW) * kH * 4), kW, kH};
        for (int frame = 0; frame < 3; ++frame) {  // ImGui shows windows from its second frame
            glViewport(0, 0, kW, kH);
            glClearColor(0.53f, 0.74f, 0.86f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::GetIO().DisplaySize = ImVec2(kW, kH);
            ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
            ImGui::NewFrame();
            ui.Draw(Engine::UiSystem::Current().BuildDrawList(), kW, kH);
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            glFinish();
        }
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data.data());
        // PNG rows go top-down.
        std::vector<unsigned char> flipped(px.data.size());
        for (int y = 0; y < kH; ++y) {
            std::copy_n(&px.data[static_cast<size_t>(kH - 1 - y) * kW * 4], kW * 4, &flipped[static_cast<size_t>(y) * kW * 4]);
        }
        if (!stbi_write_png(out, kW, kH, 4, flipped.data(), kW * 4)) {
            std::fprintf(stderr, "could not write %s\n", out);
            ++failures;
        }

        // Canvas units are half pixels at 540 x 960.
        struct Probe {
            const char* what;
            int x, y;
            glm::vec3 color;
        };
        const Probe probes[] = {
            {"sky behind the UI", 10, 10, {0.53f, 0.74f, 0.86f}},
            {"panel body", 140, 430, {0.97f, 0.95f, 0.9f}},
            {"header strip", 80, 660, {0.95f, 0.45f, 0.2f}},
            {"anger bar filled part", 120, 455, {0.2f, 0.75f, 0.35f}},
            {"anger bar empty part", 400, 455, {0.85f, 0.85f, 0.85f}},
            {"buy button", 170, 100, {0.2f, 0.75f, 0.35f}},
            {"PNG sprite", 40, 905, {230 / 255.0f, 20 / 255.0f, 200 / 255.0f}},
            {"PNG kept square: middle", 60, 810, {230 / 255.0f, 20 / 255.0f, 200 / 255.0f}},
            {"PNG kept square: wide box's edge", 15, 810, {0.53f, 0.74f, 0.86f}},
            {"gauge: filled bottom half", 75, 715, {0.2f, 0.75f, 0.35f}},
            {"gauge: empty top half", 75, 765, {0.53f, 0.74f, 0.86f}},
            // The timer ring runs clockwise from the top for 70 %: the right and the bottom are
            // drawn, the left (past 8 o'clock) is not.
            {"timer ring at 3 o'clock", 516, 210, {1.0f, 0.78f, 0.15f}},
            {"timer ring at 6 o'clock", 480, 174, {1.0f, 0.78f, 0.15f}},
            {"timer ring at 9 o'clock", 444, 210, {0.53f, 0.74f, 0.86f}},
            {"masked stripe inside the mask", 325, 300, {0.9f, 0.2f, 0.2f}},
            {"masked stripe left of the mask", 225, 300, {0.53f, 0.74f, 0.86f}},
            {"masked stripe right of the mask", 425, 300, {0.53f, 0.74f, 0.86f}},
            {"hidden mask graphic", 325, 320, {0.53f, 0.74f, 0.86f}},
            {"turned arrow: head on the right", 345, 240, {1.0f, 0.78f, 0.15f}},
            {"turned arrow: shaft on the left", 305, 240, {1.0f, 0.78f, 0.15f}},
            {"turned arrow: beside the shaft", 305, 252, {0.53f, 0.74f, 0.86f}},
            {"turned arrow: above its middle", 325, 257, {0.53f, 0.74f, 0.86f}},
            {"money counter", 340, 905, {0.13f * 0.92f + 0.53f * 0.08f, 0.2f * 0.92f + 0.74f * 0.08f, 0.33f * 0.92f + 0.86f * 0.08f}},
        };
        for (const Probe& p : probes) {
            const glm::vec3 got = px.At(p.x, p.y);
            if (!Near(got, p.color)) {
                std::fprintf(stderr, "%s at (%d, %d): got %.2f %.2f %.2f, want %.2f %.2f %.2f\n", p.what, p.x, p.y, got.r,
                             got.g, got.b, p.color.r, p.color.g, p.color.b);
                ++failures;
            }
        }
        // Text was drawn: the button's middle row has white glyph pixels.
        int white = 0;
        for (int x = 170; x < 370; ++x) white += Near(px.At(x, 100), glm::vec3(1)) ? 1 : 0;
        if (white < 5) {
            std::fprintf(stderr, "no text on the button (%d white pixels)\n", white);
            ++failures;
        }
        // The note's short second line ("I", rows 729..737) sits under the middle of the long one
        // (x = 325), not at the long line's left end (about x = 225).
        auto glyphs = [&](int x0, int x1) {
            int n = 0;
            for (int y = 729; y <= 737; ++y) {
                for (int x = x0; x <= x1; ++x) n += glm::all(glm::greaterThan(px.At(x, y), glm::vec3(0.95f))) ? 1 : 0;
            }
            return n;
        };
        if (glyphs(315, 335) == 0 || glyphs(195, 255) != 0) {
            std::fprintf(stderr, "the note's second line is not centred (%d pixels in the middle, %d at the left)\n",
                         glyphs(315, 335), glyphs(195, 255));
            ++failures;
        }
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (failures == 0) std::printf("UI panel drawn and checked: %s\n", out);
    return failures == 0 ? 0 : 1;
}
