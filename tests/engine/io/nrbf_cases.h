/*
 * Builds object graphs from plain entries, together with the schemas a reader needs to accept
 * them. Graph turns a list of entries into a root object with one array of objects, and All pairs
 * such lists with the names of their fixture files. Probe does the same for a wider range of
 * member kinds, assembling a parent and a child through ProbeObject. Member names, types and order
 * are stated once in the builder and again in the schema, so a change to one needs the same change
 * in the other. The functions return new values on each call, so a test can alter a graph without
 * affecting another.
 */
#pragma once
// The achievement graphs of tools/nrbf_reference/NrbfReference.cs, built as NRBF values. The .NET
// program wrote tests/fixtures/nrbf/<file> from the same cases; keep the two in step.
#include <string>
#include <vector>

#include "engine/io/nrbf.h"

namespace NrbfCases {

// These texts go into the stream as they stand, so changing a character breaks the byte comparison
// with the fixtures.
inline const char* kManager = "PebblewickGames.Game.Core.SerializedAchievementManager";
inline const char* kAchievement = "PebblewickGames.Game.Core.SerializedAchievement";
inline const char* kLibrary = "Forecourt, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Entry {
    std::string id;
    bool unlocked;
    double progress;
    bool claimed;
};

// Members are stored in the order of the Add calls, which is also their position in items: the
// list is root.items[0] and an entry's id is items[0] of its object.
inline Engine::Nrbf::Value Graph(const std::vector<Entry>& entries) {
    using namespace Engine::Nrbf;
    // An array is given its element type, without brackets, while the member that holds it is
    // declared below with the "[]" suffix.
    Value list = Value::Array(MemberType::Class(kAchievement));
    for (const auto& e : entries) {
        Value a = Value::Object(kAchievement);
        a.Add("AchievementID", MemberType::String(), Value::Str(e.id));
        a.Add("UnlockedStatus", MemberType::Of(PrimitiveType::Boolean), Value::Bool(e.unlocked));
        a.Add("ProgressCurrent", MemberType::Of(PrimitiveType::Double), Value::Double(e.progress));
        a.Add("RewardClaimStatus", MemberType::Of(PrimitiveType::Boolean), Value::Bool(e.claimed));
        list.items.push_back(std::move(a));
    }
    Value root = Value::Object(kManager);
    root.Add("Achievements", MemberType::Class(std::string(kAchievement) + "[]"), std::move(list));
    return root;
}

// Maps each class name to its members in stream order. The reader refuses a class that is not
// listed, so a new class in Graph needs an entry here.
inline Engine::Nrbf::Schema AchievementSchema() {
    using namespace Engine::Nrbf;
    return {
        {kManager, {{"Achievements", MemberType::Class(std::string(kAchievement) + "[]")}}},
        {kAchievement,
         {{"AchievementID", MemberType::String()},
          {"UnlockedStatus", MemberType::Of(PrimitiveType::Boolean)},
          {"ProgressCurrent", MemberType::Of(PrimitiveType::Double)},
          {"RewardClaimStatus", MemberType::Of(PrimitiveType::Boolean)}}},
    };
}

struct Fixture {
    const char* file;
    std::vector<Entry> entries;
};

// The empty list still produces a root and an array of length zero. In the third case the first id
// has 6 characters but 9 UTF-8 bytes, so a length counted in characters would be wrong, and the
// 200-byte id needs a length prefix of more than one byte.
inline std::vector<Fixture> All() {
    return {
        {"achievements_three.nrbf",
         {{"FirstSale", true, 1.0, false}, {"Collect1000", false, 250.5, false}, {"HireStaff", true, 3.0, true}}},
        {"achievements_empty.nrbf", {}},
        {"achievements_unicode_long.nrbf",
         {{"Caf\u00e9_\u26fd", false, -0.125, false}, {std::string(200, 'x'), true, 1e300, true}}},
    };
}

// A graph with every kind of member: primitives, a string, a primitive array, a string array with a
// null, a nested object and nulls. The .NET program writes it as graph_probe.nrbf.
inline const char* kProbe = "PebblewickGames.Game.Core.GraphProbe";

inline Engine::Nrbf::Schema ProbeSchema() {
    using namespace Engine::Nrbf;
    // Child has the class being described, so the schema is recursive; a null Child ends the
    // recursion in the data.
    return {{kProbe,
             {{"I", MemberType::Of(PrimitiveType::Int32)},
              {"L", MemberType::Of(PrimitiveType::Int64)},
              {"F", MemberType::Of(PrimitiveType::Single)},
              {"S", MemberType::String()},
              {"Ints", MemberType::PrimitiveArray(PrimitiveType::Int32)},
              {"Names", MemberType::StringArray()},
              {"Child", MemberType::Class(kProbe)}}}};
}

// The string and both arrays are passed as values, not as C++ strings or vectors, so that a caller
// can give null for them.
inline Engine::Nrbf::Value ProbeObject(int i, long long l, float f, Engine::Nrbf::Value s, Engine::Nrbf::Value ints,
                                       Engine::Nrbf::Value names, Engine::Nrbf::Value child) {
    using namespace Engine::Nrbf;
    Value v = Value::Object(kProbe);
    v.Add("I", MemberType::Of(PrimitiveType::Int32), Value::Int32(i));
    v.Add("L", MemberType::Of(PrimitiveType::Int64), Value::Int64(l));
    v.Add("F", MemberType::Of(PrimitiveType::Single), Value::Single(f));
    v.Add("S", MemberType::String(), std::move(s));
    v.Add("Ints", MemberType::PrimitiveArray(PrimitiveType::Int32), std::move(ints));
    v.Add("Names", MemberType::StringArray(), std::move(names));
    v.Add("Child", MemberType::Class(kProbe), std::move(child));
    return v;
}

inline Engine::Nrbf::Value Probe() {
    using namespace Engine::Nrbf;
    const MemberType i32 = MemberType::Of(PrimitiveType::Int32);
    // The child has an empty array for Ints but null for Names, two states that must stay distinct
    // in the stream.
    Value child = ProbeObject(1, 2, -1.5f, Value::Null(), Value::Array(i32), Value::Null(), Value::Null());
    // 1LL << 40 is 1099511627776, too large for 32 bits, so a truncated Int64 would show. 0.25 and
    // -1.5 are exact in binary and can be compared without a tolerance.
    return ProbeObject(-7, 1LL << 40, 0.25f, Value::Str("root"),
                       Value::Array(i32, {Value::Int32(1), Value::Int32(2), Value::Int32(3)}),
                       Value::Array(MemberType::String(), {Value::Str("a"), Value::Null(), Value::Str("b")}),
                       std::move(child));
}

}  // namespace NrbfCases
