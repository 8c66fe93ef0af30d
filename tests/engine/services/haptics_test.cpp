// The haptics service: a plugged-in device plays, otherwise each haptic is a debug log line.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/services/haptics.h"
#include "support/log_capture.h"

namespace {

// The four overrides end in Note, which stores a line only when hasMotor is set and hands that
// same flag back as the method's result. With it off, the device looks plugged in but answers
// false. The vector belongs to the test; the device keeps just a raw pointer to it.
struct Recorder : Engine::HapticDevice {
    std::vector<std::string>* played;
    bool hasMotor;
    Recorder(std::vector<std::string>* p, bool motor) : played(p), hasMotor(motor) {}
    bool PlayPreset(Engine::HapticType t) override { return Note(std::string(Engine::HapticTypeName(t))); }
    bool PlayTransient(float, float) override { return Note("transient"); }
    // std::to_string prints six decimals, so a duration of 0.25 is recorded as "continuous
    // 0.250000".
    bool PlayContinuous(float, float, float d) override { return Note("continuous " + std::to_string(d)); }
    bool Note(std::string s) {
        if (hasMotor) played->push_back(std::move(s));
        return hasMotor;
    }
};

TEST(Haptics, ADeviceThatRumblesPlaysAndNothingIsLogged) {
    Engine::Runtime rt;
    std::vector<std::string> played;
    auto& h = Engine::Haptics::Current();
    h.SetDevice(std::make_unique<Recorder>(&played, true));
    Testing::LogCapture log;
    h.PlayPreset(Engine::HapticType::HeavyImpact);
    h.PlayTransient(0.5f, 0.5f);
    h.PlayContinuous(1, 1, 0.25f);
    h.PlayPreset(Engine::HapticType::None);  // the library's "no haptic"
    EXPECT_EQ(played, (std::vector<std::string>{"HeavyImpact", "transient", "continuous 0.250000"}));
    // Four calls but a count of 3: the None preset neither reaches the device nor counts as
    // played.
    EXPECT_EQ(h.playedCount(), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Debug), 0);
}

TEST(Haptics, WithoutADeviceThatRumblesEachHapticIsADebugLine) {
    // Nothing rumbles in either round: first with no device set, then with one that answers false.
    // Both must fall back to the same two log lines.
    for (const bool withDevice : {false, true}) {
        Engine::Runtime rt;
        std::vector<std::string> played;
        auto& h = Engine::Haptics::Current();
        if (withDevice) h.SetDevice(std::make_unique<Recorder>(&played, false));
        Testing::LogCapture log;
        h.PlayPreset(Engine::HapticType::Success);
        h.PlayTransient(0.2f, 0.8f);
        EXPECT_EQ(log.Count(Engine::LogLevel::Debug), 2);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Haptic Success"));
        // A haptic that ended up as a log line still counts, so the counter does not tell whether
        // a motor ran.
        EXPECT_EQ(h.playedCount(), 2);
    }
}

}  // namespace
