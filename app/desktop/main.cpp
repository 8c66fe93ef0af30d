// forecourt: the desktop game. A portrait window; the mouse (or a real touch) is the finger.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "common/command_line_checks.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl/sdl_mixer_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/input/input_system.h"
#include "engine/input_sdl/sdl_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/services/device_setup.h"
#include "engine/services/haptics.h"
#include "engine/services/sdl/sdl_rumble_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_system.h"
#include "engine/uidraw/ui_renderer.h"
#include "game/boot/component_catalog.h"
#include "game/core/characters/player.h"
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
    std::vector<std::string> taps;  // UI elements pressed by name before a screenshot
    bool focusLoss = false;         // the window loses focus before a screenshot
    std::string walkTo;             // a place the player walks to first (before the taps)

    bool capturing() const { return !screenshot.empty(); }
};

struct WindowSize {
    int width = 540;
    int height = 960;
};

// The window with its GL context; both or neither.
struct GameWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
};

bool ParseWindow(const std::string& text, WindowSize& size) {
    return std::sscanf(text.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 && size.height > 0;
}

// Fills the options; an exit code when the program should stop here (help, version, a bad option).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    CLI::App app{"Forecourt - run a roadside fuel station"};
    app.add_option("--window", o.window, "Window size, WxH")->capture_default_str();
    app.add_option("--screenshot", o.screenshot, "Render --frames frames, write this PNG and exit");
    app.add_option("--frames", o.frames, "Frames to render before the screenshot")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--seed", o.seed, "Seed of the random source")->check(Forecourt::CommandLine::Seed64());
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/forecourt)");
    app.add_option("--assets", o.assets, "Folder of the game's data (scenes, prefabs)")->check(CLI::ExistingDirectory);
    app.add_option("--remote-config", o.remoteConfig, "JSON file whose values override the remote settings")
        ->check(CLI::ExistingFile);
    app.add_option("--scene", o.scene, "Start in this scene of the build list instead of the first");
    app.add_option("--tap", o.taps, "Press these UI elements by name, one after another (for screenshots)");
    app.add_flag("--focus-loss", o.focusLoss, "After the taps, let the window lose focus (for screenshots)");
    app.add_option("--walk-to", o.walkTo, "First walk the player to this object, by name, through the touch input");
    app.set_version_flag("--version", std::string("forecourt ") + FORECOURT_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

// A GL 3.3 core window, multisampled where the driver allows it. Null members on failure (reported).
GameWindow OpenWindow(WindowSize size, bool capturing) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Smooth edges on the low-poly shapes; fall back to none where multisampling is refused.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    const Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    GameWindow w;
    w.window = SDL_CreateWindow("Forecourt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                windowFlags);
    if (!w.window) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        w.window = SDL_CreateWindow("Forecourt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                    size.height, windowFlags);
    }
    if (!w.window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        return {};
    }
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        std::fprintf(stderr, "OpenGL 3.3 context failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(w.window);
        return {};
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    SDL_GL_SetSwapInterval(capturing ? 0 : 1);
    return w;
}

void CloseWindow(GameWindow& w) {
    SDL_GL_DeleteContext(w.gl);
    SDL_DestroyWindow(w.window);
    w = {};
}

void StartImGui(const GameWindow& w) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(w.window, w.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

void StopImGui() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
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

// The scene asked for with --scene, else the first of the build list. False (said) when there is none.
bool LoadFirstScene(Engine::Runtime& runtime, const Options& o) {
    if (!o.scene.empty()) return runtime.scenes().LoadScene(o.scene);
    if (runtime.scenes().sceneCountInBuildSettings() == 0) {
        Engine::Log::Error("No scenes in {}", runtime.AssetPath("scenes/index.json").string());
        return false;
    }
    return runtime.scenes().LoadScene(0);
}

// Hands this frame's window and input events to ImGui, the game's input and the runtime; F3 flips
// the debug view. False on quit.
bool PollEvents(Engine::SdlInput& sdlInput, Engine::Runtime& runtime, bool& debugView) {
    bool running = true;
    SDL_Event event;
    sdlInput.BeginFrame();
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        sdlInput.Process(event, ImGui::GetIO().WantCaptureMouse, ImGui::GetIO().WantCaptureKeyboard);
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) debugView = !debugView;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            runtime.SendApplicationPause(true);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            runtime.SendApplicationPause(false);
        }
    }
    return running;
}

