// Curve evaluation against hand-computed values, and the curve JSON both ways.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/field_json.h"
#include "library/utils/animation_curve.h"
#include "library/utils/animation_curve_serializer.h"
#include "support/log_capture.h"

namespace Utils = PebblewickGames::Library::Utils;
using Utils::AnimationCurve;
using Utils::AnimationCurveSerializer;
using Utils::Keyframe;
using Utils::WrapMode;

namespace {

// Holds curve evaluation to values worked out by hand: Hermite and weighted segments, steps made
// by infinite tangents, and times outside the keys. The remaining tests send curves to JSON and
// back, as text and as a scene field, including text that must be refused.
// WeightedCurveWithInfinities supplies the difficult curve for them, and ExpectSameCurve compares
// two curves field by field.
const float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, HermiteSegmentsFromTangents) {
    // dt = 2, m0 = 2 * 2 = 4, m1 = 0, s = 0.25: h01 = 0.15625, h10 = 0.140625 -> 0.15625 + 4 * 0.140625.
    AnimationCurve c({Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.71875f, 1e-6f);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    // Flat tangents: the smoothstep through the middle.
    AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    // Smoothstep is 3s^2 - 2s^3, so s = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    // Three keys: the segment is picked by time. Second segment, s = 0.5, m0 = 2, m1 = 4:
    // 0.5 * 1 + 0.125 * 2 + 0.5 * 5 - 0.125 * 4.
    AnimationCurve three({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1), Keyframe(3, 5, 2, 2)});
    EXPECT_FLOAT_EQ(three.Evaluate(2), 2.75f);
    EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 0.5f);  // tangents of a straight line
}

TEST(AnimationCurve, WeightedKeysUseTheBezierForm) {
    // Out weight 0.5 on the first key, the second unweighted (1/3): control points (0,0) (0.5,0.5)
    // (2/3,0) (1,0). At u = 0.5: time 0.5625, value 0.1875.
    Keyframe a(0, 0, 0, 1, 0, 0.5f);
    // The mode switches on the out side only; the second key stays unweighted, which puts its
    // handle a third of the segment back, at 2/3.
    a.weightedMode = Utils::WeightedMode::Out;
    AnimationCurve c({a, Keyframe(1, 0, 0, 0)});
    // Evaluate is asked by time and not by u, so u = 0.5 must first be found from time 0.5625
    // before the value can be computed.
    EXPECT_NEAR(c.Evaluate(0.5625f), 0.1875f, 1e-5f);
    // Weights of one third are the Hermite curve again.
    Keyframe b(0, 0, 0, 2, 0, 1.0f / 3);
    b.weightedMode = Utils::WeightedMode::Both;
    AnimationCurve same({b, Keyframe(2, 1, 0, 0)});
    EXPECT_NEAR(same.Evaluate(0.5f), 0.71875f, 1e-5f);
}

TEST(AnimationCurve, AnInfiniteTangentMakesAStep) {
    // An infinite tangent of either sign, at either end of a segment, holds the left key's value
    // until the right key's time. The first segment steps through its out tangent, the second
    // through the in tangent of its right key.
    AnimationCurve c({Keyframe(0, 2, 0, kInf), Keyframe(1, 5, 0, 0), Keyframe(2, 7, -kInf, 0)});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 7);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode pre, post;
        float time, expected;
    };
    // The curve is the line from (0,0) to (1,1), so the expected value is the wrapped time itself.
    // Loop takes 1.25 to 0.25 and -0.25 to 0.75; PingPong runs backwards on odd passes, so 1.25
    // becomes 0.75, while 2.25 and -0.25 both become 0.25.
    for (const Case& k : {Case{WrapMode::Clamp, WrapMode::Clamp, 2, 1}, Case{WrapMode::Clamp, WrapMode::Clamp, -1, 0},
                          Case{WrapMode::Default, WrapMode::ClampForever, 9, 1},
                          Case{WrapMode::Clamp, WrapMode::Loop, 1.25f, 0.25f},
                          Case{WrapMode::Clamp, WrapMode::PingPong, 1.25f, 0.75f},
                          Case{WrapMode::Clamp, WrapMode::PingPong, 2.25f, 0.25f},
                          Case{WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
                          Case{WrapMode::PingPong, WrapMode::Clamp, -0.25f, 0.25f}}) {
        AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
        c.preWrapMode = k.pre;
        c.postWrapMode = k.post;
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << k.time;
    }
    // An infinite time wrapped by Loop or PingPong is not a number: the first key's value, as for a
    // time that is not a number to begin with.
    for (WrapMode wrap : {WrapMode::Loop, WrapMode::PingPong}) {
        // The three values differ, so a result of 3 can only come from the first key.
        AnimationCurve c({Keyframe(0, 3), Keyframe(1, 5), Keyframe(2, 4)});
        c.preWrapMode = wrap;
        c.postWrapMode = wrap;
        EXPECT_EQ(c.Evaluate(kInf), 3);
        EXPECT_EQ(c.Evaluate(-kInf), 3);
        EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3);
    }
    // No keys give 0, and a single key gives its own value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({Keyframe(4, 9)}).Evaluate(-100), 9);
}

