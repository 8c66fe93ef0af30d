/*
 * Moves between four screens and keeps the game's pause in step with them. Show() is where the
 * panels are switched to match _screen, while the public actions pair it with taking or releasing
 * two pause reasons: Focus for the lost window, Menu for the menu and settings. Back() picks the
 * next step from the current screen. The three toggles write through PlayerPreferences and then
 * reread what is stored, so the widgets follow the store and not the other way round.
 */
#include "game/core/ui/pause_menu.h"

#include "engine/audio/audio.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/game_pause.h"
#include "game/core/ui/player_preferences.h"
#include "game/core/ui/settings_toggle.h"

namespace PebblewickGames::Game::Core {

namespace {
// An unassigned reference is skipped, so a scene may leave out a panel or the gear button.
void SetActive(Engine::Ref<Engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

void PauseMenu::Start() {
    // The stored switches go in before the track is requested, so the music setting is already in
    // force when PlayMusic is called.
    PlayerPreferences::Apply(PlayerPreferences::Load());
    if (!_music.empty()) Engine::Audio::Current().PlayMusic(_music);
    // Puts the panels in the playing state however the scene was saved: gear button on, the other
    // three off.
    Show(Screen::None);
}

void PauseMenu::Update() {
    if (Engine::Input::GetBackButtonDown()) Back();
}

void PauseMenu::OnDisable() {
    // A menu that goes away (a scene change) must not leave the game paused behind it.
    if (Engine::Runtime::HasCurrent() && _screen != Screen::None) {
        GamePause::Current().UnPause(PauseReason::Focus);
        GamePause::Current().UnPause(PauseReason::Menu);
    }
    _screen = Screen::None;
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Losing focus counts only during play; with the menu or settings open the game is already
    // paused and the player keeps their place. Regaining focus does nothing here, as play goes on
    // only through Resume().
    if (paused && _screen == Screen::None) ShowPauseScreen();
}

void PauseMenu::Show(Screen screen) {
    _screen = screen;
    SetActive(_pauseScreen, screen == Screen::Paused);
    SetActive(_menuPanel, screen == Screen::Menu);
    SetActive(_settingsPanel, screen == Screen::Settings);
    SetActive(_gearButton, screen == Screen::None);
    // The toggles are reread at each opening, so they show changes made elsewhere since the last
    // time.
    if (screen == Screen::Settings) RefreshToggles();
}

void PauseMenu::ShowPauseScreen() {
    // Fingers down when the window went away would otherwise steer on after the pause.
    Engine::InputSystem::Current().CancelAll();
    GamePause::Current().Pause(PauseReason::Focus);
    Show(Screen::Paused);
}

void PauseMenu::OpenMenu() {
    Engine::InputSystem::Current().CancelAll();
    // Menu is taken before Focus is released. Coming from the pause screen, the other order would
    // leave a moment with neither reason held.
    GamePause::Current().Pause(PauseReason::Menu);
    GamePause::Current().UnPause(PauseReason::Focus);
    Show(Screen::Menu);
}

void PauseMenu::OpenSettings() {
    GamePause::Current().Pause(PauseReason::Menu);
    Show(Screen::Settings);
}

void PauseMenu::Resume() {
    Show(Screen::None);
    // Both reasons are released because the screen does not tell which are held: settings opened
    // straight from the pause screen hold Focus and Menu together.
    GamePause::Current().UnPause(PauseReason::Focus);
    GamePause::Current().UnPause(PauseReason::Menu);
}

void PauseMenu::Quit() {
    Engine::Log::Info("Quit from the menu");
    // The save comes before the quit request. InstanceIfExists() keeps quitting from creating a
    // progress manager just for this.
    if (auto* progress = ProgressManager::InstanceIfExists()) progress->SavePlayerDataIfQueued(false);
    Engine::Runtime::Current().RequestQuit();
}

void PauseMenu::Back() {
    // From settings, two presses lead back to play: Settings to Menu, then Menu to None.
    switch (_screen) {
        case Screen::None: OpenMenu(); break;
        case Screen::Paused: OpenMenu(); break;
        case Screen::Menu: Resume(); break;
        case Screen::Settings: Show(Screen::Menu); break;
    }
}

void PauseMenu::RefreshToggles() {
    const PlayerPreferences p = PlayerPreferences::Load();
    if (_soundToggle) _soundToggle->SetOn(p.SoundEffects);
    if (_musicToggle) _musicToggle->SetOn(p.Music);
    if (_hapticsToggle) _hapticsToggle->SetOn(p.Haptics);
}

void PauseMenu::ToggleSoundEffects() {
    // The stored value is flipped, not the widget's, so a toggle that shows an old state cannot
    // reverse the result.
    PlayerPreferences::SetSoundEffects(!PlayerPreferences::Load().SoundEffects);
    RefreshToggles();
}

void PauseMenu::ToggleMusic() {
    PlayerPreferences::SetMusic(!PlayerPreferences::Load().Music);
    RefreshToggles();
}

void PauseMenu::ToggleHaptics() {
    PlayerPreferences::SetHaptics(!PlayerPreferences::Load().Haptics);
    RefreshToggles();
}

void PauseMenu::Fields(Engine::FieldVisitor& v) {
    v("_gearButton", _gearButton);
    v("_pauseScreen", _pauseScreen);
    v("_menuPanel", _menuPanel);
    v("_settingsPanel", _settingsPanel);
    v("_soundToggle", _soundToggle);
    v("_musicToggle", _musicToggle);
    v("_hapticsToggle", _hapticsToggle);
    v("_music", _music);
}

void PauseMenu::Methods(Engine::MethodVisitor& m) {
    m("ShowPauseScreen", [this] { ShowPauseScreen(); });
    m("OpenMenu", [this] { OpenMenu(); });
    m("OpenSettings", [this] { OpenSettings(); });
    m("Resume", [this] { Resume(); });
    m("Quit", [this] { Quit(); });
    m("Back", [this] { Back(); });
    m("ToggleSoundEffects", [this] { ToggleSoundEffects(); });
    m("ToggleMusic", [this] { ToggleMusic(); });
    m("ToggleHaptics", [this] { ToggleHaptics(); });
}

}  // namespace PebblewickGames::Game::Core
