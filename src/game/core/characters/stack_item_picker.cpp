/*
 * Moves stacks one at a time from a supply area onto a carried pile, and from the top of the pile
 * into a drop area. Entering or leaving an area only stores or clears it and adjusts a timer;
 * Update does the transfers when the timers reach their intervals. PickItem and RemoveLastItem
 * keep the list, the parenting, the layers and the count event in step, so changes to the pile
 * should go through them.
 */
#include "game/core/characters/stack_item_picker.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/core/characters/stack_item.h"

namespace PebblewickGames::Game::Core {

void SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Engine::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

Engine::Transform& StackItemPicker::Container() { return _stackContainer ? *_stackContainer : transform(); }

void StackItemPicker::OnPickAreaEntered(IStackItemCreateArea& area) {
    _currentItemCreateArea = &area;
    // Time spent away counts towards the interval, up to one full interval. With an interval of
    // 0.5 s, coming back after 0.2 s leaves 0.3 s to wait, while after 3 s the first pick is due
    // at once; stepping in and out does not speed up picking.
    _itemPickTimer = std::min(Engine::Time::time() - _itemCreateAreaLeftTime, _itemPickInterval);
}

void StackItemPicker::OnPickAreaExited(IStackItemCreateArea& area) {
    // When areas overlap, the new one may be entered before the old one is left; that late exit
    // must not clear the new area.
    if (_currentItemCreateArea == &area) _currentItemCreateArea = nullptr;
    _itemCreateAreaLeftTime = Engine::Time::time();
}

void StackItemPicker::OnDropAreaEntered(IStackItemDropArea& area) {
    _currentVendingMachineZone = &area;
    _itemDropTimer = std::min(Engine::Time::time() - _itemDropAreaLeftTime, _itemDropInterval);
}

void StackItemPicker::OnDropAreaExited(IStackItemDropArea& area) {
    if (_currentVendingMachineZone == &area) _currentVendingMachineZone = nullptr;
    _itemDropAreaLeftTime = Engine::Time::time();
}

void StackItemPicker::Update() {
    const float dt = Engine::Time::deltaTime();
    if (_currentItemCreateArea && (!Controller || Controller->CanPickStackItem())) {
        _itemPickTimer += dt;
        // While full the timer keeps growing, so a freed place is filled at once.
        if (_itemPickTimer >= _itemPickInterval && ItemCount() < _itemMaxCount) {
            if (StackItem* stack = _currentItemCreateArea->RemoveLastItem()) {
                const bool wasEmpty = _items.empty();
                PickItem(*stack);
                _itemPickTimer = 0;
                if (wasEmpty && !_items.empty()) _onPickStarted.Invoke();
            }
        }
    }
    if (_currentVendingMachineZone) {
        _itemDropTimer += dt;
        if (_itemDropTimer >= _itemDropInterval && !_items.empty() && Controller && Controller->CanPutStackItem() &&
            _currentVendingMachineZone->CanPickItem()) {
            // Zone and haptic choice are read before the removal, because its count event runs
            // listeners that may change the current zone.
            IStackItemDropArea* machine = _currentVendingMachineZone.Get();
            const bool haptic = Controller->PlayHapticOnItemPut();
            StackItem* stack = RemoveLastItem(false);
            if (stack) {
                stack->KillCurrentSequence();
                stack->Destroy();
                if (_items.empty()) _onPutEnded.Invoke();
                machine->PickItem(*stack, false, haptic);
            }
            _itemDropTimer = 0;
        }
    }
}

void StackItemPicker::PickItem(StackItem& stackItem) {
    const int n = ItemCount();
    stackItem.KillCurrentSequence();
    SetLayerRecursively(stackItem.gameObject(), _itemLayerOnPick);
    if (auto* collider = stackItem.GetComponentInChildren<Engine::Collider>(true)) collider->SetIsTrigger(true);

    Engine::Transform& t = stackItem.transform();
    stackItem.gameObject().SetActive(true);
    // The initial scale is set while the stack has no parent, so the container's own scale does
    // not multiply into it.
    t.SetParent(nullptr, true);
    t.SetLocalScale(stackItem.InitialLocalScale);
    t.SetParent(&Container(), true);

    // The count before this stack is its level: with two already carried and a SizeY of 0.3 it
    // lands at height 0.6. The pile is even only if its stacks are equally tall.
    const glm::vec3 target = glm::vec3(0, 1, 0) * (static_cast<float>(n) * stackItem.SizeY());
    const glm::vec3 p = t.localPosition();
    const glm::vec3& o = _itemMoveWaypointOffset;
    // The flight's high point lies halfway across and above the higher end: from (2, 0, 0) to (0,
    // 0.6, 0) with an offset of (0, 1, 0) it is (1, 1.6, 0).
    const glm::vec3 middle((p.x + target.x) / 2 + o.x, std::max(p.y, target.y) + o.y, (p.z + target.z) / 2 + o.z);

    // Copied so that the easing function owns its curve and does not depend on the picker while
    // the flight runs.
    const Library::Utils::AnimationCurve easing = _itemMoveEasing;
    Engine::Sequence flight = Engine::Tween::Sequence();
    flight.Append(Engine::Tween::LocalRotate(t, glm::quat(1, 0, 0, 0), _itemMoveDuration))
        .Join(Engine::Tween::LocalPath(t, {middle, target}, _itemMoveDuration, Engine::PathType::CatmullRom, 10)
                  .SetEase(Engine::EaseCurve([easing](float x) { return easing.Evaluate(x); })));
    flight.SetTarget(&stackItem);
    stackItem.SetMoveSequence(flight);

    _items.emplace_back(&stackItem);
    _itemCountChangedEvent.Invoke(n, n + 1);
}

StackItem* StackItemPicker::RemoveLastItem(bool destroy) {
    // Stacks destroyed while carried (a scene change) leave no hole in the pile.
    std::erase_if(_items, [](const Engine::Ref<StackItem>& s) { return !s; });
    if (_items.empty()) return nullptr;
    StackItem* stack = _items.back().Get();
    // Counted after the destroyed stacks are dropped and before the pop, so the event reports a
    // step of exactly one.
    const int oldCount = ItemCount();
    stack->KillCurrentSequence();
    stack->transform().SetParent(nullptr, true);
    _items.pop_back();
    _itemCountChangedEvent.Invoke(oldCount, ItemCount());
    if (destroy) stack->Destroy();
    if (auto* collider = stack->GetComponentInChildren<Engine::Collider>(true)) collider->SetIsTrigger(false);
    SetLayerRecursively(stack->gameObject(), stack->DefaultLayer);
    return stack;
}

void StackItemPicker::RemoveAllStacks(bool destroy) {
    // Fixed before the loop, because each removal shrinks the pile and a live count would end the
    // loop halfway.
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) RemoveLastItem(destroy);
}

void StackItemPicker::Fields(Engine::FieldVisitor& v) {
    v("_itemMaxCount", _itemMaxCount);
    v("_itemLayerOnPick", _itemLayerOnPick);
    v("_itemPickInterval", _itemPickInterval);
    v("_itemDropInterval", _itemDropInterval);
    v("_itemMoveDuration", _itemMoveDuration);
    v("_itemMoveWaypointOffset", _itemMoveWaypointOffset);
    v("_itemMoveEasing", _itemMoveEasing);
    v("_stackContainer", _stackContainer);
    v("_itemCountChangedEvent", _itemCountChangedEvent);
    v("_onPickStarted", _onPickStarted);
    v("_onPutEnded", _onPutEnded);
}

}  // namespace PebblewickGames::Game::Core
