#include "engine/nav/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_tile_builder.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

namespace {

constexpr int kMaxAgents = 1024;
// The crowd starts with room for this many and doubles when full: Detour walks every slot of the
// crowd on each update, so a site of a dozen walkers must not pay for a thousand.
constexpr int kFirstCrowdCapacity = 64;
constexpr int kMaxTiles = 4096;
// Avoidance patterns of the crowd, and from how many neighbours on the fine one is used.
constexpr unsigned char kMediumAvoidance = 1;
constexpr unsigned char kFineAvoidance = 3;
constexpr int kCrowdedNeighbours = 3;
constexpr float kArriveTolerance = 0.01f;
constexpr float kStationarySeconds = 2.0f;  // longer than a car waits in a moving queue
constexpr float kNudgeDistance = 1.0f;

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Deleter<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Deleter<dtCrowd, dtFreeCrowd>>;

bool HasAgentAbove(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<NavMeshAgent>()) return true;
    }
    return false;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "an agent keeps its corridor's polygons as 32-bit refs");

// Whether the agent is further than distance along any path: a path is never shorter than the
// straight line to its end, the corridor's target (the margin covers rounding).
bool PlainlyFurther(const dtCrowdAgent& ag, float distance) {
    return glm::length(V(ag.npos) - V(ag.corridor.getTarget())) > distance * 1.0001f + 0.01f;
}

}  // namespace

// What carves the mesh: an explicit obstacle, or a collider the surface may collect (checked when
// first seen after it joined the physics world, then watched each frame for moves and changes).
struct ObstacleRecord {
    NavMeshObstacle* obstacle = nullptr;
    Collider* collider = nullptr;
    bool evaluated = false;  // the collider's fixed checks (controller, agent, ground) have run
    bool candidate = false;  // a static solid that may block
    bool blocks = false;     // carved into the tiles it touches
    // A collider that moves frame after frame (a car, a carried crate) is in motion: it stops
    // carving, so it does not rebuild its tiles every frame, and carves again once it has stood
    // still for kStationarySeconds. A single move (a teleport, a building put in place) re-carves
    // at once.
    bool inMotion = false;
    long long lastMoveFrame = -2;
    float lastMoveTime = 0;
    NavBuild::ObstacleBox box{};
    // The collider as last seen.
    unsigned long long version = 0;
    bool trigger = false;
    bool attached = false;
    int layer = 0;
    Collider::ShapeKind kind = Collider::ShapeKind::Box;
    glm::vec3 center{0.0f}, params{0.0f};
};

struct NavigationWorld::Impl final : ColliderObserver {
    PhysicsWorld* physics = nullptr;
    rcContext ctx{false};
    NavMeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // enabled agents, on the crowd or waiting for a mesh
    float extents[3] = {2.0f, 4.0f, 2.0f};

    // The tiles and what they are built from.
    NavBuild::TileGrid grid;
    NavBuild::Ground ground;
    bool collectColliders = true;
    unsigned colliderLayers = ~0u;
    std::vector<int> tilePolys;
    std::vector<unsigned char> tileDirty;
    std::vector<int> dirtyTiles;  // in the order they were marked
    std::unordered_map<const Behaviour*, ObstacleRecord> obstacles;
    unsigned long long tileBuilds = 0;  // tiles built since the world was made

