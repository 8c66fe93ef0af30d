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
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

namespace {

constexpr int kMaxAgents = 1024;
constexpr unsigned short kWalkFlag = 1;
constexpr float kArriveTolerance = 0.01f;
constexpr float kNudgeDistance = 1.0f;

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Deleter<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Deleter<dtCrowd, dtFreeCrowd>>;

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    void AddTri(int a, int b, int c, unsigned char area) {
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(area);
    }
    int AddVert(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
};

struct ObstacleBox {
    glm::vec3 corners[8];  // bottom 0..3 then top 4..7, each face counter-clockwise seen from above
    float minY, maxY;
};

ObstacleBox MakeBox(const Transform& t, const glm::vec3& center, const glm::vec3& size) {
    ObstacleBox box{};
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 local[4] = {{-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}};
    box.minY = std::numeric_limits<float>::max();
    box.maxY = -box.minY;
    for (int i = 0; i < 4; ++i) {
        box.corners[i] = t.TransformPoint(center + local[i] + glm::vec3(0, -h.y, 0));
        box.corners[i + 4] = t.TransformPoint(center + local[i] + glm::vec3(0, h.y, 0));
    }
    for (const glm::vec3& c : box.corners) {
        box.minY = std::min(box.minY, c.y);
        box.maxY = std::max(box.maxY, c.y);
    }
    return box;
}

ObstacleBox MakeAabb(const glm::vec3& mn, const glm::vec3& mx) {
    ObstacleBox box{};
    const glm::vec3 c[4] = {{mn.x, 0, mn.z}, {mn.x, 0, mx.z}, {mx.x, 0, mx.z}, {mx.x, 0, mn.z}};
    for (int i = 0; i < 4; ++i) {
        box.corners[i] = {c[i].x, mn.y, c[i].z};
        box.corners[i + 4] = {c[i].x, mx.y, c[i].z};
    }
    box.minY = mn.y;
    box.maxY = mx.y;
    return box;
}

bool HasAgentAbove(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<NavMeshAgent>()) return true;
    }
    return false;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

struct NavigationWorld::Impl {
    rcContext ctx{false};
    NavMeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // enabled agents, on the crowd or waiting for a mesh
    float extents[3] = {2.0f, 4.0f, 2.0f};
    size_t polys = 0;

    Impl() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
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
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 3;
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        p.userData = const_cast<NavMeshAgent*>(&a);
        return p;
    }
    // Puts the agent on the crowd where its transform stands; false when that is off the mesh.
    bool Place(NavMeshAgent& a) {
        if (!crowd) return false;
        const glm::vec3 feet = a.transform().position() - glm::vec3(0, a.baseOffset, 0);
        dtPolyRef ref = 0;
        glm::vec3 snapped;
        const float ext[3] = {std::max(a.radius * 2, 1.0f), std::max(a.height, 2.0f), std::max(a.radius * 2, 1.0f)};
        if (!Nearest(feet, ext, ref, snapped)) {
            Log::Warning("NavMeshAgent '{}' is not close enough to the navigation mesh", a.name());
            return false;
        }
        const dtCrowdAgentParams params = Params(a);
        a._crowdIndex = crowd->addAgent(&snapped.x, &params);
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
};

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : _impl->agents) {
        a->_crowdIndex = -1;
        a->_world = nullptr;
    }
}

NavigationWorld& NavigationWorld::Get() { return Runtime::Current().GetOrAddSystem<NavigationWorld>(); }

bool NavigationWorld::IsBuilt() const { return _impl->mesh != nullptr; }

size_t NavigationWorld::polygonCount() const { return _impl->polys; }

void NavigationWorld::EnsureBuilt() {
    if (_dirty) Build();
}

void NavigationWorld::OnSceneLoaded(Scene&) { Build(); }

void NavigationWorld::OnSceneUnloading(Scene&) { _dirty = true; }

