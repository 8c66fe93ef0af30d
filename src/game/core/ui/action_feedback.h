#pragma once
// What the player sees and hears when something happens: one call per kind of moment plays its
// sound, pops what it landed on and shows the amount. Station features call these at their own
// moments (a pump paying, a patch being paid, a truck arriving use the same sounds by name).
// Haptics stay with the callers, next to their own moments.
#include <string>

#include <glm/glm.hpp>

#include "game/core/services/sound_effects.h"
#include "library/utils/singleton.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class ActionFeedback : public Utils::Singleton<ActionFeedback> {
public:
    static constexpr glm::vec4 kGainColor{1.0f, 0.86f, 0.25f, 1.0f};
    static constexpr glm::vec4 kSpendColor{1.0f, 0.45f, 0.35f, 1.0f};
    static constexpr glm::vec4 kFuelColor{0.45f, 0.85f, 1.0f, 1.0f};

    // A money item collected at `at`: the coin blip, rising along a run, and "+N" over it.
    void MoneyPicked(glm::vec3 at, double amount);
    // A customer's payment arriving at a zone: "+N" over it and the zone pops.
    void PaymentReceived(Engine::Transform* zone, double amount);
    // Money paid out of the player's pocket (into a buy patch): a tick and "-N".
    void MoneyPaid(glm::vec3 at, double amount);
    // A money item landing on a pile: a soft slap and the pile squashes.
    void MoneyLanded(Engine::Transform* pile);
    // A box landing on a carried pile, and a box put down on a mat or into a machine.
    void BoxPicked(Engine::Transform* pile);
    void BoxPut(Engine::Transform* place);
    void ZoneActivated(Engine::Transform* zone);
    void Bought(Engine::Transform* zone);
    // A tanker truck pulling up at its tank: the air brakes and horn.
    void TruckArrived(Engine::Transform* truck);
    // A paid truck's fuel bought with the player's money: the price label (already formatted).
    void TruckFuelBought(glm::vec3 at, const std::string& label);
    // Fuel that went into a tank by hose: "+N" litres in the fuel colour.
    void FuelDelivered(glm::vec3 at, float amount);

    const PickupStreak& pickupStreak() const { return _streak; }

private:
    PickupStreak _streak;
};

}  // namespace PebblewickGames::Game::Core
