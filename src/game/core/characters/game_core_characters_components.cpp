/*
 * Ties the concrete component types of the characters folder to the names they are registered
 * under. It keeps no state of its own and only fills the registry it is handed.
 */
#include "game/core/characters/game_core_characters_components.h"

#include "engine/core/component_registry.h"
#include "game/core/characters/character.h"
#include "game/core/characters/item_picker.h"
#include "game/core/characters/money.h"
#include "game/core/characters/object_model.h"
#include "game/core/characters/player.h"
#include "game/core/characters/stack_item.h"
#include "game/core/characters/stack_supply_point.h"

namespace PebblewickGames::Game::Core {

// Each string equals its class name, and a new component needs its own line here. Character is
// absent because its pure virtual methods make it abstract, so no instance of it can be created.
void RegisterGameCoreCharactersComponents(Engine::ComponentRegistry& registry) {
    registry.Add<ObjectModel>("ObjectModel");
    registry.Add<CharacterModel>("CharacterModel");
    registry.Add<ObjectModelController>("ObjectModelController");
    registry.Add<CharacterModelController>("CharacterModelController");
    registry.Add<CharacterBody>("CharacterBody");
    registry.Add<Player>("Player");
    registry.Add<StackItem>("StackItem");
    registry.Add<StackItemPicker>("StackItemPicker");
    registry.Add<StackSupplyPoint>("StackSupplyPoint");
    registry.Add<StackDropPoint>("StackDropPoint");
    registry.Add<Money>("Money");
    registry.Add<MoneyModel>("MoneyModel");
    registry.Add<ItemPicker>("ItemPicker");
    registry.Add<FloatingMoney>("FloatingMoney");
}

}  // namespace PebblewickGames::Game::Core
