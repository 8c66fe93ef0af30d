// The JSON mapper for plain records: member order, tolerant reading, typed errors, number forms.
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/json_mapper.h"

namespace {

// The one-byte underlying type sets the accepted range to 0 to 255, which the error cases rely on
// with 300.
enum class Kind : unsigned char { A = 1, B = 50 };

// The defaults are unlike ordinary data on purpose: an Id of -1 after reading shows that the text
// did not supply one.
struct Inner {
    int Id = -1;
    float Amount = 0;
    // One template serves both directions: a writing visitor reads through the references, and a
    // reading visitor assigns through them. The order of the calls is the order of the members in
    // the text.
    template <class V>
    void Map(V& v) {
        v("Id", Id);
        v("Amount", Amount);
    }
    bool operator==(const Inner&) const = default;
};

struct Outer {
    std::string Name = "start";
    Kind Type = Kind::A;
    unsigned Level = 0;
    double Money = 0;
    bool Flag = false;
    std::vector<Inner> List;
    std::optional<Inner> Nested;
    template <class V>
    void Map(V& v) {
        v("Name", Name);
        v("Type", Type);
        v("Level", Level);
        v("Money", Money);
        v("Flag", Flag);
        v("List", List);
        v("Nested", Nested);
    }
};

TEST(JsonMapper, WritesMembersInDeclarationOrderWithEnumsAsIntegers) {
    Outer o;
    o.Type = Kind::B;
    // This value is above the largest int, 2147483647, so a path through a signed 32-bit number
    // would print it as negative.
    o.Level = 4000000000u;
    o.Money = 12.5;
    // The float must be written in its own shortest form. Widened to double first, 0.1f would
    // print as 0.10000000149011612.
    o.List = {{3, 0.1f}};
    EXPECT_EQ(Engine::Json::ToJsonText(o),
              R"({"Name":"start","Type":50,"Level":4000000000,"Money":12.5,"Flag":false,)"
              R"("List":[{"Id":3,"Amount":0.1}],"Nested":null})");
}

// Every kind of member, in every form that writes differently: compact text is written straight
// from the record and must be exactly what the built document's dump writes.
struct Everything {
    std::string Plain = "plain text";
    // JSON requires an escape for control characters below 0x20, such as \x01, but not for \x7f,
    // so the two sides of that border are both here.
    std::string Escaped = "a \"quote\", a \\ backslash,\ta tab,\na line, \x01 and \x7f";
    std::string Unicode = "Fuel \u00e9t\u00e9 \u26fd \U0001F697";
    std::string Empty;
    bool Yes = true, No = false;
    Kind Type = Kind::B;
    int Negative = -42;
    // The two ends of the 64-bit range; Largest does not fit a signed type, so signed and unsigned
    // need separate handling.
    long long Smallest = std::numeric_limits<long long>::min();
    unsigned long long Largest = std::numeric_limits<unsigned long long>::max();
    // Huge lies just under the largest float and Tiny is subnormal, so both ends of the float
    // formatting are used.
    float Tenth = 0.1f, NegativeZero = -0.0f, Huge = 3.4e38f, Tiny = 1e-40f;
    // JSON has no form for NaN or infinity, and nlohmann's dump writes null for them; the direct
    // writer has to do the same.
    float NotANumber = std::numeric_limits<float>::quiet_NaN();
    float Infinite = std::numeric_limits<float>::infinity();
    // Whole checks that a double without a fraction keeps the form dump gives it, 5.0, and Big and
    // Small need exponents.
    double Money = 1234.56, Whole = 5, Big = 1e21, Small = 1.5e-7;
    double MinusInfinite = -std::numeric_limits<double>::infinity();
    std::vector<Inner> List{{1, 0.5f}, {2, -3.25f}};
    std::vector<int> NoList;
    std::deque<float> Queue{1.0f, 2.5f};
    std::optional<Inner> Absent;
    std::optional<Inner> Present = Inner{7, 100};
    // An optional around a list of strings, one of which needs escaping, checks that the wrappers
    // combine.
    std::optional<std::vector<std::string>> Names = std::vector<std::string>{"a", "b\"c"};
    template <class V>
    void Map(V& v) {
        v("Plain", Plain);
        v("Escaped", Escaped);
        v("Unicode", Unicode);
        v("Empty", Empty);
        v("Yes", Yes);
        v("No", No);
        v("Type", Type);
        v("Negative", Negative);
        v("Smallest", Smallest);
        v("Largest", Largest);
        v("Tenth", Tenth);
        v("NegativeZero", NegativeZero);
        v("Huge", Huge);
        v("Tiny", Tiny);
        v("NotANumber", NotANumber);
        v("Infinite", Infinite);
        v("Money", Money);
        v("Whole", Whole);
        v("Big", Big);
        v("Small", Small);
        v("MinusInfinite", MinusInfinite);
        v("List", List);
        v("NoList", NoList);
        v("Queue", Queue);
        v("Absent", Absent);
        v("Present", Present);
        v("Names", Names);
    }
};

TEST(JsonMapper, CompactTextIsExactlyWhatTheDocumentWrites) {
    Everything e;
    // Neither side is compared with fixed text, so a formatting change that reaches only one of
    // the two paths shows up here.
    EXPECT_EQ(Engine::Json::ToJsonText(e), Engine::Json::ToJson(e).dump());
    EXPECT_EQ(Engine::Json::ToJsonText(e, 2), Engine::Json::ToJson(e).dump(2));
    // Text that is not UTF-8 is refused the same way.
    e.Plain = "bad \xff byte";
    // The byte 0xff cannot occur in UTF-8, and dump's default strict mode throws on it, so the
    // direct writer must throw as well.
    EXPECT_THROW(Engine::Json::ToJsonText(e), nlohmann::json::exception);
    EXPECT_THROW(Engine::Json::ToJson(e).dump(), nlohmann::json::exception);
}

TEST(JsonMapper, MissingAndNullMembersKeepTheirConstructionValues) {
    Outer o;
    std::string error;
    // Nested starts empty, so the reader has to construct an Inner before mapping it; that is why
    // Id ends as -1 while Amount becomes 1.5. Name is present but null, which counts as absent and
    // leaves "start".
    ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Level":2,"Nested":{"Amount":1.5},"Name":null})", o, &error)) << error;
    EXPECT_EQ(o.Name, "start");
    EXPECT_EQ(o.Level, 2u);
    ASSERT_TRUE(o.Nested);
    EXPECT_EQ(o.Nested->Id, -1);
    EXPECT_EQ(o.Nested->Amount, 1.5f);
    EXPECT_TRUE(o.List.empty());
}

