/*
 * Two trigger areas work hand in hand with the carriers' pickers. On entry each one finds the
 * picker behind the collider, remembers it in its own list and announces itself; the picker can
 * then call back for a stack or deliver one. The supply builds its pile from a pool and refills it
 * on a timer, while the drop only counts what it gets and lowers that count on a timer. Exit and
 * disable both take the picker off the list and tell it that the area is over.
 */
#include "game/core/characters/stack_supply_point.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/core/characters/character.h"
#include "game/core/characters/stack_item.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/action_feedback.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

namespace {
// A collider that belongs to no character gives nullptr, so the trigger handlers pass over it.
StackItemPicker* PickerOf(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    return character ? character->StackPicker() : nullptr;
}

// Adds the picker once; true when it was not there yet.
bool AddPicker(std::vector<Engine::Ref<StackItemPicker>>& list, StackItemPicker* picker) {
    for (auto& p : list)
        if (p.Get() == picker) return false;
    // Reached only when no entry matched, so a carrier with several colliders is held once and
    // announced once.
    list.emplace_back(picker);
    return true;
}

bool RemovePicker(std::vector<Engine::Ref<StackItemPicker>>& list, StackItemPicker* picker) {
    const auto before = list.size();
    // Entries whose picker has been destroyed are swept out in the same pass.
    std::erase_if(list, [picker](const Engine::Ref<StackItemPicker>& p) { return !p || p.Get() == picker; });
    return list.size() != before;
}
}  // namespace

// ---- StackSupplyPoint ----

void StackSupplyPoint::Start() {
    // Stops at the first refusal: with a start count of 8 and a capacity of 6, the seventh call
    // returns false and the pile stays at 6.
    for (int i = 0; i < _startCount; ++i)
        if (!AddStack()) break;
}

bool StackSupplyPoint::AddStack() {
    // Dead references go first, because the count below decides both whether there is room and how
    // high the new stack sits.
    std::erase_if(_stacks, [](const Engine::Ref<StackItem>& s) { return !s; });
    if (StackCount() >= _capacity || !_pooler) return false;
    auto* pooled = _pooler->GetPooledObject();
    auto* stack = pooled ? pooled->GetComponent<StackItem>() : nullptr;
    if (!stack) return false;
    Engine::Transform& container = _stackContainer ? *_stackContainer : transform();
    stack->transform().SetParent(&container, false);
    // The height comes from the count before this stack is added: the first sits at 0, and with a
    // spacing of 0.5 the fourth sits at 1.5.
    stack->transform().SetLocalPosition({0, static_cast<float>(StackCount()) * _stackSpacing, 0});
    stack->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    stack->Execute();
    stack->gameObject().SetActive(true);
    // Listed only once it is placed and active, so every early return above leaves the pile as it
    // was.
    _stacks.emplace_back(stack);
    return true;
}

StackItem* StackSupplyPoint::RemoveLastItem() {
    // After this sweep the last entry is a live stack, so it can be used below without a null
    // check.
    std::erase_if(_stacks, [](const Engine::Ref<StackItem>& s) { return !s; });
    if (_stacks.empty()) return nullptr;
    StackItem* stack = _stacks.back().Get();
    _stacks.pop_back();
    stack->transform().SetParent(nullptr, true);
    return stack;
}

void StackSupplyPoint::Update() {
    // The timer is held at zero while the pile is full, so the first refill after a take waits a
    // whole interval. An interval of zero or less turns refilling off.
    if (_refillInterval <= 0 || StackCount() >= _capacity) {
        _refillTimer = 0;
        return;
    }
    _refillTimer += Engine::Time::deltaTime();
    if (_refillTimer >= _refillInterval) {
        // Restarts from zero whether or not a stack could be added; an empty pool is asked again
        // one interval later.
        _refillTimer = 0;
        AddStack();
    }
}

void StackSupplyPoint::OnTriggerEnter(Engine::Collider& other) {
    if (StackItemPicker* picker = PickerOf(other); picker && AddPicker(_pickersInside, picker))
        picker->OnPickAreaEntered(*this);
}

void StackSupplyPoint::OnTriggerExit(Engine::Collider& other) {
    if (StackItemPicker* picker = PickerOf(other); picker && RemovePicker(_pickersInside, picker))
        picker->OnPickAreaExited(*this);
}

void StackSupplyPoint::OnDisable() {
    // A picker must never keep pointing at an area that is gone.
    for (auto& p : _pickersInside)
        if (p) p->OnPickAreaExited(*this);
    // With the list empty, an exit trigger that arrives later finds no picker and is not announced
    // a second time.
    _pickersInside.clear();
}

void StackSupplyPoint::Fields(Engine::FieldVisitor& v) {
    v("_pooler", _pooler);
    v("_stackContainer", _stackContainer);
    v("_capacity", _capacity);
    v("_startCount", _startCount);
    v("_refillInterval", _refillInterval);
    v("_stackSpacing", _stackSpacing);
}

// ---- StackDropPoint ----

void StackDropPoint::PickItem(StackItem&, bool, bool hapticEnabled) {
    // This total only grows, while the stored count also goes down as stacks are consumed in
    // Update.
    ++_receivedCount;
    ++_storedCount;
    if (HapticManager* h = hapticEnabled ? Haptics() : nullptr) h->HapticOnStackItemPlaced();
    ActionFeedback::Instance()->BoxPut(&transform());
    // Raised after the increment, so the first stack put into an empty drop reports 1.
    _onItemReceived.Invoke(_storedCount);
}

void StackDropPoint::Update() {
    // An empty drop keeps its timer at zero, so a stack arriving there stays for a full interval,
    // 4 seconds by default.
    if (_consumeInterval <= 0 || _storedCount == 0) {
        _consumeTimer = 0;
        return;
    }
    _consumeTimer += Engine::Time::deltaTime();
    if (_consumeTimer >= _consumeInterval) {
        _consumeTimer = 0;
        // Cannot go below zero, since a count of 0 returned above. With a capacity of 8, going
        // from 8 to 7 makes CanPickItem true again.
        --_storedCount;
    }
}

void StackDropPoint::OnTriggerEnter(Engine::Collider& other) {
    if (StackItemPicker* picker = PickerOf(other); picker && AddPicker(_pickersInside, picker))
        picker->OnDropAreaEntered(*this);
}

void StackDropPoint::OnTriggerExit(Engine::Collider& other) {
    if (StackItemPicker* picker = PickerOf(other); picker && RemovePicker(_pickersInside, picker))
        picker->OnDropAreaExited(*this);
}

void StackDropPoint::OnDisable() {
    for (auto& p : _pickersInside)
        if (p) p->OnDropAreaExited(*this);
    _pickersInside.clear();
}

void StackDropPoint::Fields(Engine::FieldVisitor& v) {
    v("_capacity", _capacity);
    v("_consumeInterval", _consumeInterval);
    v("_onItemReceived", _onItemReceived);
}

}  // namespace PebblewickGames::Game::Core
