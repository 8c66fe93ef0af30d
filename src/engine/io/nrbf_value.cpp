/*
 * Builds Values for callers and for the reader, with factories that set the kind and the one field
 * it uses, leaving the rest at defaults so that equal values compare equal.
 */
#include "engine/io/nrbf.h"

namespace Engine::Nrbf {

Value Value::Bool(bool b) {
    Value v;
    v.kind = Kind::Primitive;
    v.primitive = PrimitiveType::Boolean;
    v.boolean = b;
    return v;
}

Value Value::Int32(std::int32_t i) {
    Value v;
    v.kind = Kind::Primitive;
    v.primitive = PrimitiveType::Int32;
    v.integer = i;
    return v;
}

Value Value::Int64(std::int64_t i) {
    Value v = Int32(0);
    v.primitive = PrimitiveType::Int64;
    v.integer = i;
    return v;
}

Value Value::Single(float f) {
    Value v;
    v.kind = Kind::Primitive;
    v.primitive = PrimitiveType::Single;
    v.number = f;
    return v;
}

Value Value::Double(double d) {
    Value v = Single(0);
    v.primitive = PrimitiveType::Double;
    v.number = d;
    return v;
}

Value Value::Str(std::string s) {
    Value v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}

Value Value::Object(std::string name) {
    Value v;
    v.kind = Kind::Class;
    v.className = std::move(name);
    return v;
}

Value Value::Array(MemberType elementType, std::vector<Value> elements) {
    Value v;
    v.kind = Kind::Array;
    v.elementType = std::move(elementType);
    v.items = std::move(elements);
    return v;
}

// Grows the three lists together, which the writer requires. It does not set the kind, so start
// from Object().
Value& Value::Add(std::string name, MemberType type, Value value) {
    memberNames.push_back(std::move(name));
    memberTypes.push_back(std::move(type));
    items.push_back(std::move(value));
    return *this;
}

// The first match wins. The pointer leads into items, so a later Add may invalidate it.
const Value* Value::Member(std::string_view name) const {
    if (kind != Kind::Class) return nullptr;
    for (size_t i = 0; i < memberNames.size() && i < items.size(); ++i) {
        if (memberNames[i] == name) return &items[i];
    }
    return nullptr;
}

}  // namespace Engine::Nrbf
