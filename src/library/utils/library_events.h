#pragma once
// Bus records that the library itself owns.
#include <cstdint>
#include <string>

namespace PebblewickGames::Library::Utils {

// A named game-wide signal; the only name the game sends is "Save".
struct GameEvent {
    std::string EventName;

    GameEvent() = default;
    explicit GameEvent(std::string newName) : EventName(std::move(newName)) {}

    // Fills the shared record and sends a copy of it.
    static void Trigger(std::string newName);
    static GameEvent e;
};

enum class SceneEventType : std::uint8_t { Unloaded = 1 };

// Sent just before a level scene is replaced, so pools take their objects back.
struct SceneEvent {
    SceneEventType EventType{};

    SceneEvent() = default;
    explicit SceneEvent(SceneEventType eventType) : EventType(eventType) {}
};

}  // namespace PebblewickGames::Library::Utils
