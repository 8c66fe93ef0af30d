#include "game/bot/game_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/bot/out_on_site.h"
#include "game/core/characters/money.h"
#include "game/core/characters/player.h"
#include "game/core/characters/stack_supply_point.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/free_call_truck_ui.h"
#include "game/core/zones/gas_price_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"
#include "game/core/zones/unlocked_zone.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/contact_notifiers.h"

namespace PebblewickGames::Game::Bot {

namespace Core = ::PebblewickGames::Game::Core;

namespace {
// How often the bot looks again at what to do, and at its path.
constexpr float kDecideEvery = 0.25f;
constexpr float kRepathEvery = 1.0f;
// Walking that gets nowhere for this long means stuck.
constexpr float kStuckAfter = 2.5f;
constexpr float kStuckDistance = 0.3f;
constexpr float kAvoidFor = 10;
constexpr int kSidestepsBeforeGivingUp = 3;
// Paths keep this far from the volumes to pass by and from vehicles (the player's girth and a bit).
constexpr float kGirth = 0.6f;
constexpr float kVehicleClearance = 0.3f;  // under the player's radius: never stood in
constexpr int kMostDetours = 6;
constexpr float kNoNearerFor = 6;
constexpr float kSidestepFor = 0.6f;
// A pump tank below this share of its capacity wants a hose; below the second it comes first.
constexpr float kPumpTankLow = 0.6f;
constexpr float kPumpTankDry = 0.2f;
// The station tank wants a truck below this share.
constexpr float kStationTankLow = 0.5f;
// A free truck offered is taken below this share (a truck brings more than the rest).
constexpr float kFreeTruckBelow = 0.8f;
// Money needed before calling a paid truck: it is paid as it pumps, and stops when money runs out.
constexpr double kTruckMoney = 60;
// A pile is worth the walk from this much (any amount when nothing else is to be done).
constexpr double kPileWorthWalking = 40;
// The price is seen to at most this often, when it is this far from what the bot wants.
constexpr float kPriceEvery = 60;
constexpr float kPriceSlack = 0.05f;
constexpr float kPriceAboveBase = 0.01f;

float Share(const Core::GasTank& tank) {
    return tank.MaxGasAmount() > 0 ? tank.CurrentGasAmount() / tank.MaxGasAmount() : 1.0f;
}

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(a) - Flat(b)); }

std::string TargetName(const Engine::Object* target) {
    const auto* c = dynamic_cast<const Engine::Component*>(target);
    return c ? c->name() : std::string("-");
}

// What holds the player still (for the log): the stoppers' kinds, or the onboarding step's.
std::string WhatHolds() {
    std::string what;
    if (const Core::GameplayController* gameplay = Core::GameplayController::Existing()) {
        for (const Core::IPlayerStopper* stopper : gameplay->PlayerStoppers()) {
            const auto* component = dynamic_cast<const Engine::Component*>(stopper);
            if (!what.empty()) what += ", ";
            what += component ? component->gameObject().name() : std::string("a stopper");
        }
        if (const auto* step = dynamic_cast<const Engine::Component*>(gameplay->CurrentlyOnBoarding())) {
            if (!what.empty()) what += ", ";
            what += "onboarding of ";
            what += step->gameObject().name();
        }
    }
    return what.empty() ? std::string("a panel or a pause") : what;
}

// A collider as the log names it: its vehicle, else its object under its parent, and where it is.
std::string Label(Engine::Collider& c) {
    const glm::vec3 p = c.transform().position();
    std::string name = c.gameObject().name();
    if (auto* mover = Core::VehicleSplineMover::GetFromCollider(c))
        name = mover->gameObject().name();
    else if (const Engine::Transform* parent = c.transform().parent())
        name = parent->gameObject().name() + "/" + name;
    return fmt::format("{} ({:.1f}, {:.1f})", name, p.x, p.z);
}

// What solid things touch the player standing at `at`, and what holds a vehicle among them (for
// the log of a stuck walk).
std::string SolidsAround(glm::vec3 at) {
    const Core::Player* player = Core::Player::Instance();
    const Engine::Transform* own = player ? player->Body() : nullptr;
    std::string names;
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(at + glm::vec3(0, 0.9f, 0), 0.8f,
                                                              Engine::LayerMask::AllLayers,
                                                              Engine::QueryTriggerInteraction::Ignore)) {
        if (own && (&c->transform() == own || c->transform().IsChildOf(*own))) continue;
        if (!names.empty()) names += ", ";
        names += Label(*c);
        if (auto* mover = Core::VehicleSplineMover::GetFromCollider(*c); mover && !mover->Hits().empty()) {
            names += " waiting for";
            for (Engine::Collider* h : mover->Hits()) {
                names += ' ';
                names += Label(*h);
            }
        }
    }
    return names.empty() ? std::string("nothing") : names;
}

glm::vec3 ColliderCentre(const Engine::Collider& c) { return c.transform().TransformPoint(c.center()); }

bool Out(const Engine::Component& c) { return c.gameObject().activeInHierarchy(); }