// Built so that a field lost or swapped on the way through JSON shows up: both signs of infinity
// on both sides, a different weighted mode on each key, a value that needs many digits, and
// unequal wrap modes.
AnimationCurve WeightedCurveWithInfinities() {
    Keyframe a(0, 1, -kInf, kInf, 0.25f, 0.75f);
    a.weightedMode = Utils::WeightedMode::Both;
    Keyframe b(0.5f, 0.3333333f, 1.5f, -2.25f, 0.1f, 0.9f);
    b.weightedMode = Utils::WeightedMode::In;
    Keyframe c(2, -4, kInf, -kInf);
    AnimationCurve curve({a, b, c});
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::Loop;
    return curve;
}

void ExpectSameCurve(const AnimationCurve& x, const AnimationCurve& y) {
    // A fatal assertion only leaves this function. That keeps the loop from indexing past the
    // shorter curve, while the calling test goes on.
    ASSERT_EQ(x.length(), y.length());
    for (int i = 0; i < x.length(); ++i) {
        EXPECT_EQ(x[i].time, y[i].time);
        EXPECT_EQ(x[i].value, y[i].value);
        // Exact equality also works for infinite tangents, where a tolerance check would subtract
        // infinity from infinity and get a NaN.
        EXPECT_EQ(x[i].inTangent, y[i].inTangent);
        EXPECT_EQ(x[i].outTangent, y[i].outTangent);
        EXPECT_EQ(x[i].inWeight, y[i].inWeight);
        EXPECT_EQ(x[i].outWeight, y[i].outWeight);
        EXPECT_EQ(x[i].weightedMode, y[i].weightedMode);
    }
    EXPECT_EQ(x.preWrapMode, y.preWrapMode);
    EXPECT_EQ(x.postWrapMode, y.postWrapMode);
}

TEST(AnimationCurveSerializer, WritesMembersInRecordOrderWithQuotedInfinities) {
    const std::string json = AnimationCurveSerializer::GetJSONFromAnimationCurve(WeightedCurveWithInfinities());
    // The minus sign stands outside the quotes, which standard JSON does not allow, so the reader
    // has to accept this form specially.
    EXPECT_NE(json.find("\"InTangent\": -\"Infinity\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"OutTangent\": \"Infinity\""), std::string::npos) << json;
    const char* order[] = {"\"Keys\"", "\"Time\"", "\"Value\"", "\"InTangent\"", "\"InWeight\"", "\"OutTangent\"",
                           "\"OutWeight\"", "\"WeightedMode\"", "\"PreWrapMode\"", "\"PostWrapMode\""};
    size_t at = 0;
    for (const char* member : order) {
        const size_t next = json.find(member, at);
        ASSERT_NE(next, std::string::npos) << member << " out of order in " << json;
        at = next;
    }
    // Wrap modes are written as numbers: PingPong as 4 and Loop as 2.
    EXPECT_NE(json.find("\"PreWrapMode\": 4"), std::string::npos);
    EXPECT_NE(json.find("\"PostWrapMode\": 2"), std::string::npos);
}

