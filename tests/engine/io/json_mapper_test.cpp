// The JSON mapper for plain records: member order, tolerant reading, typed errors, number forms.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/json_mapper.h"

namespace {

enum class Kind : unsigned char { A = 1, B = 50 };

struct Inner {
    int Id = -1;
    float Amount = 0;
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
    o.Level = 4000000000u;
    o.Money = 12.5;
    o.List = {{3, 0.1f}};
    EXPECT_EQ(Engine::Json::ToJsonText(o),
              R"({"Name":"start","Type":50,"Level":4000000000,"Money":12.5,"Flag":false,)"
              R"("List":[{"Id":3,"Amount":0.1}],"Nested":null})");
}

TEST(JsonMapper, MissingAndNullMembersKeepTheirConstructionValues) {
    Outer o;
    std::string error;
    ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Level":2,"Nested":{"Amount":1.5},"Name":null})", o, &error)) << error;
    EXPECT_EQ(o.Name, "start");
    EXPECT_EQ(o.Level, 2u);
    ASSERT_TRUE(o.Nested);
    EXPECT_EQ(o.Nested->Id, -1);
    EXPECT_EQ(o.Nested->Amount, 1.5f);
    EXPECT_TRUE(o.List.empty());
}

TEST(JsonMapper, FloatsRoundTripExactly) {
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
        o.Name = "kept";
        std::string error;
        EXPECT_FALSE(Engine::Json::FromJsonText(c.text, o, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(o.Name, "kept");
    }
}

}  // namespace