    Impl() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
        physics = &PhysicsWorld::Get();
        physics->AddObserver(*this);
    }
    ~Impl() { physics->RemoveObserver(*this); }

    size_t Polygons() const {
        size_t n = 0;
        for (int p : tilePolys) n += static_cast<size_t>(p);
        return n;
    }

    // ---- obstacles and the tiles they touch ----

    void MarkTiles(const NavBuild::ObstacleBox& box) {
        if (!mesh) return;
        int x0, z0, x1, z1;
        if (!grid.TilesTouching(box.min, box.max, x0, z0, x1, z1)) return;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const int i = z * grid.tilesX + x;
                if (tileDirty[i]) continue;
                tileDirty[i] = 1;
                dirtyTiles.push_back(i);
            }
        }
    }
    void SetCarve(ObstacleRecord& r, bool blocks, const NavBuild::ObstacleBox& box) {
        if (r.blocks) MarkTiles(r.box);
        r.box = box;
        r.blocks = blocks;
        if (r.blocks) MarkTiles(r.box);
    }
    void OnColliderAdded(Collider& c) override {
        ObstacleRecord& r = obstacles[&c];
        if (r.blocks) MarkTiles(r.box);
        r = {};
        r.collider = &c;
    }
    void OnColliderRemoved(Collider& c) override {
        auto it = obstacles.find(&c);
        if (it == obstacles.end()) return;
        if (it->second.blocks) MarkTiles(it->second.box);
        obstacles.erase(it);
    }
    static NavBuild::ObstacleBox ColliderBox(const Collider& c) {
        const glm::vec3 p = c.shapeParams();
        switch (c.shapeKind()) {
            case Collider::ShapeKind::Box:
                return NavBuild::MakeBox(c.transform(), c.center(), p * 2.0f);
            case Collider::ShapeKind::Sphere:
                return NavBuild::MakeBox(c.transform(), c.center(), glm::vec3(p.x * 2.0f));
            case Collider::ShapeKind::Capsule: {
                glm::vec3 size(p.x * 2.0f);
                size[std::clamp(static_cast<int>(p.z), 0, 2)] = std::max(p.y, p.x * 2.0f);
                return NavBuild::MakeBox(c.transform(), c.center(), size);
            }
        }
        return NavBuild::MakeAabb(c.boundsMin(), c.boundsMax());
    }
    // Takes a collider's changes since it was last seen; marks the tiles it left and entered.
    void Refresh(ObstacleRecord& r, long long frame, float now) {
        Collider& c = *r.collider;
        if (!r.evaluated) {
            r.evaluated = true;
            r.candidate = !dynamic_cast<CharacterController*>(&c) && !HasAgentAbove(c.gameObject()) &&
                          !c.GetComponent<NavMeshSurface>();  // the ground itself
            r.version = 0;
        }
        if (!r.candidate) return;
        const unsigned long long version = c.transform().version();
        if (r.version != 0 && version != r.version && frame != r.lastMoveFrame) {
            if (frame - r.lastMoveFrame == 1) r.inMotion = true;
            r.lastMoveFrame = frame;
            r.lastMoveTime = now;
        }
        bool settled = false;
        if (r.inMotion) {
            if (now - r.lastMoveTime < kStationarySeconds) {
                r.version = version;
                if (r.blocks) SetCarve(r, false, r.box);
                return;
            }
            r.inMotion = false;
            settled = true;
        }
        const bool trigger = c.isTrigger();
        const bool attached = c.attachedRigidbody() != nullptr;
        const int layer = c.gameObject().layer() & 31;
        if (!settled && version == r.version && trigger == r.trigger && attached == r.attached && layer == r.layer &&
            c.shapeKind() == r.kind && c.center() == r.center && c.shapeParams() == r.params) {
            return;
        }
        r.version = version;
        r.trigger = trigger;
        r.attached = attached;
        r.layer = layer;
        r.kind = c.shapeKind();
        r.center = c.center();
        r.params = c.shapeParams();
        const bool solid = collectColliders && !trigger && !attached && ((colliderLayers >> layer) & 1u);
        if (!solid) {
            SetCarve(r, false, r.box);
            return;
        }
        const NavBuild::ObstacleBox box = ColliderBox(c);
        SetCarve(r, grid.Blocks(box), box);
    }
    void RefreshColliders() {
        const long long frame = Time::frameCount();
        const float now = Time::time();
        for (auto& [key, r] : obstacles) {
            if (r.collider) Refresh(r, frame, now);
        }
    }

    // ---- tiles ----

    bool BuildTileNow(int x, int z) {
        SettleAllRemaining();
        ++tileBuilds;
        const int index = z * grid.tilesX + x;
        tileDirty[index] = 0;
        int x0, z0, x1, z1;
        std::vector<const NavBuild::ObstacleBox*> near;
        for (const auto& [key, r] : obstacles) {
            if (!r.blocks || !grid.TilesTouching(r.box.min, r.box.max, x0, z0, x1, z1)) continue;
            if (x >= x0 && x <= x1 && z >= z0 && z <= z1) near.push_back(&r.box);
        }
        NavBuild::TileData tile;
        if (!NavBuild::BuildTile(ctx, grid, ground, near, x, z, tile)) return false;
        if (const dtTileRef old = mesh->getTileRefAt(x, z, 0)) mesh->removeTile(old, nullptr, nullptr);
        tilePolys[index] = 0;
        if (!tile.data) return true;
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile.data);
            Log::Error("Navigation mesh tile ({}, {}) could not be added", x, z);
            return false;
        }
        tilePolys[index] = tile.polygons;
        return true;
    }
    // Rebuilds up to max marked tiles, oldest first; returns how many were rebuilt.
    int BuildDirtyTiles(size_t max) {
        size_t done = 0;
        while (done < dirtyTiles.size() && done < max) {
            const int i = dirtyTiles[done++];
            BuildTileNow(i % grid.tilesX, i / grid.tilesX);
        }
        dirtyTiles.erase(dirtyTiles.begin(), dirtyTiles.begin() + static_cast<std::ptrdiff_t>(done));
        return static_cast<int>(done);
    }

    // The length of the straight path from `from` through polys to target (up to 64 corners).
    float StraightLength(const float* from, const float* target, const dtPolyRef* polys, int count) const {
        float straight[64 * 3];
        int n = 0;
        query->findStraightPath(from, target, polys, count, straight, nullptr, nullptr, &n, 64);
        float d = 0;
        glm::vec3 prev = V(from);
        for (int i = 0; i < n; ++i) {
            const glm::vec3 c = V(&straight[i * 3]);
            d += glm::length(c - prev);
            prev = c;
        }
        return d;
    }
    // Works out a remaining distance the crowd step left unmeasured, while the polygons it runs
    // through are still the mesh's (before any tile is rebuilt).
    void SettleRemaining(const NavMeshAgent& a) const {
        NavMeshAgent::RemainingSnapshot& snap = a._remainingSnapshot;
        if (!snap.pending) return;
        snap.pending = false;
        if (!query) return;
        a._remaining = StraightLength(&snap.from.x, &snap.target.x, snap.path.data(), static_cast<int>(snap.path.size()));
    }
    void SettleAllRemaining() const {
        for (const NavMeshAgent* a : agents) SettleRemaining(*a);
    }

    bool Nearest(const glm::vec3& p, const float* ext, dtPolyRef& ref, glm::vec3& out) const {
        if (!query) return false;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, ext, &filter, &ref, pt)) || !ref) return false;
        out = V(pt);
        return true;
    }
    const dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        if (!crowd || a._crowdIndex < 0) return nullptr;
        const dtCrowdAgent* ag = crowd->getAgent(a._crowdIndex);
        return ag && ag->active ? ag : nullptr;
    }
    dtCrowdAgentParams Params(const NavMeshAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::max(a.radius, 0.01f);
        p.height = std::max(a.height, 0.01f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = a.isStopped() ? 0.0f : std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        // Avoidance as fine as the neighbourhood needs, from the neighbours found at the last step:
        // nobody near walks its corridor without sampling velocities, a few near sample a medium
        // pattern, a crowd the fine one. A new agent starts fine.
        const dtCrowdAgent* ag = Agent(a);
        const int neighbours = ag ? ag->nneis : kCrowdedNeighbours;
        if (neighbours > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = neighbours >= kCrowdedNeighbours ? kFineAvoidance : kMediumAvoidance;
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        p.userData = const_cast<NavMeshAgent*>(&a);
        return p;
    }
    // Puts the agent on the crowd where its transform stands (or the nearest walkable point within
    // reach); false when that is off the mesh.
    bool Place(NavMeshAgent& a, float reach = 0) {
        if (!crowd) return false;
        const glm::vec3 feet = a.transform().position() - glm::vec3(0, a.baseOffset, 0);
        dtPolyRef ref = 0;
        glm::vec3 snapped;
        const float side = std::max({a.radius * 2, 1.0f, reach});
        const float ext[3] = {side, std::max(a.height, 2.0f), side};
        if (!Nearest(feet, ext, ref, snapped)) {
            Log::Warning("NavMeshAgent '{}' is not close enough to the navigation mesh", a.name());
            return false;
        }
        const dtCrowdAgentParams params = Params(a);
        a._crowdIndex = crowd->addAgent(&snapped.x, &params);
        if (a._crowdIndex < 0 && GrowCrowd()) a._crowdIndex = crowd->addAgent(&snapped.x, &params);
        if (a._crowdIndex < 0) {
            Log::Warning("NavMeshAgent '{}': the crowd is full ({} agents)", a.name(), kMaxAgents);
            return false;
        }
        WriteTransform(a);
        return true;
    }
    void WriteTransform(NavMeshAgent& a) {
        const dtCrowdAgent* ag = Agent(a);
        if (!ag) return;
        Transform& t = a.transform();
        if (a.updatePosition) t.SetPosition(V(ag->npos) + glm::vec3(0, a.baseOffset, 0));
        a._writtenVersion = t.version();
    }
    void Unplace(NavMeshAgent& a) {
        if (crowd && a._crowdIndex >= 0) crowd->removeAgent(a._crowdIndex);
        a._crowdIndex = -1;
    }
    CrowdPtr MakeCrowd(int capacity, float maxRadius) const {
        CrowdPtr made(dtAllocCrowd());
        if (!made || !made->init(capacity, maxRadius, mesh.get())) return nullptr;
        dtObstacleAvoidanceParams avoid = *made->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 3;
        avoid.adaptiveDepth = 2;
        made->setObstacleAvoidanceParams(kMediumAvoidance, &avoid);
        avoid.adaptiveDivs = 7;
        avoid.adaptiveRings = 3;
        avoid.adaptiveDepth = 3;
        made->setObstacleAvoidanceParams(kFineAvoidance, &avoid);
        return made;
    }
    // A crowd with twice the room: the agents move over where they stand and ask for their walks
    // again. False when the crowd may not grow.
    bool GrowCrowd() {
        if (!crowd || !owner || crowdCapacity >= kMaxAgents) return false;
        const int capacity = std::min(crowdCapacity * 2, kMaxAgents);
        CrowdPtr bigger = MakeCrowd(capacity, crowdMaxRadius);
        if (!bigger) return false;
        std::vector<NavMeshAgent*> placed;
        for (NavMeshAgent* a : agents) {
            if (a->_crowdIndex < 0) continue;
            placed.push_back(a);
            Unplace(*a);
        }
        crowd = std::move(bigger);
        crowdCapacity = capacity;
        for (NavMeshAgent* a : placed) {
            const bool wanted = a->_wantsPath;
            const glm::vec3 dest = a->_destination;
            if (Place(*a) && wanted) owner->RequestDestination(*a, dest);
        }
        return true;
    }
    NavigationWorld* owner = nullptr;
    int crowdCapacity = 0;
    float crowdMaxRadius = 0;
};

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>()) { _impl->owner = this; }

