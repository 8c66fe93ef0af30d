#pragma once
// One carried stack (a box or a crate of bottles): a pooled object owned by exactly one holder at a
// time, a supply area, a carrier's pile or its pool.
#include "engine/tween/tween.h"
#include "game/core/characters/character_types.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Game::Core {

class StackItem : public Library::Utils::PoolableObject {
public:
    ItemStackType Type() const { return _type; }
    float SizeY() const { return _sizeY; }
    // The layer the stack had when it was created; carried stacks take another and get it back.
    int DefaultLayer = 0;

    // Kills a running flight and remembers the new one (forgotten again when it dies).
    void SetMoveSequence(const Engine::Sequence& sequence);
    void KillCurrentSequence();
    bool IsMoving() const { return _currentSequence.IsActive(); }

    void Destroy() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

    ItemStackType _type = ItemStackType::Box;
    float _sizeY = 1;
    Engine::Sequence _currentSequence;
};

}  // namespace PebblewickGames::Game::Core
