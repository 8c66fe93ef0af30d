#pragma once
// Bends a model's simple figure by its animator's pose, at drawing time (the transforms stay put).
// Parts are found by name: "leg_l"/"leg_r" swing about their hips, "arm_l"/"arm_r" about their
// shoulders (held out in front when carrying), and every other part but the legs rides the body's
// bob. The whole figure leans, sways, lies down and pops as the pose says.
#include <glm/glm.hpp>

#include "engine/anim/animator_pose.h"
#include "engine/graphics/model.h"

namespace Engine {

// Model space to model space: what the pose does to the whole figure.
glm::mat4 PoseFigureMatrix(const AnimatorPose& pose);
// Part space to model space for one part in the pose (its LocalMatrix in the rest pose).
glm::mat4 PosePartMatrix(const ModelPart& part, const AnimatorPose& pose);

}  // namespace Engine
