/*
 * Shows a scene object's zone id to field visitors under the name "ProgressId".
 */
#include "game/core/progress/progress_ids.h"

#include "engine/core/field_visitor.h"

namespace PebblewickGames::Game::Core {

void ProgressObj::Fields(Engine::FieldVisitor& v) { v("ProgressId", ProgressId); }

}  // namespace PebblewickGames::Game::Core
