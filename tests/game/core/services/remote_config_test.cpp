// Remote values read by game code, and structured values applied all or nothing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_config_json.h"
#include "game/core/services/remote_keys.h"
#include "library/utils/animation_curve.h"
#include "support/log_capture.h"
#include "support/remote_settings_text.h"

namespace {

using namespace PebblewickGames::Game::Core;

// A stand-in for the upgrade tables: several members, read member by member.
struct Tables {
    // These defaults play the part of scene values: a test that still sees 3, 100 and "scene"
    // knows that nothing was written.
    int Levels = 3;
    float Cost = 100;
    std::string Name = "scene";
    // Hands each member to the visitor with its JSON name. The names must match the keys in the
    // remote texts below, and a member left out here could not be set remotely.
    template <class V>
    void Map(V& v) {
        v("Levels", Levels);
        v("Cost", Cost);
        v("Name", Name);
    }
};

struct RemoteConfigTest : ::testing::Test {
    // May be called more than once in a test; later reads then see the new text, which the tests
    // use to go from a broken value to a good one.
    void Remote(const std::string& json) {
        Testing::UseRemoteSettings(json);
    }
    Engine::Runtime rt;
};

// A key together with the lowest and highest value accepted from remote. The number type in the
// declaration goes with the getter that reads it.
constexpr RemoteNumber<int> kA{"A", 0, 100};
constexpr RemoteNumber<float> kB{"B", 0, 10};

TEST_F(RemoteConfigTest, ReadsGoThroughTheSwitch) {
    Remote(R"({"A": 4, "B": 1.5, "C": false, "D": "x"})");
    // Every default passed here differs from the remote value, so falling back to a default by
    // mistake would show.
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(kA, 0), 4);
    EXPECT_EQ(RemoteConfig::RemoteConfigGetFloat(kB, 0), 1.5f);
    EXPECT_FALSE(RemoteConfig::RemoteConfigGetBool("C", true));
    EXPECT_EQ(RemoteConfig::RemoteConfigGet("D", ""), "x");
    // The remote text is still loaded, but with the switch off the readers give back the caller's
    // default: 9 instead of 4 for the same key.
    RemoteConfig::SetEnabled(false);
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(kA, 9), 9);
    EXPECT_EQ(RemoteConfig::RemoteConfigGet("D", "scene"), "scene");
}

TEST_F(RemoteConfigTest, StructuredValuesApplyWholeOrNotAtAll) {
    // One remote text, the three members expected after applying it, and whether a parse warning
    // must appear.
    struct Case {
        const char* remote;
        int levels;
        float cost;
        const char* name;
        bool warns;
    };
    // A structured value may arrive as JSON inside a string or as a nested object; the first two
    // rows cover both. In the third, Levels is valid and Cost is not, so Levels must stay 3 and
    // not become 5.
    const Case cases[] = {
        {R"({"Upgrades": "{\"Levels\": 5}"})", 5, 100, "scene", false},              // members present overwrite
        {R"({"Upgrades": {"Cost": 12.5, "Name": "remote"}})", 3, 12.5f, "remote", false},
        {R"({"Upgrades": "{\"Levels\": 5, \"Cost\": \"cheap\"}"})", 3, 100, "scene", true},  // no half-apply
        {R"({"Upgrades": "{\"Levels\": 5, "})", 3, 100, "scene", true},                // truncated
        {R"({"Upgrades": ""})", 3, 100, "scene", false},                               // empty: as it was
        {R"({})", 3, 100, "scene", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        Remote(c.remote);
        Testing::LogCapture log;
        // A fresh object for each row, so a value applied by one row cannot pass for the result of
        // the next.
        Tables t;
        RemoteConfigOverwrite("Upgrades", t);
        EXPECT_EQ(t.Levels, c.levels);
        EXPECT_EQ(t.Cost, c.cost);
        EXPECT_EQ(t.Name, c.name);
        // Compared in both directions: broken text must warn, and a valid, empty or absent value
        // must not.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "\"Upgrades\" cannot be parsed"), c.warns) << log.Dump();
    }
}

TEST_F(RemoteConfigTest, CurvesComeFromTheirKeyAndABrokenOneKeepsTheSceneCurve) {
    using PebblewickGames::Library::Utils::AnimationCurve;
    using PebblewickGames::Library::Utils::Keyframe;
    // Both keys hold 1, so reading the middle gives 1 for as long as nothing has replaced the
    // curve.
    AnimationCurve curve({Keyframe{0, 1}, Keyframe{1, 1}});
    Remote(R"({"Area_MoneyGenerate_AnimationCurve":
                 "{\"Keys\":[{\"Time\":0,\"Value\":5},{\"Time\":1,\"Value\":5}]}",
               "Broken_AnimationCurve": "{\"Keys\":[{\"Time\":0,\"Value\":"})");
    Testing::LogCapture log;
    // Only the first part of the key is passed; the getter adds "_AnimationCurve", as the key
    // named in the warning shows. An absent key and a broken one both return false.
    EXPECT_FALSE(RemoteConfig::RemoteConfigGetCurve("Missing", curve));
    EXPECT_FALSE(RemoteConfig::RemoteConfigGetCurve("Broken", curve));
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Broken_AnimationCurve")) << log.Dump();
    // The same curve object that survived the two failures is now replaced, and its middle reads
    // 5.
    EXPECT_TRUE(RemoteConfig::RemoteConfigGetCurve("Area_MoneyGenerate", curve));
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
}