NavigationWorld::~NavigationWorld() {
    _impl->SettleAllRemaining();
    for (NavMeshAgent* a : _impl->agents) {
        a->_crowdIndex = -1;
        a->_world = nullptr;
    }
}

NavigationWorld& NavigationWorld::Get() { return Runtime::Current().GetOrAddSystem<NavigationWorld>(); }

bool NavigationWorld::IsBuilt() const { return _impl->mesh != nullptr; }

size_t NavigationWorld::polygonCount() const { return _impl->Polygons(); }

size_t NavigationWorld::agentCount() const { return _impl->agents.size(); }
size_t NavigationWorld::obstacleCount() const { return _impl->obstacles.size(); }

size_t NavigationWorld::tileCount() const {
    return _impl->mesh ? static_cast<size_t>(_impl->grid.tilesX * _impl->grid.tilesZ) : 0;
}

size_t NavigationWorld::dirtyTileCount() const { return _impl->dirtyTiles.size(); }
unsigned long long NavigationWorld::tileBuildCount() const { return _impl->tileBuilds; }

void NavigationWorld::EnsureBuilt() {
    if (_dirty) {
        Build();
        return;
    }
    UpdateTiles(std::numeric_limits<size_t>::max());
}

void NavigationWorld::UpdateTiles(size_t maxTiles) {
    Impl& m = *_impl;
    m.RefreshColliders();
    if (!m.mesh || m.dirtyTiles.empty()) return;
    if (m.BuildDirtyTiles(maxTiles) > 0) KeepAgentsOnMesh();
}