TEST(AnimationCurveSerializer, AWeightedCurveWithInfiniteTangentsRoundTrips) {
    const AnimationCurve original = WeightedCurveWithInfinities();
    const std::string json = AnimationCurveSerializer::GetJSONFromAnimationCurve(original);
    const auto back = AnimationCurveSerializer::GetAnimationCurveFromJSON(json);
    ASSERT_TRUE(back.has_value()) << json;
    ExpectSameCurve(original, *back);
    // Writing the curve that was read gives the same text again, so repeated saving does not
    // drift.
    EXPECT_EQ(AnimationCurveSerializer::GetJSONFromAnimationCurve(*back), json);
}

TEST(AnimationCurveSerializer, ReadsHandWrittenText) {
    const auto curve = AnimationCurveSerializer::GetAnimationCurveFromJSON(R"({"Keys":[
        {"Time":0,"Value":10,"InTangent":0,"InWeight":0,"OutTangent":"Infinity","OutWeight":0,"WeightedMode":0},
        {"Time":5,"Value":20,"InTangent":-"Infinity","InWeight":0,"OutTangent":0,"OutWeight":0,"WeightedMode":0}],
        "PreWrapMode":8,"PostWrapMode":8})");
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ((*curve)[1].inTangent, -kInf);
    EXPECT_EQ(curve->postWrapMode, WrapMode::ClampForever);
    // Both tangents of the only segment are infinite, so the value stays 10 up to the key at time
    // 5.
    EXPECT_FLOAT_EQ(curve->Evaluate(4.9f), 10);  // stepped
    EXPECT_FLOAT_EQ(curve->Evaluate(50), 20);

    // An empty key list is a valid curve of length 0, not a failed read.
    const auto empty = AnimationCurveSerializer::GetAnimationCurveFromJSON(R"({"Keys":[],"PreWrapMode":0,"PostWrapMode":0})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->length(), 0);
}

TEST(AnimationCurveSerializer, UnreadableTextKeepsTheCurrentCurveAndNamesTheKey) {
    const AnimationCurve scene = AnimationCurve::Linear(0, 0, 1, 10);
    // The texts range from none at all, through wrong shapes and types, to a cut-off ending. One
    // has a good first key followed by a 7: a reader that filled the curve as it went would leave
    // it half changed.
    for (const char* bad : {"", "not json", "{\"Keys\": 3}", "[1, 2]", "{\"Keys\": [{\"Time\": \"soon\"}]}",
                            "{\"Keys\": [{\"Time\": 0}, 7]}", "{\"Keys\": [{\"Time\": 0}], \"PreWrapMode\": 1.5}",
                            "{\"Keys\": [{\"Time\": NaN}]}", "{\"Keys\": [{\"Time\": 0}"}) {
        // A new capture for each text, so a warning left by an earlier one cannot satisfy the
        // check.
        Testing::LogCapture log;
        AnimationCurve curve = scene;
        EXPECT_FALSE(AnimationCurveSerializer::ApplyCurveFromJSON("Car_AnimationCurve", bad, curve)) << bad;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Car_AnimationCurve")) << bad;
        ExpectSameCurve(curve, scene);
    }
    AnimationCurve curve = scene;
    EXPECT_TRUE(AnimationCurveSerializer::ApplyCurveFromJSON(
        "Car_AnimationCurve", AnimationCurveSerializer::GetJSONFromAnimationCurve(WeightedCurveWithInfinities()), curve));
    ExpectSameCurve(curve, WeightedCurveWithInfinities());
}

TEST(AnimationCurve, IsASceneFieldThroughItsJson) {
    nlohmann::ordered_json j = WeightedCurveWithInfinities();
    EXPECT_EQ(j["Keys"][0]["OutTangent"], "Infinity");
    AnimationCurve back;
    // The slot refers to back, so Read changes the curve itself.
    Engine::JsonSlotImpl<AnimationCurve> slot(back);
    slot.Read(j);
    ExpectSameCurve(back, WeightedCurveWithInfinities());
    // Here a bad value is reported by an exception, unlike ApplyCurveFromJSON with its false and a
    // warning, but the field keeps its earlier curve just the same.
    EXPECT_THROW(slot.Read(nlohmann::ordered_json::parse(R"({"Keys": "none"})")), nlohmann::ordered_json::exception);
    ExpectSameCurve(back, WeightedCurveWithInfinities());
}

}  // namespace
