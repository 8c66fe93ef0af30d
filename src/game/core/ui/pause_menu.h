#pragma once
// The game's pause and its small menu, on a canvas of their own above the HUD:
// - the window losing focus pauses the game and shows the pause screen; a tap anywhere resumes;
// - the gear button in the top corner (or Escape / the back button) opens the menu: resume,
//   settings, quit (which saves first);
// - the settings panel switches sound effects, music and haptics, stored and applied at once.
// It also starts the level's music track, with the stored switches applied.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace PebblewickGames::Game::Core {

class SettingsToggle;

class PauseMenu : public Engine::Behaviour {
public:
    enum class Screen { None, Paused, Menu, Settings };
    Screen CurrentScreen() const { return _screen; }

    void ShowPauseScreen();
    void OpenMenu();
    void OpenSettings();
    void Resume();
    void Quit();
    // The back button: opens the menu while playing, steps back from settings, resumes from the menu.
    void Back();
    void ToggleSoundEffects();
    void ToggleMusic();
    void ToggleHaptics();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void Show(Screen screen);
    void RefreshToggles();

    Engine::Ref<Engine::GameObject> _gearButton;
    Engine::Ref<Engine::GameObject> _pauseScreen;
    Engine::Ref<Engine::GameObject> _menuPanel;
    Engine::Ref<Engine::GameObject> _settingsPanel;
    Engine::Ref<SettingsToggle> _soundToggle;
    Engine::Ref<SettingsToggle> _musicToggle;
    Engine::Ref<SettingsToggle> _hapticsToggle;
    std::string _music;

    Screen _screen = Screen::None;
};

}  // namespace PebblewickGames::Game::Core