void NavigationWorld::OnSceneLoaded(Scene&) { Build(); }

void NavigationWorld::OnSceneUnloading(Scene&) { _dirty = true; }

void NavigationWorld::OnUpdate() {
    if (_dirty) Build();
    else UpdateTiles(static_cast<size_t>(std::max(tilesPerFrame, 1)));
    UpdateCrowd(Time::deltaTime());
}

bool NavigationWorld::TileAt(const glm::vec3& point, int& x, int& z) const {
    const Impl& m = *_impl;
    if (!m.mesh) return false;
    const float w = m.grid.tileWidth();
    x = static_cast<int>(std::floor((point.x - m.grid.origin.x) / w));
    z = static_cast<int>(std::floor((point.z - m.grid.origin.z) / w));
    return x >= 0 && z >= 0 && x < m.grid.tilesX && z < m.grid.tilesZ;
}

bool NavigationWorld::RebuildTile(int x, int z) {
    Impl& m = *_impl;
    if (!m.mesh || x < 0 || z < 0 || x >= m.grid.tilesX || z >= m.grid.tilesZ) return false;
    std::erase(m.dirtyTiles, z * m.grid.tilesX + x);
    const bool built = m.BuildTileNow(x, z);
    KeepAgentsOnMesh();
    return built;
}

void NavigationWorld::ObstacleChanged(NavMeshObstacle& obstacle) {
    ObstacleRecord& r = _impl->obstacles[&obstacle];
    r.obstacle = &obstacle;
    _impl->SetCarve(r, obstacle.carve, NavBuild::MakeBox(obstacle.transform(), obstacle.center, obstacle.size));
}