// The renderers of one window, made once the runtime is up.
struct Renderers {
    Engine::Render::SceneRenderer scene;
    Engine::UiRenderer ui;
};

void StartRenderers(Renderers& renderers, const Engine::Runtime& runtime) {
    if (!renderers.scene.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        std::fprintf(stderr, "the 3D renderer could not start; only the overlay is drawn\n");
    }
    // The UI over the scene: fonts go into ImGui's atlas before its first frame.
    renderers.ui.Init("/usr/share/fonts/truetype/dejavu", runtime.AssetPath("ui"));
}

// The world through its cameras, then the game's UI and, when asked for, the debug view on top.
void DrawFrame(Renderers& renderers, const Engine::Runtime& runtime, float frameMs, bool debugView, int fbw,
               int fbh) {
    renderers.scene.Render(fbw, fbh);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    renderers.ui.Draw(Engine::UiSystem::Current().BuildDrawList(), fbw, fbh);
    if (debugView) DrawOverlay(frameMs, runtime);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The game asks for a frame rate (a phone's battery-friendly 30); honour it unless capturing.
void WaitForNextFrame(const Engine::Runtime& runtime, std::chrono::steady_clock::time_point frameStart,
                      bool capturing) {
    if (const int fps = runtime.targetFrameRate(); fps > 0 && !capturing) {
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / fps));
    }
}

// A screenshot shows the game as a player sees it after the first tap, which starts the level:
// a scripted finger presses the middle of the screen for one frame.
void CaptureFirstTap(int frame) {
    static std::int64_t key = 0;
    auto& input = Engine::InputSystem::Current();
    const glm::vec2 middle = input.screenSize() * 0.5f;
    if (frame == 1) {
        key = input.NextScriptKey();
        input.PointerDown(Engine::PointerSource::Script, key, middle);
    } else if (frame == 2) {
        input.PointerUp(Engine::PointerSource::Script, key, middle);
    }
}

// --walk-to: a scripted finger on the joystick steers the player to a place (camera-relative, as a
// player reads the stick) and lifts once there, so a zone's panel can be shown as a player opens it.
// True once the walk is over (arrived, or there is nothing to walk to).
bool ScriptedWalk(const Options& o, int frame) {
    static std::int64_t key = 0;
    static bool fingerDown = false, arrived = false;
    constexpr int kFirst = 4;
    if (o.walkTo.empty() || arrived) return true;
    if (frame < kFirst) return false;
    auto& input = Engine::InputSystem::Current();
    const glm::vec2 landing = input.screenSize() * glm::vec2(0.5f, 0.35f);
    PebblewickGames::Game::Core::Player* player = PebblewickGames::Game::Core::Player::Instance();
    Engine::GameObject* place = Engine::GameObject::Find(o.walkTo);
    Engine::Camera* camera = Engine::Camera::main();
    if (!player || !player->Body() || !place || !camera) {
        if (!place) std::fprintf(stderr, "--walk-to: no object named %s\n", o.walkTo.c_str());
        arrived = true;
        return true;
    }
    glm::vec3 d = place->transform().position() - player->Body()->position();
    d.y = 0;
    const float distance = glm::length(d);
    if (distance < 0.25f) {
        if (fingerDown) input.PointerUp(Engine::PointerSource::Script, key, landing);
        arrived = true;
        return true;
    }
    glm::vec3 right = camera->transform().right();
    right.y = 0;
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    const glm::vec3 forward = glm::cross(right, glm::vec3(0, 1, 0));
    const glm::vec2 stick = glm::normalize(glm::vec2(glm::dot(d, right), glm::dot(d, forward)));
    // Just inside the joystick's range (150 canvas units), slowing down near the place.
    const float reach = 150 * 0.9f * Engine::CanvasScaleFor(input.screenSize(), {1080, 1920}, 0.5f) *
                        std::clamp(distance / 1.5f, 0.25f, 1.0f);
    if (!fingerDown) {
        key = input.NextScriptKey();
        input.PointerDown(Engine::PointerSource::Script, key, landing);
        fingerDown = true;
    } else {
        input.PointerMove(Engine::PointerSource::Script, key, landing + stick * reach);
    }
    return false;
}

