#pragma once
// The pile of item stacks a carrier has on its back: it takes stacks one by one from a supply area
// while it stands there, flies each onto the top of the pile, and puts them one by one into a drop
// area (the vending machine) while it stands at it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "library/utils/animation_curve.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class StackItem;

// What the carrier decides, asked by its picker.
class IStackItemPickController {
public:
    virtual ~IStackItemPickController() = default;
    virtual bool CanPickStackItem() = 0;
    virtual bool CanPutStackItem() = 0;
    virtual bool PlayHapticOnItemPut() = 0;
};

// Where stacks are taken from (an item-creation area).
class IStackItemCreateArea {
public:
    virtual ~IStackItemCreateArea() = default;
    // The area's top stack, already unparented and no longer the area's; nullptr when empty.
    virtual StackItem* RemoveLastItem() = 0;
};

// Where stacks are put (a vending machine).
class IStackItemDropArea {
public:
    virtual ~IStackItemDropArea() = default;
    virtual bool CanPickItem() = 0;
    // The stack has already gone back to its pool; the area takes over from its position.
    virtual void PickItem(StackItem& stackItem, bool instant, bool hapticEnabled) = 0;
};

using StackItemPickerEvent = Engine::CallbackList<int, int>;

class StackItemPicker : public Engine::Behaviour {
public:
    Engine::InterfaceRef<IStackItemPickController> Controller;

    int ItemCount() const { return static_cast<int>(_items.size()); }
    int MaxItemCount() const { return _itemMaxCount; }
    Engine::Transform* StackContainer() const { return _stackContainer.Get(); }
    const std::vector<Engine::Ref<StackItem>>& Items() const { return _items; }
    StackItemPickerEvent& ItemCountChangedEvent() { return _itemCountChangedEvent; }
    Engine::CallbackList<>& OnPickStarted() { return _onPickStarted; }
    Engine::CallbackList<>& OnPutEnded() { return _onPutEnded; }

    virtual void PickItem(StackItem& stackItem);
    virtual void OnPickAreaEntered(IStackItemCreateArea& area);
    virtual void OnPickAreaExited(IStackItemCreateArea& area);
    virtual void OnDropAreaEntered(IStackItemDropArea& area);
    virtual void OnDropAreaExited(IStackItemDropArea& area);

    // The top stack, taken off the pile (and given back to its pool when destroy); nullptr when empty.
    StackItem* RemoveLastItem(bool destroy);
    void RemoveAllStacks(bool destroy);
    void SetItemPickInterval(float interval) { _itemPickInterval = interval; }
    void SetItemMaxCount(int maxItemCount) { _itemMaxCount = maxItemCount; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Update() override;

    int _itemMaxCount = 4;
    int _itemLayerOnPick = 0;
    float _itemPickInterval = 1;
    float _itemDropInterval = 1;
    float _itemMoveDuration = 0.5f;
    glm::vec3 _itemMoveWaypointOffset{0.0f};
    Library::Utils::AnimationCurve _itemMoveEasing = Library::Utils::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::Transform> _stackContainer;
    StackItemPickerEvent _itemCountChangedEvent;
    Engine::CallbackList<> _onPickStarted;
    Engine::CallbackList<> _onPutEnded;

private:
    Engine::Transform& Container();

    std::vector<Engine::Ref<StackItem>> _items;  // bottom first
    // Checked: an area destroyed while the carrier stands in it is dropped, exit or not.
    Engine::InterfaceRef<IStackItemCreateArea> _currentItemCreateArea;
    float _itemPickTimer = 0;
    float _itemCreateAreaLeftTime = 0;
    Engine::InterfaceRef<IStackItemDropArea> _currentVendingMachineZone;
    float _itemDropTimer = 0;
    float _itemDropAreaLeftTime = 0;
};

// Sets the layer of an object and of everything under it.
void SetLayerRecursively(Engine::GameObject& object, int layer);

}  // namespace PebblewickGames::Game::Core
