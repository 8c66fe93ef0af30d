/*
 * Moves a hose's loose end between its rest parent, a carrier and an attach point, and runs the
 * flow objects that travel along it while it pumps. The end's parent and local pose are captured
 * once on enable, and both ways home, the slow drop and the quick reset, finish by restoring them.
 * Status links the steps: the owner's calls set holding, attached and pumping, and the two
 * coroutines go through dropped back to ready. Both empty the list of flow objects before the hose
 * is ready again.
 */
#include "game/core/zones/gas_tank_hose.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/core/zones/gas_pumping_obj.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Game::Core {

float GasTankHose::GasHoseLength() const { return _gasHose ? _gasHose->CurrentLength() : 0.0f; }

// Only the ground plane counts: an offset of (3, 1.5, 4) gives 5. With either end missing the
// result is 0, which a caller can't tell from two ends that touch.
float GasTankHose::HorizontalEndDistance() const {
    if (!_gasHoseStart || !_gasHoseEnd) return 0;
    glm::vec3 d = _gasHoseEnd->position() - _gasHoseStart->position();
    d.y = 0;
    return glm::length(d);
}

void GasTankHose::Fields(Engine::FieldVisitor& v) {
    v("_gasHoseContainer", _gasHoseContainer);
    v("_gasHose", _gasHose);
    v("_gasHoseStart", _gasHoseStart);
    v("_gasHoseEnd", _gasHoseEnd);
}

// The pose is taken on the first enable that finds a loose end and kept from then on. A later
// enable may come while the end still hangs from a character or a tank, and capturing again would
// make that the place the hose returns to.
void GasTankHoseController::OnEnable() {
    GasTankHose* hose = _hose.Get();
    if (!hose || !hose->GasHoseEnd() || _restPoseCaptured) return;
    Engine::Transform& end = *hose->GasHoseEnd();
    _gasHoseEndParent = end.parent();
    _gasHoseEndLocalPosition = end.localPosition();
    _gasHoseEndLocalRotation = end.localRotation();
    if (hose->GasHose()) _gasHoseDefaultStretching = hose->GasHose()->stretchingScale();
    _restPoseCaptured = true;
}

