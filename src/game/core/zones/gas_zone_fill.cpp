// A pump filling one customer's car: wait for the driver, lock the price, pump from the pump's own
// tank at the pump speed up to what the price lets him buy (an ordinary driver waits at a dry pump
// until fuel comes, a VIP takes what there is), settle, pay onto the money pile and send him off.
#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/audio_components.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/money_zone.h"

namespace PebblewickGames::Game::Core {

void GasZone::FillGasForCustomerInVehicle(CustomerInVehicle& customer) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(IFillGasForCustomerInVehicle(Engine::Ref<CustomerInVehicle>(&customer)));
}

// The fill asks this after its waits, because the customer may be gone by then. The reference is
// tested before it is followed, and the vehicle test comes last, so a true result lets the caller
// use customer->Vehicle() without a null check.
bool GasZone::IsServing(const Engine::Ref<CustomerInVehicle>& customer) const {
    return customer && customer->gameObject().activeInHierarchy() && IsCustomerOfThisZone(*customer) &&
           customer->Vehicle();
}

void GasZone::UpdateGauge(float currentFuel, float maxFuel) {
    // 12 units in a car that holds 40 show as a fill of 0.3 and the label 12.0; a maximum of 0
    // gives an empty bar instead of a division by zero.
    if (Engine::Image* progress = _gasFillProgress.Get())
        progress->SetFillAmount(maxFuel > 0 ? currentFuel / maxFuel : 0.0f);
    if (Engine::Text* text = _gasFillText.Get()) text->text = fmt::format("{:.1f}", currentFuel);
}

void GasZone::FadeGauge(float alpha) {
    Engine::CanvasGroup* gauge = _gasFillUI.Get();
    if (!gauge) return;
    // Two running fades would both write the opacity, so the old one goes first. The target is
    // stored because EndFill judges by it, not by the opacity reached so far.
    if (_gaugeTweener.IsActive()) _gaugeTweener.Kill();
    _gaugeTargetAlpha = alpha;
    _gaugeTweener = Engine::Tween::Fade(*gauge, alpha, GaugeFadeDuration);
}

void GasZone::SetPumpingSound(bool status) {
    _isPumping = status;
    Engine::LoopingSound* sound = _pumpFillSound.Get();
    if (!sound) return;
    if (status && !sound->IsPlaying()) sound->Play();
    if (!status && sound->IsPlaying()) sound->Stop();
}

void GasZone::EndFill() {
    SetPumpingSound(false);
    // A fill cut short (the car taken away) does not leave its gauge hanging over the pump.
    if (_gaugeTargetAlpha > 0) FadeGauge(0);
    _isFilling = false;
}

Engine::Task GasZone::IPay(const GasPumpPayment& payment, glm::vec3 from) {
    Core::MoneyZone* money = _moneyZone.Get();
    if (!money) {
        Engine::Log::Warning("GasZone {}: no money zone to pay {:.2f} into", gameObject().name(), payment.amount);
        co_return;
    }
    if (payment.amount > 0)
        if (ActionFeedback* feedback = ActionFeedback::Instance()) feedback->PaymentReceived(&money->transform(), payment.amount);
    // The last argument is 1 because the VIP factor is already in maxMoneySplitCount: 4 notes
    // times 2 gives a limit of 8. The await holds the caller until the last note is thrown, and an
    // amount of 0 throws none.
    co_await money->ISpawnMoneySplitted(from, payment.amount, money->MoneySplitAmount, payment.maxMoneySplitCount, 1);
}

