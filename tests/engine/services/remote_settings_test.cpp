// Remote settings from the assets file and an override file: typed look-ups with defaults, wrong
// types as warnings, the global switch.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/services/remote_settings.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Members are built in declaration order, so the Runtime exists before Current() is asked for the
// settings. Each test gets its own Runtime and directory, which keeps loaded values and files from
// leaking into the next test.
struct RemoteSettingsTest : ::testing::Test {
    Testing::TempDir dir;
    Engine::Runtime rt;
    Engine::RemoteSettings& settings = Engine::RemoteSettings::Current();
};

TEST_F(RemoteSettingsTest, TheOverrideFileWinsOverTheAssetsFile) {
    const auto base = dir.Write("remote_config.json", R"({"A": 1, "B": "base", "C": true})");
    const auto over = dir.Write("override.json", R"({"A": 5, "D": 2.5})");
    // The two files are merged key by key: A is in both and gives 5, B and C come from the base
    // alone, D from the override alone.
    settings.Load(base, over);
    EXPECT_EQ(settings.GetInt("A", 0), 5);
    EXPECT_EQ(settings.GetString("B", ""), "base");
    EXPECT_TRUE(settings.GetBool("C", false));
    EXPECT_EQ(settings.GetFloat("D", 0), 2.5f);
    EXPECT_EQ(settings.GetInt("Missing", 42), 42);
    // The look-up with default 42 just before must not store that default, so the key still counts
    // as absent.
    EXPECT_FALSE(settings.Has("Missing"));
}

TEST_F(RemoteSettingsTest, ValuesAreConvertedWhereTheMeaningIsPlainAndOtherwiseGiveTheDefault) {
    settings.Load(dir.Write("r.json", R"({
        "IntFromText": "12", "IntFromWhole": 3.0, "IntFraction": 2.5, "IntHuge": 1e12, "IntBool": true,
        "FloatFromText": "0.75", "FloatText": "fast", "FloatHuge": 1e300,
        "BoolFromText": "false", "BoolNumber": 1,
        "Curve": {"keys": [1, 2]}, "TextNumber": 7 })"));
    // The look-ups use -1 as the default, so an expected -1 means that the value was refused.
    struct IntCase {
        const char* key;
        int expected;
        bool warns;
    };
    // "12" and 3.0 name a whole number exactly. 2.5 would lose its fraction, 1e12 is beyond a
    // 32-bit int, and true is not a number, so these three give the default and one warning each.
    const IntCase ints[] = {{"IntFromText", 12, false}, {"IntFromWhole", 3, false}, {"IntFraction", -1, true},
                            {"IntHuge", -1, true},      {"IntBool", -1, true}};
    for (const auto& c : ints) {
        // A new capture for each case keeps the count to the warnings of a single look-up.
        Testing::LogCapture log;
        EXPECT_EQ(settings.GetInt(c.key, -1), c.expected) << c.key;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warns ? 1 : 0) << c.key;
    }
    Testing::LogCapture log;
    EXPECT_EQ(settings.GetFloat("FloatFromText", 0), 0.75f);
    EXPECT_EQ(settings.GetFloat("FloatText", 9), 9.0f);
    // 1e300 is a valid double but lies beyond the largest float, about 3.4e38, so it is refused
    // instead of turning into infinity.
    EXPECT_EQ(settings.GetFloat("FloatHuge", 9), 9.0f);
    EXPECT_FALSE(settings.GetBool("BoolFromText", true));
    // The answer is true whether 1 is converted or refused. That it is refused shows only in the
    // warning count below.
    EXPECT_TRUE(settings.GetBool("BoolNumber", true));
    // An object asked for as a string comes back as compact JSON text, without the space that the
    // file had after the comma.
    EXPECT_EQ(settings.GetString("Curve", ""), R"({"keys":[1,2]})");
    EXPECT_EQ(settings.GetString("TextNumber", "d"), "d");
    // The four are FloatText, FloatHuge, BoolNumber and TextNumber; the other look-ups convert
    // without a warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 4) << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"FloatText\""));
}

