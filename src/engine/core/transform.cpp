/*
 * Keeps a tree of local positions, rotations and scales and works out world values on demand. The
 * local setters store a changed value and call MarkDirty, which raises the version and flags the
 * whole subtree; the matrices are rebuilt at the next read, parents first. World setters convert
 * into the parent's space and then go through the local ones. SetParent writes the local fields
 * directly, so it has to do its own marking afterwards. The free functions at the top convert
 * between Euler degrees, directions and quaternions.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace Engine {

namespace {
// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270; a tiny negative such as
// -1e-9 rounds to exactly 360 when 360 is added, and the last test turns that into 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::quat QuaternionEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    // QuaternionToEuler relies on this order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuaternionToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    // For this rotation order the element equals -sin(pitch): a pitch of 30 gives -0.5, and
    // asin(0.5) gives 30 back.
    const float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into yaw
        // Here cos(pitch) is near 0, so both arguments of the usual atan2 calls vanish and only
        // yaw and roll combined can be recovered. Pitch 90, yaw 50, roll 20 comes back as 90, 30,
        // 0: the same rotation in other angles.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // A direction too short to normalize gives the identity rotation.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        // The z axis fails as a helper when forward itself lies along z, so x takes over.
        if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing. As matrix columns they
    // send local x, y and z to right, up and forward.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// Setting the value a transform already has changes nothing: its version stays, so the physics,
// the navigation mesh and its children's matrices do not take it for a move (an idle player turned
// to where it faces, an agent written back where it stands).
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalized before the comparison, because the stored value is normalized too.
    const glm::quat n = glm::normalize(r);
    if (n == _localRotation) return;
    _localRotation = n;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == _localScale) return;
    _localScale = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuaternionToEuler(_localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuaternionEuler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        // Scale acts first, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

glm::vec3 Transform::position() const {
    if (!_parent) return _localPosition;
    return glm::vec3(localToWorldMatrix()[3]);
}

// Multiplies the quaternions up the chain instead of reading the matrix, where scale is mixed into
// the axes.
glm::quat Transform::rotation() const {
    glm::quat r = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) r = p->_localRotation * r;
    return r;
}

// A plain product per axis that ignores rotation between levels, so it is only approximate for a
// rotated child under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionEuler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // The inverse has its own flag because reading localToWorldMatrix clears _worldDirty while the
    // cached inverse is still old.
    if (_inverseDirty || _worldDirty) {
        _worldInverse = glm::inverse(localToWorldMatrix());
        _inverseDirty = false;
    }
    return _worldInverse;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // With w = 0 the translation drops out; rotation and scale still apply.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    SetLocalRotation(_localRotation * QuaternionEuler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    for (Transform* p = newParent; p; p = p->_parent) {
        if (p == this) return;  // would make a cycle
    }
    // World values and the active state must be taken before detaching, since they are read
    // through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = _gameObject->activeInHierarchy();
    DetachFromParent();
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);
    GameObject::NoteTreeChange();
    if (worldPositionStays) {
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * worldRot) : worldRot;
        const glm::vec3 ps = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale: world 6 under a parent of 3 becomes local 2. An axis
        // where the parent's scale is 0 keeps the world value, which avoids dividing by zero.
        _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    MarkDirty();
    MarkLineageChanged();
    _gameObject->OnParentChanged(wasActive);
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    GameObject::NoteTreeChange();
    _parent = nullptr;
}

int Transform::siblingIndex() const {
    if (!_parent) return _gameObject->rootIndex();
    const auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        _gameObject->SetRootIndex(index);
        return;
    }
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after this transform is taken out: with 3 children, 2 remain, so index 2 means the
    // end. SetAsLastSibling relies on this for its huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    _gameObject->OnSiblingOrderChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows one name per level from this transform: "Hose/Holder" finds the child Hose, then its
// child Holder. The first child with a matching name is taken and no other is tried if the rest of
// the path fails. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children) {
            if (c->_gameObject->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->_parent) {
        if (p == &other) return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::MarkDirty() {
    ++_version;
    _worldDirty = true;
    _inverseDirty = true;
    // Descends even into children already dirty, since their versions must rise with each move.
    for (Transform* c : _children) c->MarkDirty();
}

namespace {
unsigned long long g_lineageChanges = 0;
}  // namespace

unsigned long long Transform::LineageChanges() { return g_lineageChanges; }

void Transform::MarkLineageChanged() {
    // Counts transforms, not calls: moving a parent with two leaf children adds 3.
    ++g_lineageChanges;
    ++_lineage;
    for (Transform* c : _children) c->MarkLineageChanged();
}

}  // namespace Engine
