/*
 * Keeps at most one running flight per carried stack: starting a new one or destroying the stack
 * kills the old.
 */
#include "game/core/characters/stack_item.h"

#include "engine/core/field_visitor.h"

namespace PebblewickGames::Game::Core {

void StackItem::Awake() { DefaultLayer = gameObject().layer(); }

void StackItem::SetMoveSequence(const Engine::Sequence& sequence) {
    KillCurrentSequence();
    _currentSequence = sequence;
}

void StackItem::KillCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Kill();
    _currentSequence = Engine::Sequence();
}

void StackItem::Destroy() {
    // Stopped first, so that no flight goes on moving a stack that has been given up.
    KillCurrentSequence();
    PoolableObject::Destroy();
}

void StackItem::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("_type", _type);
    v("_sizeY", _sizeY);
}

}  // namespace PebblewickGames::Game::Core
