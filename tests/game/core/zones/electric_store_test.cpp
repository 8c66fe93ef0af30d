#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/characters/station_world.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"

namespace {

using namespace StationTesting;

// The charger's store and its cable rack, bought with the charger, on the real site.
struct ChargerWorld : StationWorld {
    GasTankHoseDistributer* petrolRack = Find<GasTankHoseDistributer>("HoseRack");
    GasTank* pump1 = Find<GasTank>("PumpTank_1");
    Engine::GameObject* storeObject = StoreObject();
    GasTank* store = nullptr;
    GasTankHoseDistributer* cableRack = nullptr;
    GasTank* charger = nullptr;

    ChargerWorld() {
        if (!storeObject) throw std::runtime_error("no electric store on the site");
        EXPECT_FALSE(storeObject->activeInHierarchy());  // hidden until the charger is bought
        Find<BuyableZone>("BuyableZone_Charger")->Buy(true);
        // The purchase's camera shot holds the player still for a moment.
        for (int f = 0; f < 60 * 10 && !player->CanMove(); ++f) Frames(1);
        EXPECT_TRUE(player->CanMove());
        Seconds(1.3f);
        store = storeObject->GetComponent<GasTank>();
        cableRack = Find<GasTankHoseDistributer>("CableRack");
        charger = Find<GasTank>("ChargerTank");
        EXPECT_NE(cableRack, nullptr);
        EXPECT_NE(charger, nullptr);
    }
    static Engine::GameObject* StoreObject() {
        Engine::GameObject* charger = Engine::GameObject::Find("GasZone_Charger");
        Engine::Transform* t = charger ? charger->transform().Find("ChargerBuilt/ElectricSupply/ElectricStore") : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    CharacterAction Action() const { return player->Action().CurrentState(); }
    // Where to stand to take the cable, and beside the charger's socket.
    glm::vec3 AtCableRack() const { return Flat(cableRack->transform().TransformPoint({0, 0, -0.7f})); }
    glm::vec3 AtCharger() const { return Flat(charger->transform().TransformPoint({0, 0, 1.45f})); }
    glm::vec3 AtPetrolRack() const { return Flat(petrolRack->transform().TransformPoint({0, 0, -0.6f})); }
    glm::vec3 AtPump1() const { return {0.3f, 0, 9.3f}; }
    static glm::vec3 Flat(glm::vec3 p) { return {p.x, 0, p.z}; }

    void Stand(glm::vec3 p, float seconds = 0.1f) {
        Teleport(p);
        Seconds(seconds);
    }
    // Steers the joystick towards `target` until the body is there (or time runs out).
    bool DriveTo(glm::vec3 target, float maxSeconds = 10) {
        Press();
        Frames(1);
        bool arrived = false;
        for (int f = 0; f < static_cast<int>(maxSeconds / kFrame) && !arrived; ++f) {
            glm::vec3 to = target - BodyPosition();
            to.y = 0;
            if (glm::length(to) < 0.25f) {
                arrived = true;
                break;
            }
            const glm::vec3 dir = glm::normalize(to);
            // On this site's camera the stick's x steers along world x and its y along world z.
            Stick({dir.x, dir.z});
            Frames(1);
        }
        Lift();
        Frames(2);
        return arrived;
    }
};

TEST(ElectricStore, ComesWithTheChargerAsASavedBatteryStoreOfTheElectricStation) {
    ChargerWorld w;
    ASSERT_NE(w.store, nullptr);
    EXPECT_TRUE(w.storeObject->activeInHierarchy());
    EXPECT_EQ(w.store->FillType(), GasTankFillType::Battery);
    EXPECT_EQ(w.store->Station(), StationType::Electric);
    EXPECT_EQ(w.cableRack->DistributerGasTank(), w.store);
    EXPECT_EQ(w.cableRack->HoseControllers().size(), 1u);
    EXPECT_EQ(w.cableRack->UsableHoseCount(), 1);  // one bought charger
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), w.store->StartGasAmount());
    EXPECT_GT(w.store->MaxGasAmount(), w.charger->MaxGasAmount());
    EXPECT_EQ(w.store->LitBatteryCells(), 4);
    // Its own save record, apart from the charger's tank.
    EXPECT_NE(w.store->ProgressId(), w.charger->ProgressId());
    w.store->SetCurrentGasAmount(700);
    const PlayerGasTank* saved = ProgressManager::Instance()->GetGasTank(w.store->ProgressId());
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->CurrentGasAmount, 700);
    EXPECT_EQ(w.store->LitBatteryCells(), 1);  // 700 of 1500: one of four cells
}

