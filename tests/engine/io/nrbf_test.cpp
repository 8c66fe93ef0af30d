// The binary object-graph format against files the .NET serializer wrote, and the reader's bounds
// against truncated and hostile streams.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/file_ops.h"
#include "engine/io/nrbf.h"
#include "nrbf_cases.h"

namespace {

using namespace Engine::Nrbf;

// A file that cannot be read fails the test but does not stop it: the caller goes on with an empty
// string.
std::string Fixture(const std::string& name) {
    auto bytes = Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/nrbf/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

TEST(Nrbf, WriterMatchesTheDotNetFilesByteForByte) {
    for (const auto& c : NrbfCases::All()) {
        SCOPED_TRACE(c.file);
        const std::string ours = Write(NrbfCases::Graph(c.entries), NrbfCases::kLibrary);
        const std::string theirs = Fixture(c.file);
        // The sizes are compared first, so the loop cannot index past the end of theirs. The loop
        // asserts instead of expecting, which ends the test at the first difference rather than
        // reporting all the bytes after it.
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "first difference at byte " << i;
    }
}

TEST(Nrbf, ReaderReadsTheDotNetFiles) {
    for (const auto& c : NrbfCases::All()) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto graph = Read(Fixture(c.file), NrbfCases::AchievementSchema(), &error);
        ASSERT_TRUE(graph) << error;
        // Equality covers the whole graph; the checks after it go through Member, text and number,
        // the accessors that callers use to get at the data.
        EXPECT_EQ(*graph, NrbfCases::Graph(c.entries));
        const Value* list = graph->Member("Achievements");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->items.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(list->items[i].Member("AchievementID")->text, c.entries[i].id);
            EXPECT_EQ(list->items[i].Member("ProgressCurrent")->number, c.entries[i].progress);
        }
    }
}

TEST(Nrbf, AGraphOfEveryMemberKindMatchesTheDotNetFileBothWays) {
    // The fixture is used in both directions, so an error that the writer and reader share cannot
    // cancel itself out as it could in a round trip.
    const std::string theirs = Fixture("graph_probe.nrbf");
    EXPECT_EQ(Write(NrbfCases::Probe(), NrbfCases::kLibrary), theirs);
    std::string error;
    auto graph = Read(theirs, NrbfCases::ProbeSchema(), &error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(*graph, NrbfCases::Probe());
    // number is a double even for a Single member; -1.5 converts exactly, so a plain comparison
    // works.
    EXPECT_EQ(graph->Member("Child")->Member("F")->number, -1.5);
    EXPECT_EQ(graph->Member("Names")->items[2].text, "b");
}

TEST(Nrbf, NullElementsAndNullStringsRoundTrip) {
    Value root = NrbfCases::Graph({{"A", true, 1, false}, {"B", false, 2, true}});
    // A reference into root, so the edits below change the graph that is written and compared.
    Value& list = root.items[0];
    list.items.insert(list.items.begin() + 1, Value::Null());                   // a single null
    // The list now reads A, null, B and 300 nulls. More than 255 in a row do not fit a one-byte
    // count, so the wider form of null run is needed.
    list.items.insert(list.items.end(), 300, Value::Null());                    // a long run
    list.items.insert(list.items.begin(), 3, Value::Null());                    // a short run
    // The last null becomes entry C, leaving 299 nulls between B and C. The run therefore ends at
    // a real object, and a wrong count would shift C or lose it.
    list.items.back() = NrbfCases::Graph({{"C", true, 3, true}}).items[0].items[0];
    list.items.back().items[0] = Value::Null();                                 // a null string member
    std::string error;
    auto back = Read(Write(root, NrbfCases::kLibrary), NrbfCases::AchievementSchema(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, root);
}

TEST(Nrbf, EveryTruncationIsAnErrorNotACrash) {
    const std::string bytes = Fixture("achievements_three.nrbf");
    // The full length is left out because it is the valid file; the lengths go from an empty
    // stream to one that lacks only its last byte.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(Read(std::string_view(bytes).substr(0, n), NrbfCases::AchievementSchema(), &error)) << n;
        // A new error string for each length proves that the reason comes from this read and not
        // from an earlier one.
        EXPECT_FALSE(error.empty());
    }
}

TEST(Nrbf, EverySingleByteCorruptionIsReadOrRejectedSafely) {
    // Under the sanitizers this shows that no flipped byte leads to a bad read or a runaway allocation.
    const std::string bytes = Fixture("achievements_three.nrbf");
    int rejected = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks change the lowest bit, the highest bit and all bits: a length byte of 0x09
        // becomes 0x08, 0x89 or 0xF6, so counts turn slightly wrong, or far too large.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string bad = bytes;
            bad[i] = static_cast<char>(bad[i] ^ flip);
            std::string error;
            // Acceptance is no failure here, since a changed letter in an id or a changed bit in a
            // double still gives a well-formed stream.
            if (!Read(bad, NrbfCases::AchievementSchema(), &error)) ++rejected;
        }
    }
    // Guards against a reader that accepts everything, which would pass the loop without having
    // checked anything.
    EXPECT_GT(rejected, 0);
}

