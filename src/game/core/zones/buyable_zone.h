#pragma once
// The purchasable patch in front of a zone. For now it holds what the station's register and the
// vehicles need: whether it is bought (a zone marked to start unlocked is bought at once and
// unlocks its zone), its price, its area and whether it is cosmetic. Paying for it by standing on
// it, saving its record and its star reward come with the buying work.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class Area;
class UnlockedZone;

class BuyableZone : public Engine::Behaviour {
public:
    int ProgressId = -1;
    bool IsCosmetic() const { return _isCosmetic; }
    int Cost() const { return _cost; }
    int TotalPaid = 0;
    int RemainingCost() const { return _cost - TotalPaid; }
    bool IsBuyed() const { return _isBuyed; }
    bool IsInitialized() const { return _isInitialized; }
    Area* CurrentArea() const { return _area.Get(); }
    UnlockedZone* Zone() const { return _unlockedZone.Get(); }
    Engine::CallbackList<>& OnInitialized() { return _onInitialized; }
    Engine::CallbackList<>& OnBought() { return _onBuy; }
    Engine::CallbackList<>& OnUnlocked() { return _onUnlocked; }

    // Bought at once: hides the patch and unlocks the zone.
    virtual void Buy(bool instant);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;

    bool _isCosmetic = false;
    int _cost = 0;
    bool _startAsUnlocked = false;
    Engine::Ref<Area> _area;
    Engine::Ref<UnlockedZone> _unlockedZone;
    Engine::Ref<Engine::Transform> _beforeBuyContainer;
    Engine::CallbackList<> _onInitialized;
    Engine::CallbackList<> _onBuy;
    Engine::CallbackList<> _onUnlocked;

private:
    bool _isBuyed = false;
    bool _isInitialized = false;
};

}  // namespace PebblewickGames::Game::Core
