#pragma once
// A stand-alone place that hands out stacks and one that takes them, for carriers to work with
// before the station's item-creation area and vending machine exist. Each sits on an object with
// a trigger volume; a carrier standing in it picks from it or puts into it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "game/core/characters/stack_item_picker.h"

namespace PebblewickGames::Library::Utils {
class SimpleObjectPooler;
}

namespace PebblewickGames::Game::Core {

class StackSupplyPoint : public Engine::Behaviour, public IStackItemCreateArea {
public:
    // Kept in a registry: the scripted player keeps its path clear of the supply.
    StackSupplyPoint() { Engine::LiveInstances<StackSupplyPoint>::Add(this); }
    ~StackSupplyPoint() override { Engine::LiveInstances<StackSupplyPoint>::Remove(this); }

    int StackCount() const { return static_cast<int>(_stacks.size()); }
    StackItem* RemoveLastItem() override;
    // Takes one stack from the pool onto the pile; false when full or the pool has none.
    bool AddStack();

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Ref<Library::Utils::SimpleObjectPooler> _pooler;
    Engine::Ref<Engine::Transform> _stackContainer;
    int _capacity = 6;
    int _startCount = 6;
    float _refillInterval = 1.5f;
    float _stackSpacing = 0.5f;

    float _refillTimer = 0;
    std::vector<Engine::Ref<StackItem>> _stacks;
    std::vector<Engine::Ref<StackItemPicker>> _pickersInside;
};

class StackDropPoint : public Engine::Behaviour, public IStackItemDropArea {
public:
    // Kept in a registry: the scripted player looks for the nearest drop with boxes in hand.
    StackDropPoint() { Engine::LiveInstances<StackDropPoint>::Add(this); }
    ~StackDropPoint() override { Engine::LiveInstances<StackDropPoint>::Remove(this); }

    int ReceivedCount() const { return _receivedCount; }
    int StoredCount() const { return _storedCount; }
    bool CanPickItem() override { return _capacity <= 0 || _storedCount < _capacity; }
    void PickItem(StackItem& stackItem, bool instant, bool hapticEnabled) override;
    // Raised with the stored count after each stack put here.
    Engine::CallbackList<int>& OnItemReceived() { return _onItemReceived; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    int _capacity = 8;           // 0: no limit
    float _consumeInterval = 4;  // one stored stack sold this often (0: never)
    Engine::CallbackList<int> _onItemReceived;

    int _receivedCount = 0;
    int _storedCount = 0;
    float _consumeTimer = 0;
    std::vector<Engine::Ref<StackItemPicker>> _pickersInside;
};

}  // namespace PebblewickGames::Game::Core
