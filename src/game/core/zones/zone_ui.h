#pragma once
// Marks the objects that hold a zone's world-space panel; it has no behaviour of its own.
#include "engine/core/behaviour.h"

namespace PebblewickGames::Game::Core {

class ZoneUI : public Engine::Behaviour {};

}  // namespace PebblewickGames::Game::Core
