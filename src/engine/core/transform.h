#pragma once
// Position, rotation and scale of a GameObject within its parent, and the hierarchy itself.
// Axes follow the mobile-engine convention the game was tuned in: +Y up, +Z forward, +X right;
// rotations are unit quaternions, Euler angles are degrees applied Z, then X, then Y.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace Engine {

class GameObject;

// An Object of its own so that Ref<Transform> fields work like any other reference; it dies with its
// GameObject.
class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }

    // Local space.
    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World space.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // in local space, as the engine's Rotate does
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Keeps the world pose by default; pass false to keep the local values instead.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return _children; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "A/B/C" below this transform, by object names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // Bumped on every change of this transform or an ancestor: lets systems (physics, UI) skip
    // objects that did not move.
    unsigned long long version() const { return _version; }
    // Bumped when this transform or an ancestor changes parent: what hangs above it may differ.
    unsigned long long lineage() const { return _lineage; }
    // Counts lineage changes of all transforms: unchanged, no transform anywhere got a new parent above.
    static unsigned long long LineageChanges();

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void MarkLineageChanged();
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    // The inverse of _world, worked out on the first ask after a move (labels and zones ask often).
    mutable glm::mat4 _worldInverse{1.0f};
    mutable bool _inverseDirty = true;
    unsigned long long _version = 1;
    unsigned long long _lineage = 1;
};

// Quaternion helpers in the same convention.
glm::quat QuaternionEuler(const glm::vec3& degrees);
glm::vec3 QuaternionToEuler(const glm::quat& q);  // degrees in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace Engine
