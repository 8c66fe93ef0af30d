#pragma once
// A customer who comes in a car (or electric car) to a pump or a service zone: the character that
// owns the car's path mover. At a pump the driver gets out, walks to the fuel point, is filled by
// the pump, walks back and the car drives on; a VIP car instead waits with a reward offer that the
// player claims by watching a rewarded ad. The station manager takes it from its pool, points it at
// a zone and gives it back at the zone's exit.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/characters/character.h"
#include "game/core/services/ads_service.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "library/utils/animation_curve.h"

namespace Engine {
class Button;
class Collider;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class CarMechanicZone;
class CarRestaurantZone;
class CarWashZone;
class CustomerWithAnger;
class GasZone;
class Vehicle;
class VehicleModelContainer;

class CustomerInVehicle : public CharacterCustomer, public IVehicleSplineMover {
public:
    enum class ActionType : int { None = 0, WalkToGasFill = 1, FillGas = 2, GetInVehicle = 3 };

    // The visit's timings: the car settles before the door opens, the driver stands a moment
    // before walking, and again at the door before getting in.
    static constexpr float GetOutDelay = 0.7f;
    static constexpr float StartWalkingDelay = 0.5f;
    static constexpr float GetInDelay = 0.5f;
    inline static const std::string VIPRequestPrefix = "rw_vehicle_vip_button_tapped_";
    // The money reward flies in at most this many icons.
    static constexpr int MaxVIPMoneyIcons = 20;

    CharacterType Type() const override { return _characterType; }
    Engine::Transform* Body() const override;
    VehicleSplineMover* VehicleMover() const { return _vehicleMover.Get(); }
    VehicleModelContainer* ModelContainer() const;
    Core::Vehicle* Vehicle() const;
    ActionType CurrentAction() const { return _actionType; }
    // Where payment money spills from: the driver's hand while he is out, else the car.
    Engine::Transform* MoneyThrowPoint() const;
    bool ISVIPPlayerSequenceActive() const { return IsVIP && _playerFillsVIPGas; }
    CustomerWithAnger* CustomerAngered() const { return _customerAngered.Get(); }

    StationType Station = StationType::Gas;
    Engine::Ref<GasZone> CurrentGasZone;
    Engine::Ref<CarWashZone> CurrentCarWashZone;
    Engine::Ref<CarMechanicZone> CurrentCarMechanicZone;
    Engine::Ref<CarRestaurantZone> CurrentCarRestaurantZone;
    bool IsVIP = false;
    bool IsVIPRewardButtonClicked = false;
    bool IsVIPTimeOut = false;
    int MoneyRewardForVIP = 0;

    // VIP offer state, for the display and tests.
    bool IsVIPOfferShown() const;
    float VIPCountdownFill() const;
    float WaitTimeVIP() const { return _waitTimeVIP; }
    bool PlayerFillsVIPGas() const { return _playerFillsVIPGas; }
    bool RewardVIPButtonGivesMoney() const { return _rewardVIPButtonGivesMoney; }
    float CustomerAngeredMoveSpeed() const { return _customerAngeredMoveSpeed; }
    // The icons a claimed money reward flies in: one at least when there is money, at most 20.
    static int VIPMoneyIconCount(int reward);

    virtual void SetStationType(StationType stationType);
    virtual void SetVehicleDestination(GasZone& zone);
    virtual void SetVehicleDestination(CarWashZone& zone);
    virtual void SetVehicleDestination(CarMechanicZone& zone);
    virtual void SetVehicleDestination(CarRestaurantZone& zone);
    virtual void SetVIP(bool isVIP);
    // The VIP money offer at today's station time.
    virtual int GetMoney() const;
    virtual void OnCustomerWithAngerReachedFuelZone();
    // The pump calls it when filling and payment are over.
    virtual void OnGasFilled();
    // The pump saw this car arrive at its fuel point.
    virtual void OnFuelTriggerEntered();
    virtual void OnWashTriggerEntered() { StopInBay(); }
    virtual void OnWashCompleted() { LeaveBay(); }
    virtual void OnRestaurantTriggerEntered() { StopInBay(); }
    virtual void OnRestaurantCompleted() { LeaveBay(); }
    virtual void OnMechanicTriggerEntered() { StopInBay(); }
    virtual void OnMechanicCompleted() { LeaveBay(); }
    // Wired to the claim button.
    virtual void OnVIPRewardButtonClicked();
    // The rewarded ad succeeded.
    virtual void OnVIPRewardClaimed();
    // Ends the pump visit: the car drives on and the pump forgets it.
    virtual void ExitFillZone();

    // The customer of the collider's object or one of its ancestors.
    static CustomerInVehicle* GetFromCollider(Engine::Collider& collider);

    void ResetPoolable() override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    Engine::Task IOnFuelTriggerEntered(float startSequenceDelay);
    Engine::Task IOnFuelTriggerEnteredVIP(float startSequenceDelay);
    Engine::Task IOnReachedVehicle();
    void ReadRemoteSettings();
    void OnVIPAdResult(SDKAdsResponseType result);
    // The VIP leaves without fuel and without paying.
    void LeaveAsVIPTimeOut();
    void ReturnDriverToPool();
    void StopInBay();
    void LeaveBay();
    void ShowVIPOfferParts(bool status);
    std::string VIPRequestName() const;
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool status);

    Engine::Ref<VehicleSplineMover> _vehicleMover;
    Engine::Ref<Engine::Transform> _moneyThrowPoint;
    Engine::Ref<Engine::GameObject> _canvas;
    bool _playerFillsVIPGas = true;
    bool _rewardVIPButtonGivesMoney = true;
    Library::Utils::AnimationCurve _moneyCurveVIP = Library::Utils::AnimationCurve::Linear(0, 100, 600, 2500);
    float _waitTimeVIP = 10;
    Engine::Ref<Engine::GameObject> _waitingImageContainerVIP;
    Engine::Ref<Engine::Image> _waitingImageVIP;
    // The countdown's colour from the start of the wait to its end.
    glm::vec4 _waitingImageVIPColorStart{0.3f, 0.9f, 0.3f, 1};
    glm::vec4 _waitingImageVIPColorEnd{0.95f, 0.25f, 0.2f, 1};
    Engine::Ref<Engine::GameObject> _uiContainerVIP;
    Engine::Ref<Engine::GameObject> _uiContainerVIPOnFuelZone;
    Engine::Ref<Engine::Button> _rewardedButtonUIVIP;
    Engine::Ref<Engine::GameObject> _moneyContainerVIP;
    Engine::Ref<Engine::Text> _moneyTextVIP;
    Engine::Ref<Engine::GameObject> _starContainerVIP;
    Engine::Ref<Engine::Text> _starTextVIP;
    bool _isRemoteConfigEnabled = true;
    float _customerAngeredMoveSpeed = 8;
    // The VIP display keeps this world rotation whichever way the car turns, so it stays readable.
    glm::vec3 _canvasWorldEuler{50, 0, 0};

    CharacterType _characterType = CharacterType::CustomerInCar;
    ActionType _actionType = ActionType::None;
    Engine::Ref<CustomerWithAnger> _customerAngered;
    int _driverReachedListener = -1;
    Engine::Coroutine _visitTask;
    // Each pump visit has its own number, so a late ad answer for an earlier visit does nothing.
    int _visitSerial = 0;
    bool _isVisitStarted = false;
    bool _isVisitDone = false;
    bool _isWaitingForPump = false;
    float _vipWaited = 0;
};

}  // namespace PebblewickGames::Game::Core
