// The one parser of outside JSON: depth and number limits found before a document is built, with
// the member where they are broken; brackets and digits inside strings are text, not structure.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace {

// Nested arrays with nothing inside, opened and closed in balance: Brackets(3) is "[[[]]]". The
// text is valid JSON at any depth above zero, so only the depth limit can reject it.
std::string Brackets(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(JsonText, LimitsAreFoundWithTheMemberWhereTheyAreBroken) {
    struct Case {
        const char* name;
        std::string text;
        // Otherwise a part of the message, looked for anywhere in it, so a row can give just the
        // path or just the reason.
        const char* error;  // "" when the text parses
    };
    // A path shows eight parts and then "...". Members and indexes both count: "b.c" takes two and
    // leaves six indexes, and "[1]" leaves seven. A number too large for a double is refused,
    // while one too small for it is read as 0.
    const Case cases[] = {
        {"64 levels", Brackets(64), ""},
        {"65 levels", Brackets(65), "[0][0][0][0][0][0][0][0]...: nested deeper than 64 levels"},
        {"deep in the second element", "[1, " + Brackets(70) + "]", "[1][0][0][0][0][0][0][0]..."},
        {"deep under a member", R"({"a": 1, "b": {"c": )" + Brackets(80) + "}}", "b.c[0][0][0][0][0][0]..."},
        {"brackets in a string", R"({"name": ")" + std::string(500, '[') + R"("})", ""},
        {"an escaped quote before brackets", R"({"name": "a\"[[[", "x": )" + Brackets(3) + "}", ""},
        {"a key with brackets", R"({"[[[[": )" + Brackets(65) + "}", "[[[[[0]"},
        {"unbalanced closers", "]]]]", "not valid JSON"},
        {"1e308", "[1e308]", ""},
        {"1e400", R"({"v": [0, 1e400]})", "v[1]: the number 1e400 is beyond the range of a double"},
        {"-1e400", R"({"v": -1e400})", "v: the number -1e400"},
        {"1e-400 reads as 0", R"({"v": 1e-400})", ""},
        {"a number in a string", R"({"v": "1e400"})", ""},
        {"empty", "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto doc = Engine::Json::ParseText(c.text, &error);
        // The empty case needs its own branch, since a search for an empty string succeeds in
        // every message.
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(doc.has_value()) << error;
        } else {
            EXPECT_FALSE(doc.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(JsonText, AbbreviateCutsLongValues) {
    EXPECT_EQ(Engine::Json::Abbreviate(nlohmann::ordered_json::parse("[1,2,3]")), "[1,2,3]");
    const std::string text = Engine::Json::Abbreviate(nlohmann::ordered_json(std::string(500, 'x')), 20);
    // The limit counts characters of the written-out JSON, opening quote included: the quote and
    // 19 letters make 20, and the dots come on top.
    EXPECT_EQ(text, "\"" + std::string(19, 'x') + "...");
}

}  // namespace