// The coroutine outlives the call that started it, so it holds a Ref and not a plain reference,
// and looks at the customer again after a wait.
Engine::Task GasZone::IFillGasForCustomerInVehicle(Engine::Ref<CustomerInVehicle> customer) {
    _isFilling = true;
    co_await Engine::WaitForSeconds{StartDelay};
    if (!IsServing(customer)) co_return EndFill();

    // Setup: what the driver will buy at today's price, and that price, kept for the whole fill.
    Vehicle* vehicle = customer->Vehicle();
    const StationManager* station = StationManager::Instance();
    vehicle->CurrentFuel = vehicle->StartFuel;
    // With 10 of 40 units in the car 30 are missing; if the station answers 12, the target is 22.
    // The outer min keeps the target within the car's maximum whatever the station answers, and
    // without a station the car is filled up.
    const float missing = std::max(0.0f, vehicle->MaxFuel - vehicle->CurrentFuel);
    const float gasToFillFromAnger = station ? station->GetGasToFill(missing) : missing;
    const float target = std::min(vehicle->CurrentFuel + gasToFillFromAnger, vehicle->MaxFuel);
    UpdateGauge(vehicle->CurrentFuel, vehicle->MaxFuel);
    FadeGauge(1);
    const bool isVIP = customer->IsVIP;
    if (CustomerWithAnger* driver = customer->CustomerAngered(); driver && !isVIP) {
        driver->SetIsAngerEnabled(true);
        driver->SetTargetAnger(driver->GetTargetAnger01());
    }
    const float angerStart = Engine::Time::time();
    bool isTankDry = false;
    const float fuelBefore = vehicle->CurrentFuel;
    // The payment uses the local copy, so nothing that changes the member during the fill can
    // alter what this customer pays.
    _lockedGasPrice = station ? station->NewGasPrice() : 0.0f;
    const float lockedPrice = _lockedGasPrice;
    co_await Engine::WaitForSeconds{SetupDelay};
    if (!IsServing(customer)) co_return EndFill();

    // Pumping, a frame at a time.
    vehicle = customer->Vehicle();
    Core::GasTank* tank = _gasTank.Get();
    SetPumpingSound(vehicle->CurrentFuel < target);
    while (vehicle->CurrentFuel < target) {
        // The step is cut at the target: at 3 units per second a frame of 0.02 s asks for 0.06,
        // but with 0.01 missing it asks for 0.01, so the car is not overfilled.
        const float wanted =
            std::min(vehicle->CurrentFuel + _pumpSpeedToVehicles * Engine::Time::deltaTime(), target) -
            vehicle->CurrentFuel;
        // A frame without time (the game paused for an ad) pumps nothing and is no reason to stop.
        if (wanted > 0) {
            float given = wanted;
            const bool gave = SpendGasFromTank(given);
            if (gave) vehicle->CurrentFuel += given;
            UpdateGauge(vehicle->CurrentFuel, vehicle->MaxFuel);
            if (isVIP) {
                if (!gave) break;  // a VIP takes what the pump had
                isTankDry = false;
            } else {
                CustomerWithAnger* driver = customer->CustomerAngered();
                if (!gave && tank && tank->IsTankEmpty() && !isTankDry) {
                    isTankDry = true;
                    if (driver) Station() == StationType::Electric ? driver->ShowNoElectricDialogue(true)
                                                                   : driver->ShowNoGasDialogue(true);
                }
                if (isTankDry && tank && !tank->IsTankEmpty()) {
                    isTankDry = false;
                    if (driver) Station() == StationType::Electric ? driver->ShowNoElectricDialogue(false)
                                                                   : driver->ShowNoGasDialogue(false);
                }
                // Nothing came although the tank is not known to be dry, as can happen with no
                // tank assigned: waiting could last for ever, so the fill ends with what is in the
                // car.
                if (!gave && !isTankDry) break;
            }
            SetPumpingSound(gave);
        }
        co_await Engine::NextFrame{};
        if (!IsServing(customer)) co_return EndFill();
        vehicle = customer->Vehicle();
    }
    SetPumpingSound(false);

    // Settling: the player's VIP hose comes off the car first.
    if (customer->ISVIPPlayerSequenceActive() && _gasPumperVIP) {
        PutVIPHoseAway();
        co_await Engine::WaitForSeconds{VIPHoseSettleDelay};
        if (!IsServing(customer)) co_return EndFill();
    }
    // Measured from the car and not from the target: a VIP who started at 10 and found the pump
    // dry at 17 pays for 7.
    const float filled = customer->Vehicle()->CurrentFuel - fuelBefore;
    // Counted from before the setup delay, not from here: 0.5 s of setup and 0.4 s of pumping
    // leave 0.6 s to wait, and a longer fill passes straight on.
    co_await Engine::WaitUntil{[angerStart] { return Engine::Time::time() - angerStart >= MinAngerShowTime; }};
    if (!IsServing(customer)) co_return EndFill();
    if (CustomerWithAnger* driver = customer->CustomerAngered(); driver && !isVIP) {
        driver->SetIsAngerEnabled(false);
        driver->ResetTargetAnger();
    }
    co_await Engine::WaitForSeconds{SettleDelay};
    if (!IsServing(customer)) co_return EndFill();
    const bool refused = gasToFillFromAnger <= 0 && !isVIP;
    if (refused) {
        if (CustomerWithAnger* driver = customer->CustomerAngered()) driver->ShowDialogue(true);
        co_await Engine::WaitForSeconds{RefusalSpeechDelay};
        if (!IsServing(customer)) co_return EndFill();
    }

    // Paying.
    FadeGauge(0);
    GasPumpPaymentInput in;
    in.filled = filled;
    in.lockedPrice = lockedPrice;
    in.isVIP = isVIP;
    in.moneyRewardForVIP = customer->MoneyRewardForVIP;
    in.moneyScalerVIP = _moneyScalerVIP;
    in.moneyCountScalerVIP = _moneyCountScalerVIP;
    in.maxMoneySplitCount = _moneyZone ? _moneyZone->MaxMoneySplitCount : 1;
    in.incomeScaler = station ? station->IncomeScaler() : 1.0f;
    Engine::Transform* throwPoint = customer->MoneyThrowPoint();
    const glm::vec3 from = throwPoint ? throwPoint->position() : customer->transform().position();
    // IPay takes the payment by reference; the temporary lives until this whole await expression
    // ends, so the task must be awaited here and not stored for later.
    co_await IPay(ComputeGasPumpPayment(in), from);

    // Leaving.
    co_await Engine::WaitForSeconds{AfterPaymentDelay};
    if (refused && IsServing(customer)) {
        co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 2.5f)};
        if (CustomerWithAnger* driver = IsServing(customer) ? customer->CustomerAngered() : nullptr)
            driver->ShowDialogue(false);
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.25f, 0.5f)};
    }
    // The pump goes idle before the customer hears of it, so OnGasFilled finds IsFilling already
    // false.
    EndFill();
    if (IsServing(customer)) customer->OnGasFilled();
}

}  // namespace PebblewickGames::Game::Core
