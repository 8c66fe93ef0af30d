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
    if (ProgressManager::InstanceExists()) p.Haptics = ProgressManager::Instance()->GetHapticEnabled();
    else if (HapticManager::InstanceExists()) p.Haptics = HapticManager::Instance()->IsEnabled;
    return p;
}

void PlayerPreferences::Apply(const PlayerPreferences& p) {
    Engine::Audio::Current().SetEffectsEnabled(p.SoundEffects);
    Engine::Audio::Current().SetMusicEnabled(p.Music);
    if (HapticManager::InstanceExists()) HapticManager::Instance()->IsEnabled = p.Haptics;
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
    if (HapticManager::InstanceExists()) HapticManager::Instance()->IsEnabled = on;
    if (ProgressManager::InstanceExists()) ProgressManager::Instance()->SetHapticStatus(on);
}

}  // namespace PebblewickGames::Game::Core
