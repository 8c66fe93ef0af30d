// What the scripted player's lists of the site cost on the bought-out station: the ten kinds it
// looks over on every decision (tank zones, racks, tanks, the box drop, patches, piles, notes,
// note generators, the price board, areas), read from the kinds' registries in the scene's order,
// against a walk of the scene for each kind (the way they were found before). Printed at 1x, 2x
// and 4x the notes lying on the piles (each note is an object of the scene), with ratios to 1x.
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "game/bot/out_on_site.h"
#include "game/core/characters/money.h"
#include "game/core/characters/stack_supply_point.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_price_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"
#include "support/bench_data_folder.h"

namespace {

using namespace PebblewickGames::Game::Core;
using PebblewickGames::Game::Bot::OutOnSite;
using Clock = std::chrono::steady_clock;

// Adds up the lengths of the lists that OutOnSite returns, one list per kind in the pack. The fold
// has no starting value, so an empty pack does not compile.
template <class... Kinds>
size_t ByRegistry() {
    return (OutOnSite<Kinds>().size() + ...);
}
// The same fold as ByRegistry, but with a separate FindObjectsOfType call per kind, so ten kinds
// mean ten searches.
template <class... Kinds>
size_t ByWalk() {
    return (Engine::FindObjectsOfType<Kinds>().size() + ...);
}
// The kinds here and in DecisionByWalk must stay the same, or Measure would time unequal work and
// the totals would no longer match.
size_t DecisionByRegistry() {
    return ByRegistry<GasTankZone, GasTankHoseDistributer, GasTank, StackDropPoint, BuyableZone, MoneyZone, Money,
                      MoneyGenerateZone, GasPriceZone, Area>();
}
size_t DecisionByWalk() {
    return ByWalk<GasTankZone, GasTankHoseDistributer, GasTank, StackDropPoint, BuyableZone, MoneyZone, Money,
                  MoneyGenerateZone, GasPriceZone, Area>();
}

// Counts the object itself and then recurses into its children: a leaf gives 1, a root with two
// leaf children gives 3.
size_t ObjectsBelow(const Engine::Transform& t) {
    size_t n = 1;
    for (const Engine::Transform* child : t.children()) n += ObjectsBelow(*child);
    return n;
}

// Times 400 calls as one block and divides, which spreads the cost of reading the clock: 20 000 us
// in all comes out as 50 us per call. found keeps the last call's result, so the caller can check
// that both ways agree.
template <class F>
double MicrosecondsPerCall(F&& f, size_t& found) {
    constexpr int kCalls = 400;
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) found = f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kCalls;
}

struct Figures {
    double registryUs, walkUs;
    size_t objects, notes;
};

// Each call builds its own Runtime and station, so notes laid for one size do not carry over to
// the next.
Figures Measure(int notesToLay) {
    Engine::Runtime rt;
    PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
    rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(Bench::FreshDataFolder("forecourt-bot-lists-bench"));
    rt.scenes().LoadScene("gas_station_1");
    for (int i = 0; i < 2; ++i) rt.Step(1.0f / 60);
    LevelManager::Instance()->StartLevel();
    StationManager::Instance()->IsCeoTutorialShownBefore = true;
    for (BuyableZone* zone : Engine::FindObjectsOfType<BuyableZone>(true))
        if (!zone->IsBuyed()) zone->BuyNow(true);
    // Two game seconds for the purchases to settle before the piles are looked up.
    for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
    std::vector<MoneyZone*> piles = Engine::FindObjectsOfType<MoneyZone>();
    // Notes are dealt to the piles in turn: with 8 piles, 200 notes make 25 each. Without piles
    // the loop does not run, which also keeps the modulo from dividing by zero.
    for (int i = 0; i < notesToLay && !piles.empty(); ++i) {
        MoneyZone& pile = *piles[static_cast<size_t>(i) % piles.size()];
        pile.SpawnMoney(pile.transform().position(), 10, true);
    }
    for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
    Figures f{};
    // Counted from the piles instead of taken from notesToLay, so the printed figure is what
    // really lies there when the timing starts.
    for (MoneyZone* pile : piles) f.notes += static_cast<size_t>(pile->MoneyCount());
    for (Engine::GameObject* root : rt.AllRoots()) f.objects += ObjectsBelow(root->transform());
    size_t byRegistry = 0, byWalk = 0;
    f.registryUs = MicrosecondsPerCall(DecisionByRegistry, byRegistry);
    f.walkUs = MicrosecondsPerCall(DecisionByWalk, byWalk);
    // Only the totals are compared. A mismatch is printed and the timings are still returned.
    if (byRegistry != byWalk) std::printf("  the lists differ: %zu by registry, %zu by the walk\n", byRegistry, byWalk);
    return f;
}

}  // namespace

int main() {
    // Each entry doubles the one before, to match the 1 << i printed as the scale.
    const int notes[] = {200, 400, 800};
    Figures figures[3];
    for (int i = 0; i < 3; ++i) {
        figures[i] = Measure(notes[i]);
        const Figures& f = figures[i];
        std::printf("bought-out station at %dx: %zu objects, %zu notes on the piles\n", 1 << i, f.objects, f.notes);
        // Dividing by 166.67 gives percent directly, as a frame is 16 667 us: 50 us prints as
        // 0.30%.
        std::printf("  one decision's lists by registry   %8.1f us (%.2f%% of a 16.7 ms frame)\n", f.registryUs,
                    f.registryUs / 166.67);
        std::printf("  one decision's lists by scene walk %8.1f us (%.2f%% of a 16.7 ms frame)\n", f.walkUs,
                    f.walkUs / 166.67);
    }
    std::printf("lists by registry at 1x, 2x, 4x: 1.00 : %.2f : %.2f\n", figures[1].registryUs / figures[0].registryUs,
                figures[2].registryUs / figures[0].registryUs);
    std::printf("lists by scene walk at 1x, 2x, 4x: 1.00 : %.2f : %.2f\n", figures[1].walkUs / figures[0].walkUs,
                figures[2].walkUs / figures[0].walkUs);
    return 0;
}