// Hand-made hostile streams: each must be refused with a reason that names the problem.
std::string Header() { return std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17); }
// Copies the integer as it lies in memory, which matches the format's little-endian order on a
// little-endian host.
std::string I32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Writes a single length byte, which is valid for texts up to 127 bytes; the names used here stay
// below that.
std::string Str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

TEST(Nrbf, HostileStreamsAreRefused) {
    // A NUL appended from a plain literal would add nothing, because the literal ends there, so
    // zero bytes come from strings with an explicit length.
    const std::string Z(1, '\0');
    // Gives the library the id 2, which the class records below repeat as their last field.
    const std::string lib = std::string("\x0c") + I32(2) + Str("L");
    // Opens the root object as id 1 with one member and stops just before that member's value, so
    // a case appends the value it wants to test.
    const std::string managerHead = std::string("\x05") + I32(1) + Str(NrbfCases::kManager) + I32(1) +
                                    Str("Achievements") + "\x04" + Str(std::string(NrbfCases::kAchievement) + "[]") +
                                    I32(2) + I32(2);
    // A complete entry with id 4: a null id, then zero bytes for the flag, the eight-byte double
    // and the second flag. It is well formed, so the case using it fails only because the list
    // refers to id 4 twice.
    const std::string achievement = std::string("\x05") + I32(4) + Str(NrbfCases::kAchievement) + I32(4) +
                                    Str("AchievementID") + Str("UnlockedStatus") + Str("ProgressCurrent") +
                                    Str("RewardClaimStatus") + std::string("\x01\x00\x00\x00\x01\x06\x01", 7) + I32(2) +
                                    "\x0a" + std::string(1, '\0') + std::string(8, '\0') + std::string(1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Apart from "hello", the streams are valid up to the point under test. The null-run case
    // declares 2 elements but supplies a run of 5. "too many values" claims 2147483632 nulls in a
    // few bytes, so the limit must be applied before memory is reserved. The self reference gives
    // the root, id 1, as its own member, which would otherwise never end.
    const Case cases[] = {
        {"not a stream", "hello", "header"},
        {"unknown class",
         Header() + lib + "\x05" + I32(1) + Str("Evil.Type") + I32(0) + I32(2) + "\x0b", "unexpected class"},
        {"extra member",
         Header() + lib + "\x05" + I32(1) + Str(NrbfCases::kManager) + I32(2) + Str("Achievements") + Str("X") +
             "\x04" + Z + Str(std::string(NrbfCases::kAchievement) + "[]") + I32(2) + "\x08" + I32(2) + "\x0a" +
             I32(0) + "\x0b",
         "members"},
        {"huge member count", Header() + lib + "\x05" + I32(1) + Str(NrbfCases::kManager) + I32(0x7fffffff) + "\x0b",
         "member count"},
        {"missing object", Header() + lib + managerHead + "\x09" + I32(3) + "\x0b", "missing object"},
        {"array longer than its nulls",
         Header() + lib + managerHead + "\x09" + I32(3) + "\x07" + I32(3) + Z + I32(1) + I32(2) + "\x04" +
             Str(NrbfCases::kAchievement) + I32(2) + "\x0d\x05" + "\x0b",
         "null run"},
        {"too many values",
         Header() + lib + managerHead + "\x09" + I32(3) + "\x07" + I32(3) + Z + I32(1) + I32(0x7ffffff0) + "\x04" +
             Str(NrbfCases::kAchievement) + I32(2) + "\x0e" + I32(0x7ffffff0) + "\x0b",
         "more than"},
        {"one achievement twice in the list",
         Header() + lib + managerHead + "\x09" + I32(3) + "\x07" + I32(3) + Z + I32(1) + I32(2) + "\x04" +
             Str(NrbfCases::kAchievement) + I32(2) + "\x09" + I32(4) + "\x09" + I32(4) + achievement + "\x0b",
         "more than once"},
        {"self reference", Header() + lib + managerHead + "\x09" + I32(1) + "\x0b", "more than once"},
        {"wrong value type", Header() + lib + managerHead + "\x06" + I32(3) + Str("text") + "\x0b", "another type"},
        {"bytes after the end", Header() + lib + managerHead + "\x0a" + "\x0b" + "junk", "after the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Read(c.bytes, NrbfCases::AchievementSchema(), &error));
        // Matching the reason matters: a stream refused for some other mistake in its bytes would
        // not prove the check it was written for.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Nrbf, DeepNestingIsCapped) {
    // A class whose only member is another of itself, nested far deeper than the limit.
    const char* kNode = "Test.Node";
    Schema schema = {{kNode, {{"Next", MemberType::Class(kNode)}}}};
    Value leaf = Value::Object(kNode);
    leaf.Add("Next", MemberType::Class(kNode), Value::Null());
    Value chain = leaf;
    // Wraps the leaf 40 times, giving 41 objects, one inside the other.
    for (int i = 0; i < 40; ++i) {
        Value outer = Value::Object(kNode);
        // Moving chain avoids copying the whole nest in each round; it is assigned again on the
        // next line, before its next use.
        outer.Add("Next", MemberType::Class(kNode), std::move(chain));
        chain = std::move(outer);
    }
    const std::string bytes = Write(chain, "L");
    std::string error;
    EXPECT_FALSE(Read(bytes, schema, &error));
    EXPECT_NE(error.find("deeply"), std::string::npos) << error;
    // The same bytes are read once the first limit is 64, above the 41 levels used, so the refusal
    // came from the depth and not from a malformed stream.
    EXPECT_TRUE(Read(bytes, schema, &error, ReadLimits{64, 1 << 20})) << error;
}

TEST(Nrbf, PrimitiveAndStringArraysAndNestedObjectsRoundTrip) {
    const char* kProbe = "Test.Probe";
    Value child = Value::Object(kProbe);
    Value root = Value::Object(kProbe);
    // Parent and child get the same members through one loop. Child is added afterwards, because
    // it must come last, as in the schema, and differs between the two.
    for (Value* v : {&root, &child}) {
        v->Add("I", MemberType::Of(PrimitiveType::Int32), Value::Int32(-7));
        v->Add("L", MemberType::Of(PrimitiveType::Int64), Value::Int64(1LL << 40));
        v->Add("F", MemberType::Of(PrimitiveType::Single), Value::Single(0.25f));
        v->Add("Ints", MemberType::PrimitiveArray(PrimitiveType::Int32),
               Value::Array(MemberType::Of(PrimitiveType::Int32), {Value::Int32(1), Value::Int32(2)}));
        v->Add("Names", MemberType::StringArray(),
               Value::Array(MemberType::String(), {Value::Str("a"), Value::Null(), Value::Str("b")}));
    }
    // The child must be complete before the next statement moves it into root; after that the
    // local variable no longer holds it.
    child.Add("Child", MemberType::Class(kProbe), Value::Null());
    root.Add("Child", MemberType::Class(kProbe), std::move(child));
    Schema schema = {{kProbe,
                      {{"I", MemberType::Of(PrimitiveType::Int32)},
                       {"L", MemberType::Of(PrimitiveType::Int64)},
                       {"F", MemberType::Of(PrimitiveType::Single)},
                       {"Ints", MemberType::PrimitiveArray(PrimitiveType::Int32)},
                       {"Names", MemberType::StringArray()},
                       {"Child", MemberType::Class(kProbe)}}}};
    std::string error;
    auto back = Read(Write(root, "L"), schema, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, root);
}

}  // namespace
