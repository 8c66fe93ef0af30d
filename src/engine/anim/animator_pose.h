#pragma once
// The procedural pose an animator drives, for the renderer to bend its simple figures by.
// Angles in degrees, distances in model units; every field 0 is the rest pose.
namespace Engine {

struct AnimatorPose {
    float legSwing = 0;   // forward swing of the left leg (the right one mirrors it)
    float armSwing = 0;   // forward swing of the left arm
    float bodyBob = 0;    // lift of the body
    float lean = 0;       // forward lean
    float carry = 0;      // 0..1: arms held out in front, carrying a stack
    float work = 0;       // -1..1: a working motion (hammering, wiping)
    float dance = 0;      // -1..1: side sway
    float down = 0;       // 0..1: lying on the ground
    float scalePulse = 0; // 0..1..0: a pop when something appears

    static AnimatorPose Mix(const AnimatorPose& a, const AnimatorPose& b, float t);
};

}  // namespace Engine
