// The sound service: what the recorder hears, what a device is asked to play, the switches, the
// distance fade of loops and the hold while the game clock stands.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

using Engine::Audio;
using Engine::SoundKind;

// Keeps every call, as the SDL device would receive it.
struct FakeDevice final : Engine::AudioDevice {
    struct State {
        std::vector<std::string> calls;
        std::vector<std::string> files;
        std::vector<float> gains;  // last gain per handle (index = handle)
        bool paused = false;
        std::string music;
    };
    State* s;
    explicit FakeDevice(State& state) : s(&state) {}
    void PlayEffect(const std::string& name, const std::string& file, float, float pitch) override {
        s->calls.push_back("effect " + name + " " + std::to_string(pitch).substr(0, 4));
        s->files.push_back(file);
    }
    int StartLoop(const std::string& name, const std::string&, float gain) override {
        s->calls.push_back("loop " + name);
        s->gains.push_back(gain);
        return static_cast<int>(s->gains.size()) - 1;
    }
    void SetLoopGain(int handle, float gain) override { s->gains.at(static_cast<size_t>(handle)) = gain; }
    void StopLoop(int handle) override { s->calls.push_back("stop " + std::to_string(handle)); }
    void PlayMusic(const std::string& name, const std::string&, float) override { s->music = name; }
    void StopMusic() override { s->music.clear(); }
    void SetPaused(bool paused) override { s->paused = paused; }
};

Engine::RuntimeOptions Assets() {
    Engine::RuntimeOptions o;
    o.assetsDir = FORECOURT_TEST_ASSETS;
    return o;
}

