#pragma once
// The two clocks. Game time is scaled by timeScale (0 pauses it, as during a full-screen ad);
// unscaled time always runs. Headless runs feed a fixed frame step, so both are deterministic.
namespace Engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not replayed as many physics steps
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();          // inside FixedUpdate: fixedDeltaTime
    static float unscaledDeltaTime();
    static float time();               // inside FixedUpdate: fixedTime
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

}  // namespace Engine
