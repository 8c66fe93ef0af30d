// The haptics manager on game time: switches, the throttled pairs, the counting moment and the
// hose clocks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/services/game_core_services_components.h"
#include "game/core/services/haptic_manager.h"

namespace {

using namespace PebblewickGames::Game::Core;

// Stands in for the vibration hardware and turns each call into a line of text. It holds only a
// pointer to the fixture's list, because the device itself is handed over to the engine and the
// tests could not reach a list inside it.
struct Recorder : Engine::HapticDevice {
    std::vector<std::string>* played;
    explicit Recorder(std::vector<std::string>* p) : played(p) {}
    bool PlayPreset(Engine::HapticType t) override { return Note(std::string(Engine::HapticTypeName(t))); }
    // Intensity is shown in tenths, cut to a whole number: 0.7 becomes "transient 7" and 0.3
    // becomes "transient 3". The second argument is not recorded.
    bool PlayTransient(float i, float) override { return Note("transient " + std::to_string(static_cast<int>(i * 10))); }
    bool PlayContinuous(float, float, float) override { return Note("continuous"); }
    // Returning true reports every call as played, so silence in a test comes from the manager and
    // not from a refusing device.
    bool Note(std::string s) {
        played->push_back(std::move(s));
        return true;
    }
};

struct HapticManagerTest : ::testing::Test {
    HapticManagerTest() {
        Engine::Haptics::Current().SetDevice(std::make_unique<Recorder>(&played));
        hm = Engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        // Each pulse the timing tests count has its own intensity or type, so the recorded text
        // alone tells which one played: 0.7 and LightImpact for paying, Selection for counting,
        // 0.3 and SoftImpact for the hose.
        hm->OnBuyZonePaying.Intensity = 0.7f;
        hm->OnBuyZonePayingInterval.Type = Engine::HapticType::LightImpact;
        hm->OnActivateZoneCounting.Type = Engine::HapticType::Selection;
        hm->OnHoseGasFillMain.Intensity = 0.3f;
        hm->OnHoseGasFillInterval.Type = Engine::HapticType::SoftImpact;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.0f / 60.0f);
    }
    // Calls `moment` once per frame for n frames and returns what played.
    template <class F>
    std::vector<std::string> EveryFrame(int n, F moment) {
        // Clearing first means the result holds only what these n frames played, not what an
        // earlier phase left.
        played.clear();
        for (int i = 0; i < n; ++i) {
            // Time moves before the moment is called, so even the first call sees a clock one
            // frame later than the previous phase.
            rt.Step(1.0f / 60.0f);
            moment();
        }
        return played;
    }
    Engine::Runtime rt;
    std::vector<std::string> played;
    HapticManager* hm = nullptr;
};

int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& e : v) n += e == s ? 1 : 0;
    return n;
}

TEST_F(HapticManagerTest, PayingWithoutABreakIsThrottledAndTheFirstFrameAfterAPausePlaysBoth) {
    Frames(30);  // 0.5 s in: both clocks are more than 0.4 s old
    auto p = EveryFrame(1, [&] { hm->HapticOnBuyZonePaying(); });
    EXPECT_EQ(p, (std::vector<std::string>{"transient 7", "LightImpact"}));
    // One second of paying every frame: main pulse at most every 0.1 s, interval every 0.4 s.
    p = EveryFrame(60, [&] { hm->HapticOnBuyZonePaying(); });
    // 0.1 s is 6 frames, which gives 10 pulses in 60 frames. If rounding pushes a pulse to the 7th
    // frame there are 60 / 7, so 8; hence the range.
    EXPECT_GE(CountOf(p, "transient 7"), 8);
    EXPECT_LE(CountOf(p, "transient 7"), 10);
    // 0.4 s is 24 frames, so pulses fall near frames 24 and 48, and the third would need frame 72.
    EXPECT_EQ(CountOf(p, "LightImpact"), 2);
}

TEST_F(HapticManagerTest, WithTheGlobalSwitchOffNothingPlaysButTheClocksStillAdvance) {
    // Both clocks are due after this half second, so the silence below comes from the switch and
    // not from the throttle.
    Frames(30);
    hm->IsEnabled = false;
    EXPECT_TRUE(EveryFrame(1, [&] { hm->HapticOnBuyZonePaying(); }).empty());
    hm->IsEnabled = true;
    // The clocks were set while switched off, so the next frame is too soon for either pulse.
    EXPECT_TRUE(EveryFrame(1, [&] { hm->HapticOnBuyZonePaying(); }).empty());
}

TEST_F(HapticManagerTest, APresetSwitchedOffIsSilentAndOthersStillPlay) {
    hm->OnBuyZoneBought.IsEnabled = false;
    hm->OnMoneyPicked.Type = Engine::HapticType::Success;
    hm->HapticOnBuyZoneBought();
    hm->HapticOnMoneyPicked();
    EXPECT_EQ(played, (std::vector<std::string>{"Success"}));
}

TEST_F(HapticManagerTest, CountingPlaysAtMostEveryTenthOfASecondOfGameTime) {
    // Ten frames are about 0.17 s, more than the 0.1 s gap, so the first counting call is already
    // due.
    Frames(10);
    auto p = EveryFrame(60, [&] { hm->HapticOnActivateZoneCounting(); });
    EXPECT_GE(CountOf(p, "Selection"), 8);
    EXPECT_LE(CountOf(p, "Selection"), 10);
    Engine::Time::SetTimeScale(0);  // paused: the game clock stands still
    // Frames still run and the moment is still called 60 times, but the time since the last pulse
    // no longer grows and never reaches 0.1 s.
    p = EveryFrame(60, [&] { hm->HapticOnActivateZoneCounting(); });
    EXPECT_TRUE(p.empty());
}

TEST_F(HapticManagerTest, AttachingAHoseDelaysTheFillingVibration) {
    // After a full second both filling pulses would be due at once; only the attach call, which
    // restarts their clocks, holds them back.
    Frames(60);
    hm->HapticOnHoseAttachEnded();
    auto p = EveryFrame(5, [&] { hm->HapticOnHoseFillingGas(); });  // under 0.1 s
    EXPECT_EQ(CountOf(p, "transient 3"), 0);
    // 23 frames since attaching, about 0.38 s: the main pulse is due near frames 6, 12 and 18,
    // while the slower one needs 24.
    p = EveryFrame(18, [&] { hm->HapticOnHoseFillingGas(); });
    EXPECT_GE(CountOf(p, "transient 3"), 2);
    EXPECT_EQ(CountOf(p, "SoftImpact"), 0);  // not yet 0.4 s
    // Frames 24 to 29 after attaching cross the 0.4 s mark exactly once.
    p = EveryFrame(6, [&] { hm->HapticOnHoseFillingGas(); });
    EXPECT_EQ(CountOf(p, "SoftImpact"), 1);
}

TEST_F(HapticManagerTest, PresetsAreTunablesOfTheSceneAndMomentsAreCallableByName) {
    PebblewickGames::Game::Core::RegisterGameCoreServicesComponents(rt.registry());
    EXPECT_TRUE(rt.registry().Has("HapticManager"));
    hm->OnStacksDropped.Type = Engine::HapticType::Warning;
    // The moment is found by its method name given as text; the result tells whether a receiver
    // was found, and the recording shows that it really ran.
    EXPECT_TRUE(hm->SendMessage("HapticOnStacksDropped"));
    EXPECT_EQ(played, (std::vector<std::string>{"Warning"}));
}

}  // namespace