TEST_F(RemoteConfigTest, AnyParserCanBeAppliedAllOrNothing) {
    Remote(R"({"Curve_AnimationCurve": "1,2,x"})");
    std::vector<float> curve = {0, 1};
    // A parser that fails half way through, after it has already changed its copy.
    const auto parse = [](std::string_view text, std::vector<float>& into, std::string& error) {
        // Empties the target before reading anything. For "1,2,x" it has already stored 1 and 2
        // when it fails at x, so a caller that passed in its own list would be left with {1, 2}
        // instead of {0, 1}.
        into.clear();
        for (char c : text) {
            // Commas are merely skipped and each digit is a number of its own: "12" would give 1
            // and 2.
            if (c == ',') continue;
            if (c < '0' || c > '9') {
                error = "not a number";
                return false;
            }
            into.push_back(static_cast<float>(c - '0'));
        }
        return true;
    };
    EXPECT_FALSE(RemoteConfig::RemoteConfigApply<std::vector<float>>("Curve_AnimationCurve", curve, parse));
    EXPECT_EQ(curve, (std::vector<float>{0, 1}));
    Remote(R"({"Curve_AnimationCurve": "3,4"})");
    EXPECT_TRUE(RemoteConfig::RemoteConfigApply<std::vector<float>>("Curve_AnimationCurve", curve, parse));
    EXPECT_EQ(curve, (std::vector<float>{3, 4}));
}

}  // namespace

namespace {

// Remote numbers outside the range declared with their key: a warning, and the reader's default.
TEST_F(RemoteConfigTest, NumbersOutsideTheirKeysRangeGiveTheDefault) {
    // One key read with the same default in every row, so a result of 4 together with a warning
    // means the remote number was refused.
    struct Case {
        const char* remote;
        float speed;  // GameSetting_PlayerRunSpeed read with the default 4
        bool warns;
    };
    // 1e30 still fits in a float and fails only the range check, while 1e300 is already too large
    // for the type; the reader gets the default either way.
    const Case cases[] = {
        {R"({"GameSetting_PlayerRunSpeed": 6})", 6, false},
        {R"({"GameSetting_PlayerRunSpeed": 0.5})", 0.5f, false},  // the ends belong to the range
        {R"({"GameSetting_PlayerRunSpeed": 0})", 4, true},
        {R"({"GameSetting_PlayerRunSpeed": -3})", 4, true},
        {R"({"GameSetting_PlayerRunSpeed": 1e30})", 4, true},
        {R"({"GameSetting_PlayerRunSpeed": 1e300})", 4, true},  // beyond a float: a wrong type
        {R"({"GameSetting_PlayerRunSpeed": "-2"})", 4, true},   // text is read as a number, then checked
        {R"({})", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        Testing::LogCapture log;
        // Loaded after the capture starts, so a warning counts whether it is raised while loading
        // or while reading.
        Remote(c.remote);
        EXPECT_EQ(RemoteConfig::RemoteConfigGetFloat(RemoteKeys::PlayerRunSpeed, 4), c.speed);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) > 0, c.warns) << log.Dump();
        // The warning has to name the key, so that whoever edits the remote values can find the
        // wrong one.
        if (c.warns) EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "GameSetting_PlayerRunSpeed")) << log.Dump();
    }
}

TEST_F(RemoteConfigTest, KeysWithAPlaceholderAreCheckedUnderTheirFormattedName) {
    Remote(R"({"Pumps_MaxMoneySplitCount": 0, "Wash_MaxMoneySplitCount": 6, "BuyableZone_BuyCost_Id_7": -5})");
    Testing::LogCapture log;
    // One declaration serves many keys: the argument fills the placeholder, so "Pumps" reads
    // "Pumps_MaxMoneySplitCount". The range goes with the declaration and refuses 0 here, while
    // the 6 for "Wash" passes.
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(RemoteKeys::AreaMaxMoneySplitCount, "Pumps", 4), 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Pumps_MaxMoneySplitCount")) << log.Dump();
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(RemoteKeys::AreaMaxMoneySplitCount, "Wash", 4), 6);
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(RemoteKeys::BuyableBuyCost, "7", 250), 250);
    EXPECT_EQ(RemoteConfig::RemoteConfigGetInt(RemoteKeys::BuyableBuyCost, "8", 250), 250);  // absent
    // One warning for the 0 and one for the -5. The accepted 6 and the absent zone 8 add none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2) << log.Dump();
}

// The scene value is the designer's: only what the remote sends is checked.
TEST_F(RemoteConfigTest, AnAbsentKeyGivesTheSceneValueEvenOutsideTheRange) {
    Remote("{}");
    Testing::LogCapture log;
    // The default comes back as passed, neither limited to the range nor reported.
    EXPECT_EQ(RemoteConfig::RemoteConfigGetFloat(RemoteKeys::PlayerRunSpeed, 100), 100);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << log.Dump();
}

}  // namespace
