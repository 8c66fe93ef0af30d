#pragma once
// The names of the game's sounds (files assets/audio/<name>.ogg, see engine/audio/audio.h), so
// callers cannot misspell them, and the rising pitch of a run of pickups.
#include <string_view>

namespace PebblewickGames::Game::Core::Sounds {

inline constexpr std::string_view MoneyPick = "money_pick";
inline constexpr std::string_view MoneyLand = "money_land";
inline constexpr std::string_view BoxPick = "box_pick";
inline constexpr std::string_view BoxPut = "box_put";
inline constexpr std::string_view PayTick = "pay_tick";
inline constexpr std::string_view Bought = "bought";
inline constexpr std::string_view ZoneActivated = "zone_activated";
inline constexpr std::string_view UiTap = "ui_tap";
inline constexpr std::string_view CarEngine = "car_engine";
inline constexpr std::string_view CarHorn = "car_horn";
inline constexpr std::string_view PumpFill = "pump_fill";
inline constexpr std::string_view TruckArrive = "truck_arrive";
inline constexpr std::string_view StationMusic = "music_station";

}  // namespace PebblewickGames::Game::Core::Sounds

namespace PebblewickGames::Game::Core {

// Pickups that follow each other closely (walking along a pile) climb a semitone each, up to an
// octave; a pause starts the run again from the bottom.
class PickupStreak {
public:
    static constexpr double kGap = 0.6;  // seconds of game clock that still continue a run
    static constexpr int kSteps = 12;

    // The pitch of a pickup at this moment, counting it into the run.
    float Next(double now);
    int length() const { return _length; }

private:
    double _last = -1e9;
    int _length = 0;
};

}  // namespace PebblewickGames::Game::Core
