/*
 * Static accessors over the current runtime's TimeState, in which deltaTime, time and timeAsDouble
 * switch to the fixed-step values while inFixedStep is set, so the same script code works in both
 * kinds of update.
 */
#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace Engine {

namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so game time can be paused but not reversed through this
// setter.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
long long Time::frameCount() { return T().frameCount; }

}  // namespace Engine