void NavigationWorld::ObstacleRemoved(NavMeshObstacle& obstacle) {
    auto it = _impl->obstacles.find(&obstacle);
    if (it == _impl->obstacles.end()) return;
    if (it->second.blocks) _impl->MarkTiles(it->second.box);
    _impl->obstacles.erase(it);
}

void NavigationWorld::KeepAgentsOnMesh() {
    Impl& m = *_impl;
    if (!m.crowd) return;
    // The crowd moves an agent whose polygon went to the nearest one within its small reach; one
    // that stood where a building now is is put beside it and plans its way again.
    const float* reach = m.crowd->getQueryHalfExtents();
    for (NavMeshAgent* a : m.agents) {
        const dtCrowdAgent* ag = m.Agent(*a);
        if (!ag || m.query->isValidPolyRef(ag->corridor.getFirstPoly(), &m.filter)) continue;
        dtPolyRef ref = 0;
        glm::vec3 p;
        if (m.Nearest(V(ag->npos), reach, ref, p)) continue;
        const bool wanted = a->_wantsPath;
        const glm::vec3 dest = a->_destination;
        a->transform().SetPosition(V(ag->npos) + glm::vec3(0, a->baseOffset, 0));
        m.Unplace(*a);
        if (m.Place(*a, m.grid.tileWidth()) && wanted) RequestDestination(*a, dest);
    }
}