void NavigationWorld::OnUpdate() {
    EnsureBuilt();
    UpdateCrowd(Time::deltaTime());
}

bool NavigationWorld::Build() {
    const auto started = std::chrono::steady_clock::now();
    _dirty = false;
    Impl& m = *_impl;
    Runtime& rt = Runtime::Current();
    std::vector<NavMeshSurface*> surfaces = rt.FindObjectsOfType<NavMeshSurface>();
    std::erase_if(surfaces, [](NavMeshSurface* s) { return !s->isActiveAndEnabled(); });

    // Agents come off the old crowd; they go back on the new one where they stand.
    for (NavMeshAgent* a : m.agents) m.Unplace(*a);
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.polys = 0;
    if (surfaces.empty()) return false;

    const NavMeshSurface& first = *surfaces.front();
    const float radius = std::max(first.agentRadius, 0.05f);
    const float cs = first.cellSize > 0 ? first.cellSize : radius / 3.0f;
    const float ch = std::max(first.cellHeight, 0.01f);

    // Walkable ground: the top face of every surface box.
    Geometry geo;
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
    float groundTop = -std::numeric_limits<float>::max();
    for (NavMeshSurface* s : surfaces) {
        const Transform& t = s->transform();
        const glm::vec3 h = s->size * 0.5f;
        const glm::vec3 c = s->center;
        const glm::vec3 top[4] = {t.TransformPoint(c + glm::vec3(-h.x, h.y, -h.z)), t.TransformPoint(c + glm::vec3(-h.x, h.y, h.z)),
                                  t.TransformPoint(c + glm::vec3(h.x, h.y, h.z)), t.TransformPoint(c + glm::vec3(h.x, h.y, -h.z))};
        int idx[4];
        for (int i = 0; i < 4; ++i) {
            idx[i] = geo.AddVert(top[i]);
            bmin = glm::min(bmin, top[i]);
            bmax = glm::max(bmax, top[i]);
            groundTop = std::max(groundTop, top[i].y);
        }
        // Counter-clockwise seen from above, the way Recast wants walkable faces.
        geo.AddTri(idx[0], idx[1], idx[2], RC_WALKABLE_AREA);
        geo.AddTri(idx[0], idx[2], idx[3], RC_WALKABLE_AREA);
    }
    // Recast rounds span tops up to whole cells: line the cells up so the highest ground lies just
    // below a cell top, or agents would walk up to a cell above it.
    {
        const float chh = std::max(first.cellHeight, 0.01f);
        const float k = std::ceil((groundTop - (bmin.y - 1.0f)) / chh);
        bmin.y = groundTop - k * chh + 0.001f * chh;
    }
    bmax.y += first.agentHeight + 1.0f;

    // Obstacles: explicit boxes, and the static solid colliders if the first surface asks for them.
    std::vector<ObstacleBox> obstacles;
    for (NavMeshObstacle* o : rt.FindObjectsOfType<NavMeshObstacle>()) {
        if (o->isActiveAndEnabled() && o->carve) obstacles.push_back(MakeBox(o->transform(), o->center, o->size));
    }
    if (first.collectColliders) {
        for (Collider* c : rt.FindObjectsOfType<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
            if (c->attachedRigidbody() || HasAgentAbove(c->gameObject())) continue;
            if (!((static_cast<unsigned>(first.colliderLayers) >> (c->gameObject().layer() & 31)) & 1u)) continue;
            if (c->GetComponent<NavMeshSurface>()) continue;  // the ground itself
            ObstacleBox box = c->shapeKind() == Collider::ShapeKind::Box
                                  ? MakeBox(c->transform(), c->center(), c->shapeParams() * 2.0f)
                                  : MakeAabb(c->boundsMin(), c->boundsMax());
            if (box.maxY <= groundTop + first.agentMaxClimb) continue;  // low enough to walk over
            obstacles.push_back(box);
        }
    }
    for (const ObstacleBox& b : obstacles) {
        int idx[8];
        for (int i = 0; i < 8; ++i) idx[i] = geo.AddVert(b.corners[i]);
        const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& f : faces) {
            geo.AddTri(idx[f[0]], idx[f[1]], idx[f[2]], RC_NULL_AREA);
            geo.AddTri(idx[f[0]], idx[f[2]], idx[f[3]], RC_NULL_AREA);
        }
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = first.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(first.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(first.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    auto fail = [&](const char* stage) {
        Log::Error("Navigation mesh build failed: {}", stage);
        return false;
    };
    const int nverts = static_cast<int>(geo.verts.size() / 3);
    const int ntris = static_cast<int>(geo.areas.size());

    std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&m.ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    // Steep ground is not walkable whatever the surface says.
    std::vector<unsigned char> areas = geo.areas;
    for (int i = 0; i < ntris; ++i) {
        if (areas[i] != RC_WALKABLE_AREA) continue;
        unsigned char a = 0;
        rcMarkWalkableTriangles(&m.ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts, &geo.tris[i * 3], 1, &a);
        areas[i] = a;
    }
    if (!rcRasterizeTriangles(&m.ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("rasterize");
    rcFilterLowHangingWalkableObstacles(&m.ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&m.ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&m.ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&m.ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // The ground inside an obstacle's footprint is not walkable even where the box is hollow.
    for (const ObstacleBox& b : obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) rcVcopy(&poly[i * 3], &b.corners[i].x);
        rcMarkConvexPolyArea(&m.ctx, poly, 4, b.minY - first.agentMaxClimb, b.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&m.ctx, cfg.walkableRadius, *chf)) return fail("erode");
    if (!rcBuildDistanceField(&m.ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&m.ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&m.ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
    std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&m.ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&m.ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) {
        Log::Warning("Navigation mesh is empty: no walkable ground is left around the obstacles");
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = first.agentHeight;
    params.walkableRadius = radius;
    params.walkableClimb = first.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("detour data (too many vertices?)");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("detour mesh");
    }
    QueryPtr query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return fail("query");
    CrowdPtr crowd(dtAllocCrowd());
    float maxRadius = radius;
    for (NavMeshAgent* a : m.agents) maxRadius = std::max(maxRadius, a->radius);
    if (!crowd || !crowd->init(kMaxAgents, maxRadius, mesh.get())) return fail("crowd");
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 3;
    avoid.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &avoid);

    m.mesh = std::move(mesh);
    m.query = std::move(query);
    m.crowd = std::move(crowd);
    m.polys = static_cast<size_t>(pmesh->npolys);
    m.extents[0] = m.extents[2] = std::max(radius * 4, 2.0f);
    m.extents[1] = std::max(first.agentHeight * 2, 4.0f);

    for (NavMeshAgent* a : m.agents) {
        if (!m.Place(*a)) continue;
        if (a->_wantsPath) RequestDestination(*a, a->_destination);
    }
    _lastBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Debug("Navigation mesh: {} polygons from {} surfaces and {} obstacles in {:.1f} ms", m.polys, surfaces.size(),
               obstacles.size(), _lastBuildMs);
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
    if (!ag || !HasPath(agent)) return agent._remaining;
    // Along the corridor, corner to corner, to its end.
    const dtPathCorridor& corridor = ag->corridor;
    float straight[64 * 3];
    int n = 0;
    _impl->query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), straight,
                                   nullptr, nullptr, &n, 64);
    float d = 0;
    glm::vec3 prev = V(ag->npos);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 c = V(&straight[i * 3]);
        d += glm::length(c - prev);
        prev = c;
    }
    return d;
}

glm::vec3 NavigationWorld::Velocity(const NavMeshAgent& agent) const {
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
            const float remaining = lastLeg ? RemainingDistance(*a) : std::numeric_limits<float>::infinity();
            if (lastLeg) a->_remaining = remaining;
            if (lastLeg && remaining <= std::max(a->stoppingDistance, kArriveTolerance)) {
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