TEST(ElectricStore, TheCableCarriedToADryChargerChargesItFullConservingTheCharge) {
    ChargerWorld w;
    w.charger->SetCurrentGasAmount(0);
    w.Stand(w.AtCableRack(), 1.0f);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    // The cable plugs in as the player enters the charger's zone, which may be before he stops.
    float attachedAt = -1;
    w.cableRack->OnHoseAttached().AddListener([&] { attachedAt = Engine::Time::time(); });
    ASSERT_TRUE(w.DriveTo(w.AtCharger()));
    ASSERT_EQ(w.Action(), CharacterAction::None);
    ASSERT_EQ(w.cableRack->ActiveHoses().size(), 1u);
    EXPECT_EQ(w.cableRack->HoseControllers()[0]->Hose()->GasHoseEnd()->parent(), w.charger->GasHoseAttachPoint());

    // Electric cars may draw on the charger meanwhile: what went into it is counted apart.
    double chargedIn = 0, drawnOut = 0;
    w.charger->OnGasAmountChanged().AddListener([&](float before, float after) {
        (after > before ? chargedIn : drawnOut) += std::abs(static_cast<double>(after) - before);
    });
    const float storeStart = w.store->CurrentGasAmount();
    const float chargerStart = w.charger->CurrentGasAmount();
    int frames = 0;
    for (; frames < 60 * 20 && !w.cableRack->ActiveHoses().empty(); ++frames) {
        w.Frames(1);
        ASSERT_NEAR(storeStart - w.store->CurrentGasAmount(), chargedIn, 1e-2) << frames;
    }
    EXPECT_FLOAT_EQ(w.charger->CurrentGasAmount(), w.charger->MaxGasAmount());
    EXPECT_NEAR(chargerStart + chargedIn - drawnOut, w.charger->CurrentGasAmount(), 1e-2);
    EXPECT_GE(chargedIn, w.charger->MaxGasAmount() - 1e-2);
    // A second to start, then the charger tank's speed (25 a second) for what it took.
    ASSERT_GE(attachedAt, 0);
    EXPECT_NEAR(Engine::Time::time() - attachedAt, 1 + chargedIn / w.charger->PumpSpeed(), 0.2f);
    EXPECT_EQ(w.cableRack->HoseControllers()[0]->Status, GasTankHoseStatus::Dropped);
}

TEST(ElectricStore, AnEmptyStoreDropsTheCableWithWhatItHad) {
    ChargerWorld w;
    w.charger->SetCurrentGasAmount(0);
    w.store->SetCurrentGasAmount(40);
    w.Stand(w.AtCableRack(), 1.0f);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    w.Stand(w.AtCharger());
    ASSERT_EQ(w.cableRack->ActiveHoses().size(), 1u);
    w.Seconds(4);
    EXPECT_TRUE(w.cableRack->ActiveHoses().empty());
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), 0);
    EXPECT_NEAR(w.charger->CurrentGasAmount(), 40, 1e-3f);
}

TEST(ElectricStore, PetrolHosesAndTheCableOnlyPlugIntoTheirOwnStation) {
    ChargerWorld w;
    w.charger->SetCurrentGasAmount(0);
    w.pump1->SetCurrentGasAmount(0);
    // A petrol hose held at the charger stays in the hand.
    w.Stand(w.AtPetrolRack(), 1.0f);  // the rack gives hoses a moment after its zone is reached
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    ASSERT_EQ(w.player->CurrentActionOwner(), w.petrolRack);
    w.Stand(w.AtCharger(), 0.5f);
    EXPECT_EQ(w.Action(), CharacterAction::HoldingHose);
    EXPECT_TRUE(w.petrolRack->ActiveHoses().empty());
    EXPECT_FLOAT_EQ(w.charger->CurrentGasAmount(), 0);
    // Put it back, then take the cable to a petrol pump: it stays in the hand too.
    w.Stand(w.AtPetrolRack() + glm::vec3(0, 0, -4), 0.7f);
    w.Stand(w.AtPetrolRack(), 0.2f);
    ASSERT_EQ(w.Action(), CharacterAction::None);
    w.Stand(w.AtCableRack(), 1.0f);
    ASSERT_EQ(w.Action(), CharacterAction::HoldingHose);
    ASSERT_EQ(w.player->CurrentActionOwner(), w.cableRack);
    w.Stand(w.AtPump1(), 0.5f);
    EXPECT_EQ(w.Action(), CharacterAction::HoldingHose);
    EXPECT_TRUE(w.cableRack->ActiveHoses().empty());
    EXPECT_FLOAT_EQ(w.pump1->CurrentGasAmount(), 0);
}

}  // namespace