bool NavigationWorld::Build() {
    const auto started = std::chrono::steady_clock::now();
    _dirty = false;
    Impl& m = *_impl;
    m.SettleAllRemaining();
    Runtime& rt = Runtime::Current();
    std::vector<NavMeshSurface*> surfaces = rt.FindObjectsOfType<NavMeshSurface>();
    std::erase_if(surfaces, [](NavMeshSurface* s) { return !s->isActiveAndEnabled(); });

    // Agents come off the old crowd; they go back on the new one where they stand.
    for (NavMeshAgent* a : m.agents) m.Unplace(*a);
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.tilePolys.clear();
    m.tileDirty.clear();
    m.dirtyTiles.clear();
    m.grid = {};
    // What carves the mesh, from the scenes as they are now (kept up to date from here on).
    m.obstacles.clear();
    for (NavMeshObstacle* o : rt.FindObjectsOfType<NavMeshObstacle>()) {
        if (o->isActiveAndEnabled()) ObstacleChanged(*o);
    }
    for (Collider* c : rt.FindObjectsOfType<Collider>()) {
        if (c->isActiveAndEnabled()) m.OnColliderAdded(*c);
    }
    if (surfaces.empty()) return false;

    const NavMeshSurface& first = *surfaces.front();
    const float radius = std::max(first.agentRadius, 0.05f);
    NavBuild::TileGrid& grid = m.grid;
    grid.cellSize = first.cellSize > 0 ? first.cellSize : radius / 3.0f;
    grid.cellHeight = std::max(first.cellHeight, 0.01f);
    grid.agentHeight = first.agentHeight;
    grid.agentRadius = radius;
    grid.agentMaxClimb = first.agentMaxClimb;
    grid.agentMaxSlope = first.agentMaxSlope;
    m.collectColliders = first.collectColliders;
    m.colliderLayers = static_cast<unsigned>(first.colliderLayers);

    // Walkable ground: the top face of every surface box.
    m.ground = {};
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
    float groundTop = -std::numeric_limits<float>::max();
    for (NavMeshSurface* s : surfaces) {
        const Transform& t = s->transform();
        const glm::vec3 h = s->size * 0.5f;
        const glm::vec3 c = s->center;
        const glm::vec3 top[4] = {t.TransformPoint(c + glm::vec3(-h.x, h.y, -h.z)), t.TransformPoint(c + glm::vec3(-h.x, h.y, h.z)),
                                  t.TransformPoint(c + glm::vec3(h.x, h.y, h.z)), t.TransformPoint(c + glm::vec3(h.x, h.y, -h.z))};
        const int base = static_cast<int>(m.ground.verts.size() / 3);
        for (const glm::vec3& v : top) {
            m.ground.verts.insert(m.ground.verts.end(), {v.x, v.y, v.z});
            bmin = glm::min(bmin, v);
            bmax = glm::max(bmax, v);
            groundTop = std::max(groundTop, v.y);
        }
        // Counter-clockwise seen from above, the way Recast wants walkable faces.
        m.ground.tris.insert(m.ground.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Recast rounds span tops up to whole cells: line the cells up so the highest ground lies just
    // below a cell top, or agents would walk up to a cell above it.
    {
        const float k = std::ceil((groundTop - (bmin.y - 1.0f)) / grid.cellHeight);
        bmin.y = groundTop - k * grid.cellHeight + 0.001f * grid.cellHeight;
    }
    grid.origin = bmin;
    grid.top = bmax.y + first.agentHeight + 1.0f;
    grid.groundTop = groundTop;
    grid.borderCells = static_cast<int>(std::ceil(radius / grid.cellSize)) + 3;
    // Tiles of 48 cells (6 to 8 m for people), larger where a site would need too many.
    grid.tileCells = 48;
    for (;;) {
        grid.tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / grid.tileWidth())));
        grid.tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / grid.tileWidth())));
        if (grid.tilesX * grid.tilesZ <= kMaxTiles) break;
        grid.tileCells *= 2;
    }
    const int tiles = grid.tilesX * grid.tilesZ;
    m.tilePolys.assign(static_cast<size_t>(tiles), 0);
    m.tileDirty.assign(static_cast<size_t>(tiles), 0);

    auto fail = [&](const char* stage) {
        Log::Error("Navigation mesh build failed: {}", stage);
        m.mesh.reset();
        m.tilePolys.assign(static_cast<size_t>(tiles), 0);
        return false;
    };
    dtNavMeshParams params{};
    rcVcopy(params.orig, &grid.origin.x);
    params.tileWidth = grid.tileWidth();
    params.tileHeight = grid.tileWidth();
    params.maxTiles = tiles;
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles))));
    params.maxPolys = 1 << std::min(22 - tileBits, 16);
    m.mesh.reset(dtAllocNavMesh());
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) return fail("detour mesh");
    // Which obstacles block depends on the ground just measured.
    m.RefreshColliders();
    m.dirtyTiles.clear();
    std::fill(m.tileDirty.begin(), m.tileDirty.end(), 0);
    for (int z = 0; z < grid.tilesZ; ++z) {
        for (int x = 0; x < grid.tilesX; ++x) {
            if (!m.BuildTileNow(x, z)) return fail("tile");
        }
    }
    if (m.Polygons() == 0) {
        Log::Warning("Navigation mesh is empty: no walkable ground is left around the obstacles");
        m.mesh.reset();
        return false;
    }
    QueryPtr query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(m.mesh.get(), 4096))) return fail("query");
    float maxRadius = radius;
    for (NavMeshAgent* a : m.agents) maxRadius = std::max(maxRadius, a->radius);
    int capacity = kFirstCrowdCapacity;
    while (capacity < kMaxAgents && capacity < 2 * static_cast<int>(m.agents.size())) capacity *= 2;
    CrowdPtr crowd = m.MakeCrowd(std::min(capacity, kMaxAgents), maxRadius);
    if (!crowd) return fail("crowd");
    m.crowdCapacity = std::min(capacity, kMaxAgents);
    m.crowdMaxRadius = maxRadius;

    m.query = std::move(query);
    m.crowd = std::move(crowd);
    m.extents[0] = m.extents[2] = std::max(radius * 4, 2.0f);
    m.extents[1] = std::max(first.agentHeight * 2, 4.0f);

    for (NavMeshAgent* a : m.agents) {
        if (!m.Place(*a)) continue;
        if (a->_wantsPath) RequestDestination(*a, a->_destination);
    }
    _lastBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Debug("Navigation mesh: {} polygons in {} tiles from {} surfaces and {} obstacles in {:.1f} ms", m.Polygons(), tiles,
               surfaces.size(), m.obstacles.size(), _lastBuildMs);
    return true;
}

