/*
 * Reads and writes the player's switches and passes them on to the running audio and haptics
 * systems. Load() gathers the stored set and Apply() pushes a whole set without storing it, while
 * each setter does both for one switch.
 */
#include "game/core/ui/player_preferences.h"

#include "engine/audio/audio.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/haptic_manager.h"

namespace PebblewickGames::Game::Core {

namespace {
Engine::PreferenceStore& Store() { return Engine::Storage::Current().preferences(); }

bool ReadSwitch(std::string_view key) { return Store().GetString(key, "1") != "0"; }
void WriteSwitch(std::string_view key, bool on) { Store().SetString(key, on ? "1" : "0"); }
}  // namespace

PlayerPreferences PlayerPreferences::Load() {
    PlayerPreferences p;
    p.SoundEffects = ReadSwitch(SoundEffectsKey);
    p.Music = ReadSwitch(MusicKey);
    // Progress wins when both managers exist, and the haptics manager's live flag is the fallback.
    // With neither, the member's default of true stands.
    if (auto* progress = ProgressManager::InstanceIfExists()) p.Haptics = progress->GetHapticEnabled();
    else if (auto* haptics = HapticManager::InstanceIfExists()) p.Haptics = haptics->IsEnabled;
    return p;
}

void PlayerPreferences::Apply(const PlayerPreferences& p) {
    Engine::Audio::Current().SetEffectsEnabled(p.SoundEffects);
    Engine::Audio::Current().SetMusicEnabled(p.Music);
    // Without a haptics manager the value is simply not applied; the sound switches above still
    // are.
    if (auto* haptics = HapticManager::InstanceIfExists()) haptics->IsEnabled = p.Haptics;
}

void PlayerPreferences::SetSoundEffects(bool on) {
    WriteSwitch(SoundEffectsKey, on);
    Engine::Audio::Current().SetEffectsEnabled(on);
}

void PlayerPreferences::SetMusic(bool on) {
    WriteSwitch(MusicKey, on);
    Engine::Audio::Current().SetMusicEnabled(on);
}

void PlayerPreferences::SetHaptics(bool on) {
    // Each manager is updated on its own, so the absence of one does not stop the other. Without a
    // progress manager the choice lives only in the haptics manager's flag.
    if (auto* haptics = HapticManager::InstanceIfExists()) haptics->IsEnabled = on;
    if (auto* progress = ProgressManager::InstanceIfExists()) progress->SetHapticStatus(on);
}

}  // namespace PebblewickGames::Game::Core
