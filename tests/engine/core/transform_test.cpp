// Transform math in the game's convention: +Z forward, +Y up, Euler degrees applied Z, X, Y.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

// Compares axis by axis, so a failure tells which one is off. The default tolerance leaves room
// for expected values written to four places, such as 0.7071.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesTurnTheAxesAsTheGameExpects) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    };
    // In the last row the pitch comes first: 45 degrees down takes +Z to (0, -0.7071, 0.7071). The
    // yaw of 90 then turns the +Z part towards +X, giving (0.7071, -0.7071, 0).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},     // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},    // roll
        {{45, 90, 0}, {0.7071f, -0.7071f, 0}, {0.7071f, 0.7071f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        const glm::quat q = Engine::QuaternionEuler(c.euler);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        ExpectNear(q * glm::vec3(0, 1, 0), c.up);
        // Back to angles and again to a rotation: the same rotation.
        const glm::quat again = Engine::QuaternionEuler(Engine::QuaternionToEuler(q));
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        // The angles are not compared, because different triples can stand for one rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-4f);
    }
}

TEST(Transform, HierarchyPointsAndReparenting) {
    Engine::Runtime rt;
    auto* parent = Engine::GameObject::Create("P");
    auto* child = Engine::GameObject::Create("C", &parent->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale(glm::vec3(2));
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the yaw makes it (2, 0, 0), and
    // the parent's position gives (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->transform().forward(), {1, 0, 0});

    const auto before = child->transform().version();
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_GT(child->transform().version(), before);  // a parent's move counts as the child's
    ExpectNear(child->transform().position(), {2, 0, 0});

    child->transform().SetParent(nullptr);  // keeps the world pose
    ExpectNear(child->transform().position(), {2, 0, 0});
    // The parent's scale of 2 has to move into the child's own, or the child would shrink when let
    // go.
    ExpectNear(child->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(parent->transform().childCount(), 0);

    child->transform().SetParent(&parent->transform(), false);  // keeps the local values
    // The same local numbers now mean another place: under the parent's scale and yaw, (2, 0, 0)
    // lies at (0, 0, -4) in the world.
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    EXPECT_EQ(parent->transform().Find("C"), &child->transform());

    parent->transform().SetParent(&child->transform());  // a cycle is refused
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(Transform, LookAtFacesTheTarget) {
    Engine::Runtime rt;
    auto* go = Engine::GameObject::Create("Eye");
    go->transform().SetPosition({0, 5, -5});
    go->transform().LookAt({0, 0, 0});
    ExpectNear(go->transform().forward(), glm::normalize(glm::vec3(0, -5, 5)));
    EXPECT_GT(go->transform().up().y, 0.0f);
    // The target is 5 below and 5 ahead, which is a pitch of 45 degrees; a positive X angle looks
    // down.
    ExpectNear(go->transform().eulerAngles(), {45, 0, 0}, 1e-3f);
}

}  // namespace
