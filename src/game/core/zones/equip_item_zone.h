#pragma once
// A zone that lends the player an item (a hoverboard) for a while, then recharges before it can
// lend it again. The loan is saved, so an item in use survives a restart; the player wears or
// drops the item on EquipItemEvent, reading the kind from EquipType().
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/core/progress/player_data.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class LevelManager;
class ZoneActivatorFilled;

enum class EquipItemZoneStatus { Charged = 0, Charging = 1, Equipped = 2 };

class EquipItemZone : public Engine::Behaviour {
public:
    EquippedItemType EquipType() const { return _equipType; }
    float ActiveTime() const { return _activeTime; }
    EquipItemZoneStatus Status() const { return _status; }
    float EquipRemainingTime() const { return _equipRemainingTime; }
    float EquipTotalTime() const { return _equipTotalTime; }
    float ChargeTime() const { return _chargeTime; }
    const std::string& EquipZoneName() const { return _equipZoneName; }

    // Lends the item for `remainingTime` of a `totalTime` loan: saved and announced.
    void ActivateEquipItem(float remainingTime, float totalTime);
    // The loan is over: the item goes back and the zone starts recharging.
    void DeActivateEquipItem();
    // Recharged: the activator offers the item again.
    void OnEquipItemCharged();
    virtual void SetStatusUIs();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void SetOfferShown(bool shown);

    std::string _equipZoneName;
    std::string _remoteName;
    EquippedItemType _equipType = EquippedItemType::Hoverboard;
    float _activeTime = 60;
    float _rechargeTime = 120;
    Engine::Ref<ZoneActivatorFilled> _activateZone;
    Engine::Ref<Engine::Transform> _itemModel;
    Engine::Ref<Engine::Text> _statusText;
    Engine::Ref<Engine::Text> _percentageText;
    Engine::Ref<Engine::Image> _percentageImage;
    Engine::Ref<Engine::Transform> _rewardedContainer;
    bool _isRemoteConfigEnabled = true;

    EquipItemZoneStatus _status = EquipItemZoneStatus::Charged;
    float _equipRemainingTime = 0;
    float _equipTotalTime = 0;
    float _chargeTime = 0;
    Engine::Ref<LevelManager> _level;
};

}  // namespace PebblewickGames::Game::Core