TEST(Audio, TheRecorderHearsEffectsInOrderWithTheirPitchAndTime) {
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    EXPECT_FALSE(audio.hasDevice());
    audio.PlayEffect("money_pick", {.volume = 0.5f, .pitch = 1.5f});
    rt.Step(0.5f);
    audio.PlayEffect("box_put");
    audio.PlayEffect("");  // nothing to play
    ASSERT_EQ(audio.heard().size(), 2u);
    EXPECT_EQ(audio.heard()[0].name, "money_pick");
    EXPECT_FLOAT_EQ(audio.heard()[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(audio.heard()[0].volume, 0.5f);
    EXPECT_EQ(audio.heard()[1].name, "box_put");
    EXPECT_GT(audio.heard()[1].time, audio.heard()[0].time);
    EXPECT_EQ(audio.HeardCount("box_put"), 1);
    EXPECT_EQ(audio.LastHeard("money_pick")->kind, SoundKind::Effect);
    EXPECT_EQ(audio.LastHeard("car_horn"), nullptr);
    // Out-of-range requests are brought into range rather than refused.
    audio.PlayEffect("ui_tap", {.volume = 7, .pitch = 100});
    EXPECT_FLOAT_EQ(audio.LastHeard("ui_tap")->volume, 1);
    EXPECT_FLOAT_EQ(audio.LastHeard("ui_tap")->pitch, 4);
}

TEST(Audio, TheRecorderKeepsOnlyTheLatestRequests) {
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    for (size_t i = 0; i < Audio::kHeardLimit + 10; ++i) audio.PlayEffect(i < 10 ? "old" : "new");
    EXPECT_EQ(audio.heard().size(), Audio::kHeardLimit);
    EXPECT_EQ(audio.HeardCount("old"), 0);
    audio.ClearHeard();
    EXPECT_TRUE(audio.heard().empty());
}

TEST(Audio, EveryNamedSoundHasItsFileAndTheDeviceIsGivenIt) {
    FakeDevice::State state;  // outlives the runtime, which stops the device's loops as it goes
    Engine::Runtime rt(Assets());
    Audio::Current().SetDevice(std::make_unique<FakeDevice>(state));
    const std::vector<std::string> names{"money_pick", "money_land", "box_pick",  "box_put",     "pay_tick",
                                         "bought",     "zone_activated", "ui_tap", "car_engine", "car_horn",
                                         "pump_fill",  "truck_arrive", "music_station"};
    for (const auto& name : names) {
        Audio::Current().PlayEffect(name);
        ASSERT_FALSE(state.files.empty());
        const std::filesystem::path file = state.files.back();
        EXPECT_EQ(file.filename().string(), name + ".ogg");
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 500u) << file;
        EXPECT_LT(std::filesystem::file_size(file), 200'000u) << file;  // small enough to ship
    }
}

TEST(Audio, SwitchesApplyAtOnce) {
    FakeDevice::State state;  // outlives the runtime, which stops the device's loops as it goes
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    audio.SetDevice(std::make_unique<FakeDevice>(state));
    audio.PlayMusic("music_station");
    const Engine::LoopId pump = audio.StartLoop("pump_fill", {0, 0, 0});
    EXPECT_EQ(state.music, "music_station");
    EXPECT_FLOAT_EQ(state.gains.at(0), 1);

    audio.SetEffectsEnabled(false);
    audio.PlayEffect("box_pick");
    EXPECT_EQ(audio.HeardCount("box_pick"), 0);  // nothing heard, nothing sent
    EXPECT_EQ(state.calls.size(), 1u);
    EXPECT_FLOAT_EQ(audio.LoopGain(pump), 0);     // running loops go quiet
    EXPECT_FLOAT_EQ(state.gains.at(0), 0);
    audio.SetEffectsEnabled(true);
    EXPECT_FLOAT_EQ(state.gains.at(0), 1);

    audio.SetMusicEnabled(false);
    EXPECT_EQ(state.music, "");
    EXPECT_EQ(audio.music(), "music_station");  // the choice is kept for when it comes back
    audio.SetMusicEnabled(true);
    EXPECT_EQ(state.music, "music_station");
    EXPECT_EQ(audio.HeardCount("music_station", SoundKind::Music), 2);
    audio.StopMusic();
    EXPECT_EQ(state.music, "");
}

TEST(Audio, LoopsFadeWithDistanceFromTheListener) {
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    struct Case {
        float distance;
        float gain;
    };
    for (Case c : {Case{0, 0.8f}, Case{4, 0.8f}, Case{17, 0.4f}, Case{30, 0}, Case{100, 0}}) {
        const Engine::LoopId id = audio.StartLoop("car_engine", {c.distance, 0, 0}, {.volume = 0.8f, .minDistance = 4, .maxDistance = 30});
        EXPECT_NEAR(audio.LoopGain(id), c.gain, 1e-4f) << c.distance;
        audio.StopLoop(id);
    }
    // A loop follows its object; the listener moves with the camera's target.
    const Engine::LoopId engine = audio.StartLoop("car_engine", {0, 0, 0});
    audio.SetListenerPosition({40, 0, 0});
    rt.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(audio.LoopGain(engine), 0);
    audio.MoveLoop(engine, {38, 0, 0});
    rt.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(audio.LoopGain(engine), 1);
    EXPECT_EQ(audio.loopCount(), 1);
    audio.StopLoop(engine);
    audio.StopLoop(engine);  // twice is harmless
    EXPECT_FALSE(audio.IsLooping(engine));
    EXPECT_EQ(audio.HeardCount("car_engine", SoundKind::LoopStop), 6);
}

TEST(Audio, LoopsAndMusicHoldWhileTheGameClockStands) {
    FakeDevice::State state;  // outlives the runtime, which stops the device's loops as it goes
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    audio.SetDevice(std::make_unique<FakeDevice>(state));
    rt.Step(1.0f / 60);
    EXPECT_FALSE(state.paused);
    Engine::Time::SetTimeScale(0);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(state.paused);
    audio.PlayEffect("ui_tap");  // a menu's tap still sounds
    EXPECT_EQ(state.calls.back().rfind("effect ui_tap", 0), 0u);
    Engine::Time::SetTimeScale(1);
    rt.Step(1.0f / 60);
    EXPECT_FALSE(state.paused);
}

TEST(Audio, ADeviceArrivingLateTakesOverWhatIsRunning) {
    FakeDevice::State state;
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    audio.PlayMusic("music_station");
    audio.StartLoop("pump_fill", {1, 0, 0});
    audio.SetDevice(std::make_unique<FakeDevice>(state));
    EXPECT_EQ(state.music, "music_station");
    ASSERT_EQ(state.calls.size(), 1u);
    EXPECT_EQ(state.calls[0], "loop pump_fill");
}

}  // namespace

namespace {

// Many loops (an engine per car), few voices: the loudest hold them, the rest wait their turn.
TEST(Audio, OnlyTheLoudestLoopsHoldAVoice) {
    FakeDevice::State state;
    Engine::Runtime rt(Assets());
    Audio& audio = Audio::Current();
    audio.SetDevice(std::make_unique<FakeDevice>(state));
    std::vector<Engine::LoopId> engines;
    const int cars = Audio::kLoopVoices + 4;
    for (int i = 0; i < cars; ++i)
        engines.push_back(audio.StartLoop("car_engine", {5.0f + 2 * i, 0, 0}, {.minDistance = 4, .maxDistance = 60}));
    rt.Step(1.0f / 60);
    EXPECT_EQ(audio.voiceCount(), Audio::kLoopVoices);
    for (int i = 0; i < cars; ++i) EXPECT_EQ(audio.HasVoice(engines[i]), i < Audio::kLoopVoices) << "car " << i;
    const auto starts = std::count_if(state.calls.begin(), state.calls.end(), [](const std::string& c) { return c == "loop car_engine"; });
    const auto stops = std::count_if(state.calls.begin(), state.calls.end(), [](const std::string& c) { return c.rfind("stop", 0) == 0; });
    EXPECT_EQ(starts - stops, Audio::kLoopVoices) << "the device plays only the voiced loops";
    // The farthest car drives up to the listener: it takes a voice, the farthest voiced one lets go.
    audio.MoveLoop(engines.back(), {0, 0, 0});
    rt.Step(1.0f / 60);
    EXPECT_TRUE(audio.HasVoice(engines.back()));
    EXPECT_FALSE(audio.HasVoice(engines[Audio::kLoopVoices - 1]));
    EXPECT_EQ(audio.voiceCount(), Audio::kLoopVoices);
    // Loops that leave give their voices back; every loop is still recorded as started.
    for (int i = 0; i < 6; ++i) audio.StopLoop(engines[i]);
    EXPECT_EQ(audio.voiceCount(), cars - 6);
    EXPECT_EQ(audio.HeardCount("car_engine", SoundKind::LoopStart), cars);
}

}  // namespace