TEST_F(RemoteSettingsTest, TheSwitchOffGivesEveryDefault) {
    settings.Load(dir.Write("r.json", R"({"A": 1})"));
    // Switching off hides the loaded values without dropping them: A reads 1 again after switching
    // on, with no second Load.
    settings.SetEnabled(false);
    EXPECT_EQ(settings.GetInt("A", 7), 7);
    EXPECT_FALSE(settings.Has("A"));
    settings.SetEnabled(true);
    EXPECT_EQ(settings.GetInt("A", 7), 1);
}

TEST_F(RemoteSettingsTest, BrokenOrMissingFilesAreReportedAndIgnoredWhole) {
    // The name serves both as the file name and as the label of a failed check; the message must
    // turn up in an error line.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // At 100000 levels, a reader that calls itself once per level could run out of stack, so the
    // nesting has to be refused before that point.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Three of the texts also hold "A": 2. If any part of a refused file were kept, A would read 2
    // instead of the 1 from the base file.
    const Case cases[] = {
        {"not json", R"({"A": 2,)", "not valid JSON"},
        {"not an object", "[1]", "one JSON object"},
        {"deep nesting", R"({"A": 2, "Upgrades": {"Levels": )" + deep + "}}", "Upgrades.Levels[0][0]"},
        {"a number beyond a double", R"({"A": 2, "GameSetting_PlayerRunSpeed": -1e400})",
         "GameSetting_PlayerRunSpeed: the number -1e400 is beyond the range of a double"},
    };
    const auto base = dir.Write("base.json", R"({"A": 1})");
    for (const auto& c : cases) {
        Testing::LogCapture log;
        settings.Load(base, dir.Write(std::string(c.name) + ".json", c.text));
        // The base file still applies when the override is refused.
        EXPECT_EQ(settings.GetInt("A", 0), 1) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message)) << log.Dump();
    }
    Testing::LogCapture log;
    settings.Load(dir.path() / "absent.json", dir.path() / "absent-override.json");
    // A was 1 after the loop, so getting the default 3 shows that Load starts afresh and does not
    // keep values from the load before.
    EXPECT_EQ(settings.GetInt("A", 3), 3);
    // A missing assets file is only a warning, while a missing override file is an error. The name
    // "absent.json" is not part of "absent-override.json", so neither check can be met by the
    // other file's line.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "absent.json"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "absent-override.json"));
}

TEST_F(RemoteSettingsTest, WithoutALoadTheAssetsFileOfTheGameIsRead) {
    // The capture must be open before the look-up, because the look-up itself triggers the reading
    // of the file. The returned value does not matter here, only that nothing is reported.
    Testing::LogCapture log;
    settings.GetInt("GameSetting_PlayerMoneyOnGameStart", 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << log.Dump();
}

}  // namespace

namespace {

// A wrong-type warning shows the start of the value, not all of it: a large or deeply nested value
// (within the depth limit) must not flood the log.
TEST_F(RemoteSettingsTest, AWrongTypeWarningShowsOnlyTheStartOfTheValue) {
    const std::string nested = std::string(60, '[') + std::string(60, ']');
    // Builds an array of 100000 numbers, close to 590000 characters of text, so a warning that
    // printed it whole could not stay under the size limit checked below.
    std::string wide = "[0";
    for (int i = 1; i < 100000; ++i) wide += "," + std::to_string(i);
    wide += "]";
    settings.Load(dir.Write("r.json", R"({"Nested": )" + nested + R"(, "Wide": )" + wide + "}"));
    Testing::LogCapture log;
    EXPECT_EQ(settings.GetInt("Nested", 4), 4);
    EXPECT_EQ(settings.GetFloat("Wide", 2.5f), 2.5f);
    ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 2) << log.Dump();
    // The limit covers the whole captured log, so both warnings together must fit in it.
    EXPECT_LT(log.Dump().size(), 1000u) << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"Wide\" is [0,1,2,3")) << log.Dump();
}

}  // namespace