// What --tap and --focus-loss ask for, at fixed frames so that screenshots are reproducible: the
// taps one after another, then the focus loss. A tap whose element is not up yet (a panel that
// opens after a walk) waits for it, up to a few seconds.
void ScriptedInput(Engine::Runtime& runtime, const Options& o, int frame) {
    constexpr int kFirst = 4, kEvery = 6, kMaxWait = 300;
    static size_t next = 0;
    static int due = kFirst, waited = 0;
    if (frame < due) return;
    if (next < o.taps.size()) {
        if (!Engine::UiAutomation::Tap(o.taps[next]) && ++waited < kMaxWait) return;
        if (waited >= kMaxWait) std::fprintf(stderr, "--tap: no element named %s\n", o.taps[next].c_str());
        ++next;
        waited = 0;
        due = frame + kEvery;
        return;
    }
    if (o.focusLoss && next == o.taps.size()) {
        runtime.SendApplicationPause(true);
        ++next;
    }
}

// Frames until the window closes, or until the screenshot is written. The program's exit code.
int RunFrames(Engine::Runtime& runtime, const GameWindow& w, Engine::SdlInput& sdlInput, Renderers& renderers,
              const Options& o) {
    int exitCode = 0;
    auto last = std::chrono::steady_clock::now();
    bool running = true;
    int frame = 0;
    int walkFrames = 0;
    float frameMs = 0;
    bool debugView = false;  // frame time and object count; off at start, never in a screenshot
    int fbw = 0, fbh = 0;
    while (running) {
        running = PollEvents(sdlInput, runtime, debugView) && !runtime.quitRequested();
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (o.capturing()) dt = 1.0f / 60.0f;  // screenshots are reproducible
        SDL_GL_GetDrawableSize(w.window, &fbw, &fbh);
        Engine::Screen::SetResolution(fbw, fbh);
        if (o.capturing()) CaptureFirstTap(frame);
        // The taps follow the walk, at the same fixed frames after it.
        if (ScriptedWalk(o, frame)) ScriptedInput(runtime, o, frame - walkFrames);
        else ++walkFrames;
        runtime.Step(dt);
        DrawFrame(renderers, runtime, frameMs, debugView && !o.capturing(), fbw, fbh);

        ++frame;
        if (o.capturing() && frame >= o.frames) {
            if (!WriteScreenshot(o.screenshot, fbw, fbh)) {
                std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
                exitCode = 1;
            }
            running = false;
        }
        SDL_GL_SwapWindow(w.window);
        frameMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - now).count();
        WaitForNextFrame(runtime, now, o.capturing());
    }
    return exitCode;
}

// The game in an open window: runtime, services, renderers, the first scene, then the frames.
int RunGame(const GameWindow& w, const Options& o) {
    Engine::RuntimeOptions options;
    options.assetsDir = o.assets;
    options.seed = o.seed;
    options.headless = false;
    Engine::Runtime runtime(options);
    PebblewickGames::Game::Boot::RegisterAllComponents(runtime.registry());
    Engine::SetUpDeviceServices(o.dataDir, o.remoteConfig);
    Engine::Haptics::Current().SetDevice(std::make_unique<Engine::SdlRumbleDevice>());
    if (auto sound = Engine::SdlMixerDevice::Open()) Engine::Audio::Current().SetDevice(std::move(sound));
    Renderers renderers;
    StartRenderers(renderers, runtime);
    Engine::SdlInput sdlInput(w.window);
    int fbw = 0, fbh = 0;
    SDL_GL_GetDrawableSize(w.window, &fbw, &fbh);
    Engine::Screen::SetResolution(fbw, fbh);
    int exitCode = 2;
    if (LoadFirstScene(runtime, o)) exitCode = RunFrames(runtime, w, sdlInput, renderers, o);
    runtime.SendApplicationQuit();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const auto exitCode = ParseCommandLine(argc, argv, o)) return *exitCode;
    WindowSize size;
    if (!ParseWindow(o.window, size)) {
        std::fprintf(stderr, "--window: expected WxH, got %s\n", o.window.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    GameWindow w = OpenWindow(size, o.capturing());
    if (!w.window) {
        SDL_Quit();
        return 1;
    }
    StartImGui(w);
    const int exitCode = RunGame(w, o);
    StopImGui();
    CloseWindow(w);
    SDL_Quit();
    return exitCode;
}