bool NavigationWorld::SamplePosition(const glm::vec3& source, float maxDistance, NavMeshHit& hit) {
    EnsureBuilt();
    hit = {};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 p;
    if (!_impl->Nearest(source, ext, ref, p)) return false;
    const float d = glm::length(p - source);
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
    EnsureBuilt();
    Impl& m = *_impl;
    path = {};
    dtPolyRef a = 0, b = 0;
    glm::vec3 pa, pb;
    if (!m.Nearest(from, m.extents, a, pa) || !m.Nearest(to, m.extents, b, pb)) return false;
    dtPolyRef polys[512];
    int npolys = 0;
    const dtStatus st = m.query->findPath(a, b, &pa.x, &pb.x, &m.filter, polys, &npolys, 512);
    if (dtStatusFailed(st) || npolys == 0) return false;
    glm::vec3 end = pb;
    if (polys[npolys - 1] != b) m.query->closestPointOnPoly(polys[npolys - 1], &pb.x, &end.x, nullptr);
    float straight[512 * 3];
    int nstraight = 0;
    m.query->findStraightPath(&pa.x, &end.x, polys, npolys, straight, nullptr, nullptr, &nstraight, 512);
    for (int i = 0; i < nstraight; ++i) path.corners.push_back(V(&straight[i * 3]));
    path.status = polys[npolys - 1] == b ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// ---- agents ----

void NavigationWorld::Add(NavMeshAgent& agent) {
    Impl& m = *_impl;
    if (std::find(m.agents.begin(), m.agents.end(), &agent) == m.agents.end()) m.agents.push_back(&agent);
    agent._world = this;
    EnsureBuilt();
    if (agent._crowdIndex < 0) m.Place(agent);
}

void NavigationWorld::Remove(NavMeshAgent& agent) {
    Impl& m = *_impl;
    m.SettleRemaining(agent);
    m.Unplace(agent);
    std::erase(m.agents, &agent);
}

bool NavigationWorld::RequestDestination(NavMeshAgent& agent, const glm::vec3& target) {
    Impl& m = *_impl;
    if (!m.Agent(agent)) {
        Log::Error("SetDestination can only be called on an active agent that has been placed on a navigation mesh ('{}')",
                   agent.name());
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 snapped;
    if (!m.Nearest(target, m.extents, ref, snapped)) {
        Log::Warning("NavMeshAgent '{}': no point of the navigation mesh near the destination", agent.name());
        return false;
    }
    if (!m.crowd->requestMoveTarget(agent._crowdIndex, ref, &snapped.x)) return false;
    agent._destination = snapped;
    agent._wantsPath = true;
    agent._arrived = false;
    agent._remaining = std::numeric_limits<float>::infinity();
    agent._remainingSnapshot.pending = false;
    return true;
}

void NavigationWorld::ResetPath(NavMeshAgent& agent) {
    agent._wantsPath = false;
    if (const dtCrowdAgent* ag = _impl->Agent(agent); ag) _impl->crowd->resetMoveTarget(agent._crowdIndex);
}

bool NavigationWorld::Warp(NavMeshAgent& agent, const glm::vec3& position) {
    Impl& m = *_impl;
    agent._wantsPath = false;
    agent._arrived = false;
    agent._remaining = std::numeric_limits<float>::infinity();
    agent._remainingSnapshot.pending = false;
    m.Unplace(agent);
    agent.transform().SetPosition(position + glm::vec3(0, agent.baseOffset, 0));
    if (!agent.isActiveAndEnabled()) return false;
    EnsureBuilt();
    return m.Place(agent);
}

void NavigationWorld::ApplyParams(NavMeshAgent& agent) {
    if (!_impl->Agent(agent)) return;
    const dtCrowdAgentParams p = _impl->Params(agent);
    _impl->crowd->updateAgentParameters(agent._crowdIndex, &p);
}

bool NavigationWorld::PathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    if (!ag || !agent._wantsPath) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavigationWorld::HasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    return ag && agent._wantsPath && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavigationWorld::PathStatus(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial) return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    if (!ag || !HasPath(agent)) {
        _impl->SettleRemaining(agent);
        return agent._remaining;
    }
    // Along the corridor, corner to corner, to its end: measured again only when the agent or its
    // path changed (characters ask every frame, some several times).
    const dtPathCorridor& corridor = ag->corridor;
    std::uint64_t path = 1469598103934665603ull;
    for (int i = 0; i < corridor.getPathCount(); ++i) path = (path ^ corridor.getPath()[i]) * 1099511628211ull;
    NavMeshAgent::RemainingCache& cache = agent._remainingCache;
    if (cache.valid && cache.from == V(ag->npos) && cache.target == V(corridor.getTarget()) && cache.path == path) {
        return cache.distance;
    }
    const float d = _impl->StraightLength(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
    cache = {V(ag->npos), V(corridor.getTarget()), path, d, true};
    return d;
}

bool NavigationWorld::RemainsWithin(const NavMeshAgent& agent, float distance) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    if (ag && HasPath(agent) && PlainlyFurther(*ag, distance)) return false;
    return !(RemainingDistance(agent) > distance);
}

glm::vec3 NavigationWorld::GetVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    return ag ? V(ag->vel) : glm::vec3(0.0f);
}

void NavigationWorld::SetVelocity(NavMeshAgent& agent, const glm::vec3& v) {
    if (!_impl->Agent(agent)) return;
    dtCrowdAgent* ag = _impl->crowd->getEditableAgent(agent._crowdIndex);
    dtVcopy(ag->vel, &v.x);
}

glm::vec3 NavigationWorld::DesiredVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    return ag ? V(ag->dvel) : glm::vec3(0.0f);
}

glm::vec3 NavigationWorld::Position(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    return ag ? V(ag->npos) : agent.transform().position() - glm::vec3(0, agent.baseOffset, 0);
}