TEST(JsonMapper, FloatsRoundTripExactly) {
    // The text must carry enough digits to get the same float back: 0.1f is written as 0.1, and
    // that decimal rounds to 0.1f again when read.
    for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, -0.0f, 3.4e38f, 1e-40f}) {
        Inner in{1, f};
        Inner out;
        ASSERT_TRUE(Engine::Json::FromJsonText(Engine::Json::ToJsonText(in), out));
        EXPECT_EQ(out, in) << f;
    }
}

TEST(JsonMapper, WrongTypesAreErrorsThatNameTheMemberAndChangeNothing) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The expected text is a path to the bad value, with list indexes from 0, so List[1].Amount is
    // in the second element. A bare cast would turn 300 into Kind 44, so the range has to be
    // checked before converting. A failure outside a member is reported as "document" or "parse".
    const Case cases[] = {
        {R"({"Level":-1})", "Level"},
        {R"({"Level":"2"})", "Level"},
        {R"({"Type":300})", "Type"},
        {R"({"Flag":1})", "Flag"},
        {R"({"List":{}})", "List"},
        {R"({"List":[{"Id":1.5}]})", "List[0].Id"},
        {R"({"List":[{"Id":1},{"Amount":"x"}]})", "List[1].Amount"},
        {R"({"Nested":[1]})", "Nested"},
        {R"({"Money":1e999})", "Money: the number 1e999 is beyond the range of a double"},
        {R"([1,2])", "document"},
        {R"({"Name":"x")", "parse"},
        {"", "parse"},
    };
    for (const auto& c : cases) {
        Outer o;
        // "kept" differs from the construction value "start", so a failed read that put a fresh
        // record in the target would be noticed.
        o.Name = "kept";
        std::string error;
        EXPECT_FALSE(Engine::Json::FromJsonText(c.text, o, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(o.Name, "kept");
    }
}

}  // namespace
