#pragma once
// Draws the UI's draw list into an ImGui draw list (the background list by default: over the 3D
// scene, under debug windows). Sprites are vector shapes drawn here, or PNG files of assets/ui
// loaded once into textures; texts use the DejaVu font.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/ui/ui_draw_list.h"

struct ImDrawList;
struct ImFont;

namespace Engine {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Adds the fonts to ImGui's atlas: call after ImGui::CreateContext and before the first frame.
    // False (with an error logged) when the font file cannot be read; texts then use ImGui's own.
    bool Init(const std::filesystem::path& fontFolder, const std::filesystem::path& spriteFolder);

    // Inside an ImGui frame. framebuffer: the drawable size in pixels (the UI's screen).
    void Draw(const UiDrawList& list, int framebufferWidth, int framebufferHeight, ImDrawList* target = nullptr);

private:
    struct Texture {
        unsigned id = 0;  // 0 remembers a failed file
        int width = 0, height = 0;
    };
    const Texture& TextureFor(const std::string& sprite);  // id 0: not a PNG sprite, or it failed

    ImFont* _regular = nullptr;
    ImFont* _bold = nullptr;
    std::filesystem::path _spriteFolder;
    std::unordered_map<std::string, Texture> _textures;
};

}  // namespace Engine