void GasTankHoseController::SnapEndTo(Engine::Transform& parent) {
    GasTankHose* hose = _hose.Get();
    if (!hose || !hose->GasHoseEnd()) return;
    Engine::Transform& end = *hose->GasHoseEnd();
    // The parent is set first because the position and rotation after it are local to it. Zero and
    // the identity quaternion (glm takes w first) put the end exactly on the parent's origin and
    // orientation.
    end.SetParent(&parent, false);
    end.SetLocalPosition(glm::vec3(0.0f));
    end.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GasTankHoseController::RestoreRestPose() {
    GasTankHose* hose = _hose.Get();
    if (!hose || !hose->GasHoseEnd()) return;
    Engine::Transform& end = *hose->GasHoseEnd();
    end.SetParent(_gasHoseEndParent.Get(), false);
    end.SetLocalPosition(_gasHoseEndLocalPosition);
    end.SetLocalRotation(_gasHoseEndLocalRotation);
    if (Engine::Rope* rope = hose->GasHose()) {
        // AttachHoseTo changed the stretching, so it goes back along with the pose. The particles
        // are reset last, when the end and the scale are already in place.
        rope->SetStretchingScale(_gasHoseDefaultStretching);
        rope->ResetParticles();
    }
}

void GasTankHoseController::HoldHoseTo(Engine::Transform& holdTo) {
    if (GasTankHose* hose = _hose.Get(); hose && hose->GasHoseContainer())
        hose->GasHoseContainer()->gameObject().SetActive(true);
    SnapEndTo(holdTo);
    Status = GasTankHoseStatus::Holding;
}

void GasTankHoseController::AttachHoseTo(Engine::Transform& attachTo, StationType stationType) {
    SnapEndTo(attachTo);
    // Plugged in, the hose takes its attached length (the scene tunes how much it sags).
    if (GasTankHose* hose = _hose.Get(); hose && hose->GasHose())
        hose->GasHose()->SetStretchingScale(_gasHoseStretchingOnAttach);
    Status = GasTankHoseStatus::Attached;
    // Kept for SpawnGasPumpingObj, which hands it to each flow object.
    Station = stationType;
    // The first flow object sets off as soon as the fuel starts.
    _fillGasPumpObjSpawnTimer = FillGasPumpObjSpawnInterval;
}

void GasTankHoseController::StartPumping() { Status = GasTankHoseStatus::Pumping; }

void GasTankHoseController::LateUpdate() {
    if (Status != GasTankHoseStatus::Pumping) return;
    _fillGasPumpObjSpawnTimer += Engine::Time::deltaTime();
    if (_fillGasPumpObjSpawnTimer < FillGasPumpObjSpawnInterval) return;
    // Going back to 0 discards the overshoot, so the spacing rounds up to whole frames: with
    // frames of 0.3 s an object leaves every 1.2 s.
    _fillGasPumpObjSpawnTimer = 0;
    SpawnGasPumpingObj();
}

// A missing manager, pool, pooled object or component all end in a null obj and no spawn. The
// timer has already been reset by then, so the next try comes one interval later.
void GasTankHoseController::SpawnGasPumpingObj() {
    auto* shared = Library::Utils::LevelSharedManager::InstanceIfExists();
    Library::Utils::SimpleObjectPooler* pool = shared ? shared->GasPumpMovingObjPooler.Get() : nullptr;
    Library::Utils::PoolableObject* pooled = pool ? pool->GetPooledObject() : nullptr;
    GasPumpingObj* obj = pooled ? pooled->GetComponent<GasPumpingObj>() : nullptr;
    if (!obj) return;
    pooled->Execute();
    pooled->gameObject().SetActive(true);
    obj->StartMoving(*this, Station);
    _gasPumpingObjs.emplace_back(obj);
}

// The object leaves the list before it is reset and given up, so the list never holds one that is
// no longer on the hose. References that have gone empty are swept out in the same pass.
void GasTankHoseController::DestroyGasPumpingObj(GasPumpingObj& gasPumpingObj) {
    std::erase_if(_gasPumpingObjs, [&](const Engine::Ref<GasPumpingObj>& o) { return !o || o.Get() == &gasPumpingObj; });
    gasPumpingObj.ResetPoolable();
    if (auto* pooled = gasPumpingObj.GetComponent<Library::Utils::PoolableObject>()) pooled->Destroy();
}

void GasTankHoseController::DestroyAllGasPumpingObjs() {
    // Each round pops first, so the loop ends even for an entry whose object is gone. Iterating
    // over the list instead would break, because DestroyGasPumpingObj erases from the same vector.
    while (!_gasPumpingObjs.empty()) {
        Engine::Ref<GasPumpingObj> last = _gasPumpingObjs.back();
        _gasPumpingObjs.pop_back();
        if (GasPumpingObj* obj = last.Get()) DestroyGasPumpingObj(*obj);
    }
}

// A hose that goes away (its truck back in the pool, its scene unloaded) gives its flow back.
void GasTankHoseController::OnDisable() { DestroyAllGasPumpingObjs(); }

// The waits add up to 0.6 + 1 + 2 = 3.6 s, or 2.6 s when immediate. Status stays Dropped all that
// time, so a rack looking for a Ready hose passes this one over.
Engine::Task GasTankHoseController::DropHose(bool immediately) {
    Status = GasTankHoseStatus::Dropped;
    for (const auto& obj : _gasPumpingObjs)
        if (obj) obj->Shrink(FlowShrinkDuration);
    // Slightly longer than the 0.5 s shrink, so the objects have finished shrinking before they
    // are taken away.
    co_await Engine::WaitForSeconds{DropShrinkWait};
    DestroyAllGasPumpingObjs();
    if (!immediately) co_await Engine::WaitForSeconds{DropPause};
    // The end falls loose at the rest parent: it hangs from the rack until it lies at rest.
    if (GasTankHose* hose = _hose.Get(); hose && hose->GasHoseEnd() && _gasHoseEndParent) {
        Engine::Transform& end = *hose->GasHoseEnd();
        end.SetParent(_gasHoseEndParent.Get(), true);
    }
    co_await Engine::WaitForSeconds{DropLieTime};
    RestoreRestPose();
    Status = GasTankHoseStatus::Ready;
}

// The short way home, without shrinking or falling. Dropped covers the wait for the end of the
// frame, so the hose can't be picked up before its end is back.
Engine::Task GasTankHoseController::ResetHose() {
    Status = GasTankHoseStatus::Dropped;
    DestroyAllGasPumpingObjs();
    co_await Engine::WaitForEndOfFrame{};
    RestoreRestPose();
    Status = GasTankHoseStatus::Ready;
}

void GasTankHoseController::Fields(Engine::FieldVisitor& v) {
    v("_gasHoseStretchingOnAttach", _gasHoseStretchingOnAttach);
    v("_gasPumpingObjSpeed", _gasPumpingObjSpeed);
    v("_hose", _hose);
    v("Status", Status);
}

}  // namespace PebblewickGames::Game::Core
