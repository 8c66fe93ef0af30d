#pragma once
// A scene singleton with no state of its own: scenes place it so the one per level can be found.
#include "library/utils/singleton.h"

namespace PebblewickGames::Library::Utils {

class SceneEventListener : public Singleton<SceneEventListener> {};

}  // namespace PebblewickGames::Library::Utils
