// forecourt: the desktop game. A portrait window; the mouse (or a real touch) is the finger.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/screen.h"
#include "engine/input_sdl/sdl_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/services/device_setup.h"
#include "engine/services/haptics.h"
#include "engine/services/sdl/sdl_rumble_device.h"
#include "engine/ui/ui_system.h"
#include "engine/uidraw/ui_renderer.h"
#include "game/boot/component_catalog.h"
#include "screenshot.h"

namespace {

struct Options {
    std::string window = "540x960";
    std::string screenshot;
    int frames = 10;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string assets;
    std::string remoteConfig;
    std::string scene;
};

bool ParseWindow(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

void DrawOverlay(float frameMs, const Engine::Runtime& runtime) {
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.45f);
    ImGui::Begin("##frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs);
    Engine::Scene* scene = const_cast<Engine::Runtime&>(runtime).activeScene();
    ImGui::Text("Forecourt  %.2f ms", frameMs);
    ImGui::Text("scene: %s  objects: %zu", scene ? scene->name().c_str() : "-", runtime.ObjectCount());
    ImGui::End();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Forecourt - run a roadside fuel station"};
    Options o;
    app.add_option("--window", o.window, "Window size, WxH")->capture_default_str();
    app.add_option("--screenshot", o.screenshot, "Render --frames frames, write this PNG and exit");
    app.add_option("--frames", o.frames, "Frames to render before the screenshot")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/forecourt)");
    app.add_option("--assets", o.assets, "Folder of the game's data (scenes, prefabs)");
    app.add_option("--remote-config", o.remoteConfig, "JSON file whose values override the remote settings");
    app.add_option("--scene", o.scene, "Start in this scene of the build list instead of the first");
    app.set_version_flag("--version", std::string("forecourt ") + FORECOURT_VERSION);
    CLI11_PARSE(app, argc, argv);

    int width = 540, height = 960;
    if (!ParseWindow(o.window, width, height)) {
        std::fprintf(stderr, "--window: expected WxH, got %s\n", o.window.c_str());
        return 2;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Smooth edges on the low-poly shapes; fall back to none where multisampling is refused.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    const Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow("Forecourt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          windowFlags);
    if (!window) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window = SDL_CreateWindow("Forecourt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    }
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::fprintf(stderr, "OpenGL 3.3 context failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(o.screenshot.empty() ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    int exitCode = 0;
    {
        Engine::RuntimeOptions options;
        options.assetsDir = o.assets;
        options.seed = o.seed;
        options.headless = false;
        Engine::Runtime runtime(options);
        PebblewickGames::Game::Boot::RegisterAllComponents(runtime.registry());
        Engine::SetUpDeviceServices(o.dataDir, o.remoteConfig);
        Engine::Haptics::Current().SetDevice(std::make_unique<Engine::SdlRumbleDevice>());
        Engine::Render::SceneRenderer renderer;
        if (!renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
            std::fprintf(stderr, "the 3D renderer could not start; only the overlay is drawn\n");
        }
        // The UI over the scene: fonts go into ImGui's atlas before its first frame.
        Engine::UiRenderer uiRenderer;
        uiRenderer.Init("/usr/share/fonts/truetype/dejavu", runtime.AssetPath("ui"));
        Engine::SdlInput sdlInput(window);
        int fbw = 0, fbh = 0;
        SDL_GL_GetDrawableSize(window, &fbw, &fbh);
        Engine::Screen::SetResolution(fbw, fbh);
        if (!o.scene.empty()) {
            if (!runtime.scenes().LoadScene(o.scene)) exitCode = 2;
        } else if (runtime.scenes().sceneCountInBuildSettings() > 0) {
            runtime.scenes().LoadScene(0);
        }

        auto last = std::chrono::steady_clock::now();
        bool running = exitCode == 0;
        int frame = 0;
        float frameMs = 0;
        while (running) {
            SDL_Event event;
            sdlInput.BeginFrame();
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                sdlInput.Process(event, ImGui::GetIO().WantCaptureMouse, ImGui::GetIO().WantCaptureKeyboard);
                if (event.type == SDL_QUIT) running = false;
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    runtime.SendApplicationPause(true);
                }
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.SendApplicationPause(false);
                }
            }
            const auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (!o.screenshot.empty()) dt = 1.0f / 60.0f;  // screenshots are reproducible
            SDL_GL_GetDrawableSize(window, &fbw, &fbh);
            Engine::Screen::SetResolution(fbw, fbh);
            runtime.Step(dt);

            // The world through its cameras, then the overlay on top.
            renderer.Render(fbw, fbh);

            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            uiRenderer.Draw(Engine::UiSystem::Current().BuildDrawList(), fbw, fbh);
            DrawOverlay(frameMs, runtime);
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

            ++frame;
            if (!o.screenshot.empty() && frame >= o.frames) {
                if (!WriteScreenshot(o.screenshot, fbw, fbh)) {
                    std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
                    exitCode = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(window);
            frameMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - now).count();
            // The game asks for a frame rate (a phone's battery-friendly 30); honour it unless capturing.
            if (const int fps = runtime.targetFrameRate(); fps > 0 && o.screenshot.empty()) {
                const auto frameEnd = now + std::chrono::microseconds(1000000 / fps);
                std::this_thread::sleep_until(frameEnd);
            }
        }
        runtime.SendApplicationQuit();
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}
