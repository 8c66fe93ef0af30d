#pragma once
// The published MS-NRBF binary object-graph format: a tree of class objects with primitive, string,
// array and nested-object members, as the .NET binary serializer writes and reads it.
//
// The graph is a tree of Values. Writing assigns object ids and orders records the way the .NET
// serializer does (breadth first, strings inline), so our files match its files byte for byte.
// Reading is bounded: every length and count is checked against the bytes that remain, nesting
// depth and the total number of values are capped, and only classes of the given schema with
// exactly the expected members are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16, String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of array elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // Class and SystemClass ("Ns.Type" or "Ns.Type[]")

    static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}}; }
    static MemberType Class(std::string name) { return {BinaryType::Class, PrimitiveType::Int32, std::move(name)}; }
    static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}}; }
    bool operator==(const MemberType&) const = default;
};

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, String, Class, Array };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive
    bool boolean = false;                            // Boolean
    std::int64_t integer = 0;                        // signed kinds, Char, TimeSpan, DateTime
    std::uint64_t unsignedInteger = 0;               // Byte and the unsigned kinds
    double number = 0;                               // Single and Double
    std::string text;                                // String, Decimal
    std::string className;                           // Class
    std::vector<std::string> memberNames;            // Class
    std::vector<MemberType> memberTypes;             // Class
    MemberType elementType;                          // Array
    std::vector<Value> items;                        // Class: member values in order; Array: elements

    static Value Null() { return {}; }
    static Value Bool(bool b);
    static Value Int32(std::int32_t i);
    static Value Int64(std::int64_t i);
    static Value Single(float f);
    static Value Double(double d);
    static Value Str(std::string s);
    static Value Object(std::string className);
    static Value Array(MemberType elementType, std::vector<Value> elements = {});

    // Class building: appends a member with its declared type.
    Value& Add(std::string name, MemberType type, Value value);
    // Class reading: the member's value, or nullptr when there is no such member.
    const Value* Member(std::string_view name) const;
    bool operator==(const Value&) const = default;
};

struct ClassSchema {
    std::string name;
    std::vector<std::pair<std::string, MemberType>> members;  // in stream order
};
using Schema = std::vector<ClassSchema>;

struct ReadLimits {
    int maxDepth = 32;
    std::size_t maxValues = 1 << 16;  // objects and array slots; each costs a Value in memory
};

// The root must be a Class value. `libraryName` names the assembly the classes belong to.
std::string Write(const Value& root, std::string_view libraryName);

// The root object, or nothing with `error` telling what was wrong and at which byte.
std::optional<Value> Read(std::string_view bytes, const Schema& schema, std::string* error = nullptr,
                          ReadLimits limits = {});

}  // namespace Engine::Nrbf
