#pragma once
// A pooled money or star icon that flies over the screen into its counter. It carries the amount it
// stands for: the balance grows when it lands, and an icon taken back before it lands (a scene
// change pulls every pooled object home) hands its amount over then, so no money is lost in flight.
#include <string>

#include "engine/core/live_instances.h"
#include "engine/tween/tween.h"
#include "library/utils/game_types.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Game::Core {

class FlyingItemIcon : public Library::Utils::PoolableObject {
public:
    FlyingItemIcon() { Engine::LiveInstances<FlyingItemIcon>::Add(this); }
    ~FlyingItemIcon() override { Engine::LiveInstances<FlyingItemIcon>::Remove(this); }
    struct Cargo {
        ItemType Type = ItemType::Gold;
        double Quantity = 0;
        std::string Source;
    };

    void Load(Cargo cargo);
    bool IsCarrying() const { return _carrying; }
    const Cargo& cargo() const { return _cargo; }
    // Credits the cargo once through the level manager; false when there was nothing to credit.
    bool Deliver();
    // The flight the display runs; kept so that giving the icon back stops it.
    void SetFlight(Engine::Tween flight) { _flight = flight; }

    // Giving back mid-flight credits what the icon still carries.
    void Destroy() override;

private:
    Cargo _cargo;
    bool _carrying = false;
    Engine::Tween _flight;
};

}  // namespace PebblewickGames::Game::Core