glm::vec3 NavigationWorld::SteeringTarget(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Agent(agent);
    if (!ag || ag->ncorners == 0) return Position(agent);
    return V(ag->cornerVerts);
}

void NavigationWorld::UpdateCrowd(float dt) {
    Impl& m = *_impl;
    if (!m.crowd || m.agents.empty()) return;
    // Agents moved by code since the last frame start from where they were put: a nudge (a
    // physics body settling, a small correction) slides the agent along its corridor and keeps
    // its path; a jump (a spawn point) places it anew and plans again.
    for (NavMeshAgent* a : m.agents) {
        if (a->_crowdIndex < 0 || !a->updatePosition || a->transform().version() == a->_writtenVersion) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a->_crowdIndex);
        const glm::vec3 feet = a->transform().position() - glm::vec3(0, a->baseOffset, 0);
        if (ag && ag->state == DT_CROWDAGENT_STATE_WALKING && Flat(feet, V(ag->npos)) < kNudgeDistance) {
            ag->corridor.movePosition(&feet.x, m.query.get(), &m.filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
            m.WriteTransform(*a);
            continue;
        }
        const bool wanted = a->_wantsPath;
        const glm::vec3 dest = a->_destination;
        m.Unplace(*a);
        if (m.Place(*a) && wanted) RequestDestination(*a, dest);
    }
    if (dt <= 0) return;
    // Speeds, sizes and stops set since the last step (by code, an upgrade or the tuning panel) count
    // from this step, also for an agent already on its way: the one place settings reach the crowd.
    for (NavMeshAgent* a : m.agents) {
        if (a->_crowdIndex >= 0) ApplyParams(*a);
    }
    m.crowd->update(dt, nullptr);

    for (NavMeshAgent* a : m.agents) {
        dtCrowdAgent* ag = a->_crowdIndex >= 0 ? m.crowd->getEditableAgent(a->_crowdIndex) : nullptr;
        if (!ag || !ag->active) continue;
        if (a->_wantsPath && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Only the last leg can end the walk; the full remaining distance is computed on request.
            const bool lastLeg = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            const float arriveWithin = std::max(a->stoppingDistance, kArriveTolerance);
            float remaining = std::numeric_limits<float>::infinity();
            if (lastLeg && PlainlyFurther(*ag, arriveWithin)) {
                // Not there yet, for certain: what the distance is measured from is kept instead.
                NavMeshAgent::RemainingSnapshot& snap = a->_remainingSnapshot;
                snap.pending = true;
                snap.from = V(ag->npos);
                snap.target = V(ag->corridor.getTarget());
                snap.path.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
            } else if (lastLeg) {
                remaining = RemainingDistance(*a);
                a->_remaining = remaining;
                a->_remainingSnapshot.pending = false;
            }
            if (lastLeg && remaining <= arriveWithin) {
                // Arrived: stop dead; the last centimetre is closed exactly when it should stop on the spot.
                if (a->stoppingDistance < kArriveTolerance) {
                    dtVcopy(ag->npos, ag->corridor.getTarget());
                    a->_remaining = 0;
                }
                m.crowd->resetMoveTarget(a->_crowdIndex);
                dtVset(ag->vel, 0, 0, 0);
                dtVset(ag->nvel, 0, 0, 0);
                dtVset(ag->dvel, 0, 0, 0);
                a->_wantsPath = false;
                a->_arrived = true;
            }
        } else if (a->_wantsPath && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a->_wantsPath = false;
            Log::Warning("NavMeshAgent '{}': no path to its destination", a->name());
        }
        m.WriteTransform(*a);
        if (a->updateRotation) {
            const glm::vec3 v(ag->vel[0], 0, ag->vel[2]);
            if (glm::length(v) > 0.05f) {
                Transform& t = a->transform();
                const glm::quat target = LookRotation(glm::normalize(v));
                const glm::quat current = t.rotation();
                const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, target)))));
                const float step = a->angularSpeed * dt;
                t.SetRotation(angle <= step || angle < 1e-4f ? target : glm::slerp(current, target, step / angle));
                a->_writtenVersion = t.version();
            }
        }
    }
}

// ---- NavMesh queries ----

namespace NavMesh {
bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    if (!(areaMask & 1)) return false;
    return NavigationWorld::Get().SamplePosition(source, maxDistance, hit);
}
bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
    path = {};
    if (!(areaMask & 1)) return false;
    return NavigationWorld::Get().CalculatePath(from, to, path);
}
bool IsBuilt() {
    NavigationWorld& w = NavigationWorld::Get();
    w.EnsureBuilt();
    return w.IsBuilt();
}
}  // namespace NavMesh

}  // namespace Engine