// A pump tank the rack's hoses may fill: out, not a station tank, its pump bought and open.
bool IsServedPumpTank(const Core::GasTank& tank) {
    if (!tank.isActiveAndEnabled() || Core::GasTankZone::IsStationTank(tank, Core::StationTankZones::OutOnSite) ||
        !tank.GasHoseAttachPoint())
        return false;
    const Core::BuyableZone* buyable = tank.Zone();
    if (!buyable) return true;
    const Core::UnlockedZone* zone = buyable->Zone();
    return buyable->IsBuyed() || (zone && zone->Unlocked);
}

// The station of the pump that owns a tank (petrol for a tank of no pump).
Core::StationType PumpStation(const Core::GasTank& tank) {
    const Core::BuyableZone* buyable = tank.Zone();
    const Core::UnlockedZone* zone = buyable ? buyable->Zone() : nullptr;
    return zone ? zone->Station() : Core::StationType::Gas;
}

bool HoseReady(const Core::GasTankHoseDistributer& rack) {
    const int usable = rack.UsableHoseCount();
    const auto& hoses = rack.HoseControllers();
    for (int i = 0; i < usable && i < static_cast<int>(hoses.size()); ++i)
        if (hoses[i] && hoses[i]->Status == Core::GasTankHoseStatus::Ready) return true;
    return false;
}
}  // namespace

const char* BotTaskName(BotTask task) {
    switch (task) {
        case BotTask::None: return "none";
        case BotTask::CarryHoseToPump: return "carry hose to pump";
        case BotTask::CarryTruckHoseToTank: return "carry truck hose to tank";
        case BotTask::TakeTruckHose: return "take truck hose";
        case BotTask::FetchHose: return "fetch hose";
        case BotTask::CallTruck: return "call truck";
        case BotTask::CollectPile: return "collect pile";
        case BotTask::BuyZone: return "buy zone";
        case BotTask::SetPrice: return "set price";
        case BotTask::Wait: return "wait";
        case BotTask::CarryStack: return "carry boxes to the drop";
    }
    return "?";
}

GameBot::GameBot(Engine::Runtime& runtime) : _runtime(runtime), _startPosition(PlayerPosition()) {}

GameBot::~GameBot() { _finger.Release(); }

glm::vec3 GameBot::PlayerPosition() const {
    Core::Player* p = Core::Player::Instance();
    return p && p->Body() ? p->Body()->position() : glm::vec3(0.0f);
}

double GameBot::Money() const {
    Core::ProgressManager* progress = Core::ProgressManager::Instance();
    return progress ? progress->GetItemQuantity(Core::ItemType::Gold) : 0.0;
}

double GameBot::Stars() const {
    Core::ProgressManager* progress = Core::ProgressManager::Instance();
    return progress ? progress->GetItemQuantity(Core::ItemType::Star) : 0.0;
}

Core::ZoneActivator* GameBot::ZonePad(const Core::BuyableZone& zone) {
    // A free zone's pad, or an ad zone's, sits below the zone among its patches; it is out and
    // can fill (an ad zone's only while an ad is ready).
    for (auto* pad : zone.gameObject().GetComponentsInChildren<Core::ZoneActivator>())
        if (Out(*pad) && pad->IsZoneAvailable()) return pad;
    return nullptr;
}

void GameBot::FindTriggers() {
    _triggerByCall.clear();
    _triggerByObject.clear();
    for (auto* notifier : OutOnSite<Library::Utils::TriggerNotifier>()) {
        const Engine::Collider* trigger = nullptr;
        for (auto* c : notifier->gameObject().GetComponents<Engine::Collider>())
            if (c->isTrigger()) trigger = c;
        if (!trigger) continue;
        const glm::vec3 centre = ColliderCentre(*trigger);
        _triggerByObject[&notifier->gameObject()] = centre;
        for (const auto* list : {&notifier->OnEnterEvent, &notifier->OnStayEvent})
            for (const auto& call : list->persistentCalls())
                if (call.target) _triggerByCall[{call.target.Get(), call.method}] = centre;
    }
    // The volumes that act on a player walking through: the racks' (a hose handed out) and the
    // truck pads' (a paid pad without money opens the free-truck offer).
    _keepClear.clear();
    auto keepClearOf = [&](const Engine::Component& owner) {
        for (auto* c : owner.gameObject().GetComponents<Engine::Collider>())
            if (c->isTrigger()) AddBox(_keepClear, owner, *c, kGirth);
    };
    for (auto* rack : OutOnSite<Core::GasTankHoseDistributer>()) keepClearOf(*rack);
    for (auto* pad : OutOnSite<Core::GasTankZoneActivator>()) keepClearOf(*pad);
    // The box supply fills the hands of whoever passes.
    for (auto* supply : OutOnSite<Core::StackSupplyPoint>()) keepClearOf(*supply);
    // A tank takes the hose carried through its volume: passed only with empty hands.
    _hoseClear.clear();
    for (auto* tank : OutOnSite<Core::GasTank>())
        for (auto* c : tank->gameObject().GetComponents<Engine::Collider>())
            if (c->isTrigger()) AddBox(_hoseClear, *tank, *c, kGirth);
    // Vehicles, pooled cars too (they come out later): they stand in the way where they stop.
    _vehicles.clear();
    for (auto* vehicle : OnSiteShownOrHidden<Core::VehicleSplineMover>()) _vehicles.emplace_back(vehicle);
    _panels.Find();
    _triggersAt = Engine::Time::time();
}

