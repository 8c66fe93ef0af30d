#pragma once
// The player's switches: sound effects, music and haptics. Sound and music are kept in the
// preference store under their own keys; haptics is the progress document's HapticEnabled, the
// switch the haptics manager plays by. Each change is stored and applied at once.
#include <string_view>

namespace PebblewickGames::Game::Core {

struct PlayerPreferences {
    static constexpr std::string_view SoundEffectsKey = "Settings.SoundEffects";
    static constexpr std::string_view MusicKey = "Settings.Music";

    bool SoundEffects = true;
    bool Music = true;
    bool Haptics = true;

    // What is stored (anything but "0" counts as on; a new game has everything on).
    static PlayerPreferences Load();
    // Hands the switches to the sound and the haptics manager.
    static void Apply(const PlayerPreferences& preferences);
    static void SetSoundEffects(bool on);
    static void SetMusic(bool on);
    static void SetHaptics(bool on);
};

}  // namespace PebblewickGames::Game::Core
