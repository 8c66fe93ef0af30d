/*
 * Turns an animator pose into matrices, one for the whole figure and one for each part. A part's
 * name selects its limb; its rest matrix applies first, then any swing about its top and any body
 * bob. Results depend on the arguments alone.
 */
#include "engine/graphics/figure_pose.h"

#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/primitive_mesh.h"

namespace Engine {

namespace {

enum class Limb { None, LeftLeg, RightLeg, Legs, LeftArm, RightArm };

// The side limbs match by prefix, so "leg_left" counts as a left leg, while "legs" must match
// exactly.
Limb LimbOf(std::string_view name) {
    if (name.starts_with("leg_l")) return Limb::LeftLeg;
    if (name.starts_with("leg_r")) return Limb::RightLeg;
    if (name == "legs") return Limb::Legs;
    if (name.starts_with("arm_l")) return Limb::LeftArm;
    if (name.starts_with("arm_r")) return Limb::RightArm;
    return Limb::None;
}

// A rotation about the model's X axis through a point: positive swings what hangs below it forward.
glm::mat4 SwingAbout(const glm::vec3& pivot, float degrees) {
    // Read right to left: the pivot moves to the origin, the turn happens there, and the pivot
    // moves back, so the joint stays in place.
    return glm::translate(glm::mat4(1.0f), pivot) *
           glm::rotate(glm::mat4(1.0f), glm::radians(-degrees), glm::vec3(1, 0, 0)) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

glm::vec3 TopOf(const ModelPart& part) {
    return part.position + glm::vec3(0, PrimitiveHalfExtents(part.shape).y * part.scale.y, 0);
}

constexpr float kCarryArmAngle = 75;  // arms held out in front of the chest

}  // namespace

// The last factor acts first: the figure is scaled, swayed and leaned before being laid down. Full
// down turns +Y to -Z, onto its back.
glm::mat4 PoseFigureMatrix(const AnimatorPose& pose) {
    glm::mat4 m(1.0f);
    if (pose.down > 0) m = m * glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f * pose.down), glm::vec3(1, 0, 0));
    if (pose.lean != 0) m = m * glm::rotate(glm::mat4(1.0f), glm::radians(pose.lean), glm::vec3(1, 0, 0));
    if (pose.dance != 0) m = m * glm::rotate(glm::mat4(1.0f), glm::radians(12.0f * pose.dance), glm::vec3(0, 0, 1));
    if (pose.scalePulse > 0) m = m * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + 0.15f * pose.scalePulse));
    return m;
}

glm::mat4 PosePartMatrix(const ModelPart& part, const AnimatorPose& pose) {
    const glm::mat4 rest = part.LocalMatrix();
    switch (LimbOf(part.name)) {
        case Limb::LeftLeg: return SwingAbout(TopOf(part), pose.legSwing) * rest;
        case Limb::RightLeg: return SwingAbout(TopOf(part), -pose.legSwing) * rest;
        case Limb::Legs: return rest;
        case Limb::LeftArm:
        case Limb::RightArm: {
            const float swing = LimbOf(part.name) == Limb::LeftArm ? pose.armSwing : -pose.armSwing;
            // Carrying fades the swing out as it raises the arm: swing 20 at carry 0.5 gives 10 +
            // 37.5 = 47.5 degrees, and work adds up to 20 more at 1.
            const float angle = swing * (1.0f - pose.carry) + kCarryArmAngle * pose.carry + 20.0f * pose.work;
            const glm::mat4 lifted = glm::translate(glm::mat4(1.0f), glm::vec3(0, pose.bodyBob, 0));
            return lifted * SwingAbout(TopOf(part), angle) * rest;
        }
        case Limb::None: break;
    }
    return glm::translate(glm::mat4(1.0f), glm::vec3(0, pose.bodyBob, 0)) * rest;
}

}  // namespace Engine