void GameBot::AddBox(std::vector<Box>& boxes, const Engine::Component& owner, const Engine::Collider& volume,
                     float widen) {
    const glm::vec3 lo = volume.boundsMin(), hi = volume.boundsMax();
    if (hi.x <= lo.x || hi.z <= lo.z) return;
    boxes.push_back({&owner, {lo.x - widen, lo.z - widen}, {hi.x + widen, hi.z + widen}});
}

void GameBot::FindVehicleBoxes() {
    _vehicleBoxes.clear();
    for (const auto& ref : _vehicles) {
        const Core::VehicleSplineMover* vehicle = ref.Get();
        if (!vehicle || !vehicle->gameObject().activeInHierarchy()) continue;
        for (auto* c : vehicle->gameObject().GetComponents<Engine::Collider>())
            if (!c->isTrigger() && c->enabled()) AddBox(_vehicleBoxes, *vehicle, *c, kVehicleClearance);
    }
}

namespace {
// Whether the ground segment a-b passes through the box (slab test).
bool Crosses(glm::vec2 a, glm::vec2 b, glm::vec2 lo, glm::vec2 hi) {
    float t0 = 0, t1 = 1;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - a[axis]) / d[axis], tb = (hi[axis] - a[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

std::vector<glm::vec3> GameBot::NavPath(glm::vec3 from, glm::vec3 to) {
    std::vector<glm::vec3> corners;
    Engine::NavMeshPath path;
    if (Engine::NavMesh::IsBuilt() && Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path) &&
        path.status != Engine::NavMeshPathStatus::PathInvalid)
        corners = path.corners;
    // The spot itself may lie off the mesh (a pad over a kerb, a tank's hose point): the last step
    // goes straight to it.
    corners.push_back(to);
    return corners;
}

void GameBot::Route(glm::vec3 spot) {
    FindVehicleBoxes();
    auto holds = [](const Box& box, glm::vec3 p) {
        return p.x > box.min.x && p.x < box.max.x && p.z > box.min.y && p.z < box.max.y;
    };
    const Core::Player* player = Core::Player::Instance();
    const bool holdingHose = player && player->Action().CurrentState() == Core::CharacterAction::HoldingHose;
    std::vector<const Box*> boxes;
    const std::vector<Box> none;
    const std::vector<Box>* lists[] = {&_keepClear, _roundVehicles ? &_vehicleBoxes : &none,
                                       holdingHose ? &_hoseClear : &none};
    for (const std::vector<Box>* list : lists)
        for (const Box& box : *list)
            // The goal's own volume, and one the spot lies in (a pile beside a parked car), are walked into.
            if (box.owner != _goal.target.Get() && !holds(box, spot)) boxes.push_back(&box);
    auto crossed = [&](glm::vec3 a, glm::vec3 b) -> const Box* {
        for (const Box* box : boxes)
            if (!holds(*box, a) && Crosses({a.x, a.z}, {b.x, b.z}, box->min, box->max)) return box;
        return nullptr;
    };
    _corners.clear();
    _corner = 0;
    glm::vec3 from = PlayerPosition();
    // Each detour rounds one corner of a box in the way; a box takes at most two, a queue of
    // cars a few.
    for (int detour = 0; detour < kMostDetours; ++detour) {
        const std::vector<glm::vec3> leg = NavPath(from, spot);
        const Box* box = nullptr;
        glm::vec3 start = from;
        size_t i = 0;
        for (; i < leg.size() && !box; ++i) {
            box = crossed(start, leg[i]);
            if (!box) start = leg[i];
        }
        if (!box) {
            _corners.insert(_corners.end(), leg.begin(), leg.end());
            return;
        }
        // Keep the leg up to where it meets the box, then go by the box's corner that is seen from
        // there and makes the shorter way, just outside it and on walkable ground.
        _corners.insert(_corners.end(), leg.begin(), leg.begin() + static_cast<std::ptrdiff_t>(i - 1));
        const glm::vec2 middle = (box->min + box->max) * 0.5f;
        const glm::vec2 corners[] = {box->min, {box->max.x, box->min.y}, box->max, {box->min.x, box->max.y}};
        std::optional<glm::vec3> best;
        std::vector<glm::vec3> bestLeg;
        float bestLength = std::numeric_limits<float>::max();
        for (glm::vec2 c : corners) {
            const glm::vec2 out = c + glm::normalize(c - middle) * 0.3f;
            glm::vec3 corner(out.x, 0, out.y);
            Engine::NavMeshHit hit;
            if (Engine::NavMesh::IsBuilt() && Engine::NavMesh::SamplePosition(corner, hit, 1.0f) && hit.hit)
                corner = Flat(hit.position);
            if (FlatDistance(corner, start) < 0.2f) continue;
            // The way there must pass the box too (the mesh knows nothing of a parked car, and its
            // way may squeeze between the car and a pump), and every other one.
            std::vector<glm::vec3> toCorner = NavPath(start, corner);
            float length = FlatDistance(corner, spot);
            bool passes = std::none_of(boxes.begin(), boxes.end(), [&](const Box* b) { return holds(*b, corner); });
            glm::vec3 at = start;
            for (glm::vec3 next : toCorner) {
                passes = passes && !Crosses({at.x, at.z}, {next.x, next.z}, box->min, box->max) && !crossed(at, next);
                length += FlatDistance(at, next);
                at = next;
            }
            if (passes && length < bestLength) best = corner, bestLeg = std::move(toCorner), bestLength = length;
        }
        if (!best) {
            _corners.insert(_corners.end(), leg.begin() + static_cast<std::ptrdiff_t>(i - 1), leg.end());
            return;
        }
        _corners.insert(_corners.end(), bestLeg.begin(), bestLeg.end());
        from = *best;
    }
    const std::vector<glm::vec3> rest = NavPath(from, spot);
    _corners.insert(_corners.end(), rest.begin(), rest.end());
}

glm::vec3 GameBot::StandSpot(const Engine::Component& component, const char* method) const {
    const Engine::GameObject* object = &component.gameObject();
    glm::vec3 centre = component.transform().position();
    if (auto it = _triggerByCall.find({object, method}); it != _triggerByCall.end()) centre = it->second;
    else if (auto it = _triggerByObject.find(object); it != _triggerByObject.end()) centre = it->second;
    // A volume often reaches out of a solid thing (a pump's tank, the tank's hose point): stand
    // on the walkable ground nearest its middle, which lies inside it.
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::IsBuilt() && Engine::NavMesh::SamplePosition(Flat(centre), hit, 2.0f) && hit.hit)
        return hit.position;
    return Flat(centre);
}

// Whether a goal of `next` may cut the current one short: hoses and trucks cannot wait, the rest
// is finished first (a half-walked pile, a half-paid patch), and waiting gives way to anything.
static bool Preempts(BotTask next, BotTask current) {
    if (current == BotTask::None || current == BotTask::Wait) return true;
    if (current <= BotTask::TakeTruckHose) return false;
    // A truck call is cut short only by a hose in hand or a truck waiting: a hose fetched from a
    // station tank running low brings less than the truck.
    if (current == BotTask::FetchHose || current == BotTask::CallTruck) return next < BotTask::FetchHose;
    return next <= BotTask::FetchHose;
}

bool GameBot::Choose(BotTask task, Engine::Object* target, glm::vec3 spot, float tolerance, bool standStill,
                     float timeout) {
    if (target) {
        auto avoided = _avoidUntil.find(target);
        if (avoided != _avoidUntil.end() && avoided->second > Engine::Time::time()) return false;
    }
    const bool same = _goal.task == task && _goal.target.Get() == target;
    if (same) {
        _goal.spot = spot;
        return true;
    }
    // The current goal stands: the decision is made. An open price panel holds the player, so
    // the visit to it ends with the panel closed.
    if (!Preempts(task, _goal.task) || (_goal.task == BotTask::SetPrice && _priceTapped)) return true;
    if (_goal.task != BotTask::None && _goal.task != BotTask::Wait) {
        ++_stats.interrupted[_goal.task];
        if (LogGoals)
            Engine::Log::Info("Bot {:.1f}: {} set aside for {}", Engine::Time::time(), BotTaskName(_goal.task),
                              BotTaskName(task));
    }
    _goal = {task, Engine::Ref<Engine::Object>(target), spot, tolerance, standStill, Engine::Time::time(), timeout};
    _corners.clear();
    _pathAt = -1;
    _lastCheckPosition = PlayerPosition();
    _lastCheckAt = Engine::Time::time();
    _stuckCount = 0;
    _sidestepUntil = -1;
    _roundVehicles = true;
    _nearest = std::numeric_limits<float>::max();
    _nearestAt = Engine::Time::time();
    ++_stats.started[task];
    if (LogGoals)
        Engine::Log::Info("Bot {:.1f}: {} {} at ({:.1f}, {:.1f})", Engine::Time::time(), BotTaskName(task),
                          TargetName(target), spot.x, spot.z);
    return true;
}

void GameBot::Decide() {
    Core::Player* player = Core::Player::Instance();
    if (!player) return;
    const glm::vec3 me = PlayerPosition();
    const auto tankZones = OutOnSite<Core::GasTankZone>();
    const auto racks = OutOnSite<Core::GasTankHoseDistributer>();
    const auto tanks = OutOnSite<Core::GasTank>();
    const bool holdingHose = player->Action().CurrentState() == Core::CharacterAction::HoldingHose;
    // Cars come only once a first hose was plugged in (the game points the player at the rack):
    // until then any pump tank will do, full or not.
    const Core::StationManager* station = Core::StationManager::Instance();
    const float anyTank = 1.01f;
    const bool firstHose = station && !station->IsGasHoseAttachedBefore;

    // The pump tank of the rack's station that needs fuel most and has no hose in it yet (a
    // rack's hose plugs only into its own station's pumps).
    auto neediestPumpTank = [&](float below, const Core::GasTankHoseDistributer& rack) -> Core::GasTank* {
        const Core::GasTank* source = rack.DistributerGasTank();
        if (!source) return nullptr;
        Core::GasTank* best = nullptr;
        for (auto* tank : tanks) {
            if (!IsServedPumpTank(*tank) || Share(*tank) >= below) continue;
            if (PumpStation(*tank) != source->Station()) continue;
            const bool hosed = std::any_of(racks.begin(), racks.end(),
                                           [&](auto* r) { return !r->IsGasTankAvailableForHoseAttach(*tank); });
            if (hosed) continue;
            if (auto it = _avoidUntil.find(tank); it != _avoidUntil.end() && it->second > Engine::Time::time())
                continue;
            if (!best || Share(*tank) < Share(*best)) best = tank;
        }
        return best;
    };

    // 1. A hose in hand goes where it is wanted.
    if (holdingHose) {
        if (auto* truck = dynamic_cast<Core::GasTankTruck*>(player->CurrentActionOwner())) {
            if (Core::GasTankZone* zone = truck->CurrentGasTankZone())
                if (Choose(BotTask::CarryTruckHoseToTank, truck, StandSpot(*zone, "OnGasHoseZoneInTankStayed"), 0.5f,
                           false, 20))
                    return;
        }
        if (auto* rack = dynamic_cast<Core::GasTankHoseDistributer*>(player->CurrentActionOwner())) {
            Core::GasTank* tank = neediestPumpTank(firstHose ? anyTank : 0.999f, *rack);
            if (tank && Choose(BotTask::CarryHoseToPump, tank, StandSpot(*tank, "OnGasHoseZoneStayed"), 0.5f, false, 25))
                return;
            // Nowhere to plug it: take it back to its rack.
            if (Choose(BotTask::CarryHoseToPump, rack, StandSpot(*rack, "OnDistributeZoneStayed"), 0.5f, true, 25))
                return;
        }
        return;  // something else holds the player's hands: let it finish
    }
    // Boxes in hand (picked up passing the supply) go to the nearest drop first.
    if (player->Action().CurrentState() == Core::CharacterAction::HoldingStack) {
        Core::StackDropPoint* drop = nullptr;
        for (auto* candidate : OutOnSite<Core::StackDropPoint>())
            if (!drop || FlatDistance(me, candidate->transform().position()) < FlatDistance(me, drop->transform().position()))
                drop = candidate;
        if (drop) Choose(BotTask::CarryStack, drop, StandSpot(*drop, "-"), 0.5f, true, 30);
        return;
    }

    // 2. A truck waiting with its hose out.
    for (auto* zone : tankZones) {
        Core::GasTankTruck* truck = zone->Truck();
        if (truck && truck->Action() == Core::GasTankTruck::ActionType::CanFillGas &&
            Choose(BotTask::TakeTruckHose, truck, StandSpot(*truck, "OnGasHoseZoneInTruckStayed"), 0.5f, false, 15))
            return;
    }

    // 3. A pump tank running dry, then one running low, while a rack can give a hose.
    auto fetchHoseFor = [&](float below) {
        for (auto* rack : racks) {
            if (!rack->IsHosesEnabled || !HoseReady(*rack) || !neediestPumpTank(below, *rack)) continue;
            const Core::GasTank* source = rack->DistributerGasTank();
            if (!source || source->CurrentGasAmount() < 1) continue;
            if (Choose(BotTask::FetchHose, rack, StandSpot(*rack, "OnDistributeZoneStayed"), 0.5f, false, 20))
                return true;
        }
        return false;
    };
    if (fetchHoseFor(firstHose ? anyTank : kPumpTankDry)) return;

    // 4. The station tank running low: call a truck (it takes a while to come), paid while the
    // money pays for a load as it pumps and still leaves the next patch's price, else the free
    // one for an ad (and the paid one after all when no ad can show).
    const double money = Money();
    double savingFor = 0;
    for (auto* zone : OutOnSite<Core::BuyableZone>())
        if (!zone->IsBuyed() && zone->IsActivated() && zone->PayType() == Core::BuyablePayType::Money &&
            zone->RemainingCost() > 0 && (savingFor == 0 || zone->RemainingCost() < savingFor))
            savingFor = zone->RemainingCost();
    for (auto* zone : tankZones) {
        const Core::GasTank* tank = zone->Tank();
        if (!tank || zone->Truck() || zone->IsFreeCallPending() || Share(*tank) >= kStationTankLow || !zone->Unlocked)
            continue;
        Core::GasTankZoneActivator* paid = zone->PaidActivator();
        Core::GasTankZoneActivator* free = zone->FreeActivator();
        const bool paidReady = paid && money >= kTruckMoney && paid->IsZoneAvailable();
        const bool freeReady = free && free->IsZoneAvailable();
        Core::GasTankZoneActivator* pad = paidReady && money >= kTruckMoney + savingFor ? paid
                                          : freeReady                                   ? free
                                          : paidReady                                   ? paid
                                                                                        : nullptr;
        if (pad && Choose(BotTask::CallTruck, pad, StandSpot(*pad, "OnCharacterTriggerStayed"), 0.5f, true, 15))
            return;
    }

    // 5. Money lying in a big pile.
    auto bestPile = [&](double atLeast) -> std::pair<Engine::Component*, glm::vec3> {
        Engine::Component* best = nullptr;
        glm::vec3 spot{0.0f};
        double bestValue = 0;
        auto consider = [&](Engine::Component& pile, double amount, const char* method) {
            if (amount < atLeast || !Out(pile)) return;
            if (auto it = _avoidUntil.find(&pile); it != _avoidUntil.end() && it->second > Engine::Time::time()) return;
            const glm::vec3 at = StandSpot(pile, method);
            const double value = amount / (1.0 + FlatDistance(me, at));
            if (!best || value > bestValue) best = &pile, spot = at, bestValue = value;
        };
        for (auto* pile : OutOnSite<Core::MoneyZone>()) consider(*pile, pile->MoneyAmount(), "OnPlayerMoneyPickTriggerStayed");
        for (auto* note : OutOnSite<Core::Money>())
            if (!note->IsPicked()) consider(*note, Core::Money::kGroundNoteValue, "OnMoneyTriggerEntered");
        for (auto* pile : OutOnSite<Core::MoneyGenerateZone>()) {
            double amount = 0;
            for (const auto& note : pile->Moneys())
                if (note) amount += note->MoneyAmount;
            consider(*pile, amount, "OnPlayerMoneyPickTriggerStayed");
        }
        return {best, spot};
    };
    if (auto [pile, spot] = bestPile(kPileWorthWalking); pile) {
        if (Choose(BotTask::CollectPile, pile, spot, 0.5f, false, 20)) return;
    }

    // 6. A pump tank running low, unless a walk to a patch, a pad or the board is on: low is not
    // dry yet, and a far patch cut short every time is never bought.
    const bool onAnErrand = _goal.task == BotTask::BuyZone || _goal.task == BotTask::CallTruck ||
                            _goal.task == BotTask::SetPrice;
    if (!onAnErrand && fetchHoseFor(kPumpTankLow)) return;

    // 7. A zone to buy, the cheapest first: free and ad zones on their pads (the ad costs no
    // money), money and star zones on their patches when the balance pays for them.
    Core::BuyableZone* cheapest = nullptr;
    Core::ZoneActivator* cheapestPad = nullptr;
    int cheapestCost = 0;
    const double stars = Stars();
    for (auto* zone : OutOnSite<Core::BuyableZone>()) {
        if (zone->IsBuyed() || !zone->IsActivated() || !zone->CanBeBought() || !zone->CanBePaid) continue;
        if (auto it = _avoidUntil.find(zone); it != _avoidUntil.end() && it->second > Engine::Time::time()) continue;
        Core::ZoneActivator* pad = nullptr;
        int cost = zone->RemainingCost();
        switch (zone->PayType()) {
            case Core::BuyablePayType::Money:
                if (cost <= 0 || cost > money) continue;
                break;
            case Core::BuyablePayType::Star:
                if (cost <= 0 || cost > stars) continue;
                break;
            case Core::BuyablePayType::None:
            case Core::BuyablePayType::Rewarded:
                if (zone->IsRewardRequestPending()) continue;
                pad = ZonePad(*zone);
                if (!pad) continue;
                cost = 0;
                break;
        }
        if (!cheapest || cost < cheapestCost) cheapest = zone, cheapestPad = pad, cheapestCost = cost;
    }
    if (cheapest) {
        const glm::vec3 spot = cheapestPad ? StandSpot(*cheapestPad, "OnCharacterTriggerStayed")
                                           : StandSpot(*cheapest, "OnBuyableZoneTriggerStayed");
        const float timeout = 10 + static_cast<float>(cheapestCost) / std::max(cheapest->PaySpeedPerSecond(), 1.0f);
        if (Choose(BotTask::BuyZone, cheapest, spot, 0.5f, true, timeout)) return;
    }

    // 8. The price drifted from the base (inflation moves the base): set it at the board.
    if (const Core::StationManager* s = Core::StationManager::Instance();
        s && Engine::Time::time() - _priceSetAt > kPriceEvery &&
        std::fabs(s->NewGasPrice() - PriceWanted(*s)) > kPriceSlack) {
        for (auto* zone : OutOnSite<Core::GasPriceZone>()) {
            if (!zone->Unlocked) continue;
            _priceTapped = false;
            if (Choose(BotTask::SetPrice, zone, StandSpot(*zone, "OnPlayerTriggerStayed"), 0.5f, true, 40)) return;
        }
    }

    // 9. Any money at all, then wait by the piles.
    if (auto [pile, spot] = bestPile(1); pile) {
        if (Choose(BotTask::CollectPile, pile, spot, 0.5f, false, 20)) return;
    }
    // Wait halfway between where the level put the player and the pumps' area: near the piles,
    // off the cars' lanes and out of the drivers' way (a player by the pumps holds them up).
    auto areas = OutOnSite<Core::Area>();
    if (!areas.empty() && _goal.task == BotTask::None) {
        glm::vec3 by = (_startPosition + StandSpot(*areas.front(), "-")) * 0.5f;
        Engine::NavMeshHit hit;
        if (Engine::NavMesh::IsBuilt() && Engine::NavMesh::SamplePosition(by, hit, 2.0f) && hit.hit) by = hit.position;
        Choose(BotTask::Wait, nullptr, by, 0.6f, true, 3);
    }
}

bool GameBot::GoalDone() const {
    Core::Player* player = Core::Player::Instance();
    if (!player) return false;
    const bool holdingHose = player->Action().CurrentState() == Core::CharacterAction::HoldingHose;
    Engine::Object* target = _goal.target.Get();
    switch (_goal.task) {
        case BotTask::None: return true;
        case BotTask::CarryHoseToPump:
        case BotTask::CarryTruckHoseToTank: return !holdingHose;
        case BotTask::TakeTruckHose:
        case BotTask::FetchHose: return holdingHose;
        case BotTask::CallTruck: {
            // Done when the pad's own tank has its truck coming (another tank's truck is no answer:
            // the goal would end the moment it began, and begin again every frame).
            for (auto* zone : OutOnSite<Core::GasTankZone>())
                if (zone->PaidActivator() == target || zone->FreeActivator() == target)
                    return zone->Truck() != nullptr || zone->IsFreeCallPending();
            return true;  // the pad is gone from the site
        }
        case BotTask::CollectPile: {
            if (auto* pile = dynamic_cast<Core::MoneyZone*>(target)) return pile->MoneyCount() == 0;
            if (auto* pile = dynamic_cast<Core::MoneyGenerateZone*>(target)) return pile->MoneyCount() == 0;
            if (auto* note = dynamic_cast<Core::Money*>(target)) return note->IsPicked() || !Out(*note);
            return true;
        }
        case BotTask::BuyZone: {
            auto* zone = dynamic_cast<Core::BuyableZone*>(target);
            if (!zone || zone->IsBuyed()) return true;
            // Money and stars run out on the patch (what was paid stays paid); a pad waits for its ring.
            if (zone->PayType() == Core::BuyablePayType::Money) return Money() < 1;
            if (zone->PayType() == Core::BuyablePayType::Star) return Stars() < 1;
            return false;
        }
        case BotTask::SetPrice: {
            return _priceTapped && !_panels.PriceShowing();
        }
        case BotTask::Wait: return Engine::Time::time() - _goal.startedAt > _goal.timeout;
        case BotTask::CarryStack: return player->Action().CurrentState() != Core::CharacterAction::HoldingStack;
    }
    return true;
}

float GameBot::PriceWanted(const Core::StationManager& station) {
    // A step above the base: drivers barely mind it, and it pays a little more than the base.
    return station.NewBaseGasPrice() * (1 + kPriceAboveBase);
}

void GameBot::TapPrice() {
    const Core::StationManager* station = Core::StationManager::Instance();
    Core::GasPriceUI* panel = _panels.Price();
    if (!station || !panel || !_panels.PriceShowing()) return;
    const float difference = PriceWanted(*station) - station->NewGasPrice();
    const float step = std::max(panel->GasChange(), 0.001f);
    const PanelButton button = std::fabs(difference) <= step * 0.5f ? PanelButton::PriceClose
                               : difference > 0                    ? PanelButton::PriceIncrease
                                                                   : PanelButton::PriceDecrease;
    if (!_panels.Tap(button)) return;
    _priceTapped = true;
    ++_stats.priceTaps;
    if (button == PanelButton::PriceClose) _priceSetAt = Engine::Time::time();
}

bool GameBot::AnswerFreeCallOffer() {
    if (!_panels.FreeCallShowing()) return false;
    _finger.Release();  // the panel holds the player still
    if (!_panels.CanTap()) return true;
    // The free truck is worth an ad while its tank has room for a load; else no thanks.
    const Core::FreeCallTruckUI* panel = _panels.FreeCall();
    const Core::GasTankZone* zone = panel ? panel->Zone() : nullptr;
    const Core::GasTank* tank = zone ? zone->Tank() : nullptr;
    const bool wanted = tank && Share(*tank) < kFreeTruckBelow;
    const bool take = wanted && _panels.FreeCallRewardReady();
    if (_panels.Tap(take ? PanelButton::FreeCallReward : PanelButton::FreeCallClose)) {
        ++(take ? _stats.freeTrucksAsked : _stats.freeTrucksDeclined);
        if (LogGoals)
            Engine::Log::Info("Bot {:.1f}: free truck offered: {}", Engine::Time::time(),
                              take ? "watching the ad" : (wanted ? "no ad to show, closed" : "tank full enough, closed"));
    }
    return true;
}

void GameBot::Finish(bool reached) {
    if (reached) ++_stats.finished[_goal.task];
    if (LogGoals && _goal.task != BotTask::Wait) {
        // A goal given up tells what the player's hands were busy with.
        std::string hands;
        if (const Core::Player* player = Core::Player::Instance(); player && !reached) {
            const auto* owner = dynamic_cast<const Engine::Component*>(player->CurrentActionOwner());
            hands = fmt::format(", hands: action {} of {}", static_cast<int>(player->Action().CurrentState()),
                                owner ? owner->name() : std::string("-"));
        }
        Engine::Log::Info("Bot {:.1f}: {} {} at ({:.1f}, {:.1f}){}", Engine::Time::time(), BotTaskName(_goal.task),
                          reached ? "done" : "given up", PlayerPosition().x, PlayerPosition().z, hands);
    }
    _goal = {};
    _corners.clear();
    _finger.Release();
}

void GameBot::GiveUp() {
    if (Engine::Object* target = _goal.target.Get()) _avoidUntil[target] = Engine::Time::time() + kAvoidFor;
    ++_stats.givenUp;
    Finish(false);
}

void GameBot::WalkTo(glm::vec3 spot, float tolerance) {
    const glm::vec3 me = PlayerPosition();
    const float now = Engine::Time::time();
    if (FlatDistance(me, spot) <= tolerance) {
        _finger.Release();
        return;
    }
    if (_pathAt < 0 || now - _pathAt > kRepathEvery || FlatDistance(_pathGoal, spot) > 0.25f) {
        Route(spot);
        _pathAt = now;
        _pathGoal = spot;
    }
    while (_corner + 1 < _corners.size() && FlatDistance(me, _corners[_corner]) < 0.35f) ++_corner;
    const glm::vec3 next = _corners.empty() ? spot : _corners[_corner];
    const float left = FlatDistance(me, spot);
    // Slow down near the end so the last frame does not overshoot it.
    _finger.Steer(me, next, std::clamp(left / 1.5f, 0.3f, 1.0f));
}

void GameBot::Pursue() {
    Core::Player* player = Core::Player::Instance();
    if (!player) return;
    const float now = Engine::Time::time();
    const glm::vec3 me = PlayerPosition();
    const bool there = FlatDistance(me, _goal.spot) <= _goal.tolerance;
    if (there && _goal.standStill) {
        _finger.Release();
        if (_goal.task == BotTask::SetPrice) TapPrice();
        _lastCheckPosition = me;
        _lastCheckAt = now;
        return;
    }
    if (_goal.task == BotTask::SetPrice) {
        TapPrice();  // the open panel holds the player still
    } else if (_panels.PriceShowing()) {
        // A panel opened on the way somewhere else (walking over the board's ring): close it.
        _panels.Tap(PanelButton::PriceClose);
    }
    if (!player->CanMove()) {  // a camera presentation or a panel holds the player: wait
        if (LogGoals && _finger.IsDown()) Engine::Log::Info("Bot {:.1f}: held still by {}", now, WhatHolds());
        _finger.Release();
        _lastCheckAt = now;
        _nearestAt = now;
        return;
    }
    if (now < _sidestepUntil) {
        _finger.Steer(me, me + _sidestep, 1.0f);
        return;
    }
    // Walking onto a non-standing goal: keep pressing on through it (a pile, a hose point).
    WalkTo(_goal.spot, there ? 0.05f : _goal.tolerance * 0.5f);
    // Ways round the vehicles that bring it no nearer for a while (a queue along a whole lane):
    // the plain way then, through the gaps, and the cars stop for the player as for anyone.
    if (const float left = FlatDistance(me, _goal.spot); left < _nearest - 0.5f) {
        _nearest = left;
        _nearestAt = now;
    } else if (_roundVehicles && now - _nearestAt > kNoNearerFor) {
        _roundVehicles = false;
        _pathAt = -1;
        if (LogGoals) Engine::Log::Info("Bot {:.1f}: no nearer round the vehicles, taking the plain way", now);
    }
    if (now - _lastCheckAt > kStuckAfter) {
        if (FlatDistance(me, _lastCheckPosition) < kStuckDistance && !there) {
            if (++_stuckCount > kSidestepsBeforeGivingUp) {
                GiveUp();
                return;
            }
            // Step to one side of the way ahead, the other side next time, then plan again.
            const glm::vec3 ahead = _corners.empty() ? _goal.spot : _corners[std::min(_corner, _corners.size() - 1)];
            glm::vec3 way = Flat(ahead - me);
            way = glm::length(way) > 1e-3f ? glm::normalize(way) : glm::vec3(1, 0, 0);
            const glm::vec3 side(-way.z, 0, way.x);
            _sidestep = (_stuckCount % 2 ? side : -side) - way * 0.5f;
            _sidestepUntil = now + kSidestepFor;
            _pathAt = -1;
            if (LogGoals)
                Engine::Log::Info("Bot {:.1f}: stuck at ({:.1f}, {:.1f}) against {}, stepping aside", now, me.x, me.z,
                                  SolidsAround(me));
        }
        _lastCheckPosition = me;
        _lastCheckAt = now;
    }
}

void GameBot::BeforeFrame() {
    const float now = Engine::Time::time();
    if (_triggersAt < 0 || now - _triggersAt > 5) FindTriggers();
    if (AnswerFreeCallOffer()) return;
    if (_goal.task != BotTask::None) {
        if (GoalDone()) {
            Finish(true);
        } else if (now - _goal.startedAt > _goal.timeout) {
            GiveUp();
        }
    }
    if (now >= _nextDecision || _goal.task == BotTask::None) {
        _nextDecision = now + kDecideEvery;
        Decide();
    }
    if (_goal.task != BotTask::None) Pursue();
}

}  // namespace PebblewickGames::Game::Bot
