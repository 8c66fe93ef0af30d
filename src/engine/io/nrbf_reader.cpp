/*
 * Turns a byte stream into a tree of Values in two phases. Run checks the header and reads records
 * up to the end marker, storing objects by id and leaving marked nulls where a member points to
 * another object. A reference may name an object that comes later in the stream, so Resolve builds
 * the tree from the root after the last record is read, moving objects into place and checking
 * their members against the declared types. A broken rule is thrown as a Failure, which Read turns
 * into an error text with a byte position. A Reader keeps position, budgets and object tables for
 * one stream and is run once.
 */
#include <bit>
#include <cstring>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/io/nrbf.h"

namespace Engine::Nrbf {

namespace {

// Thrown by Fail from any depth of the recursion and caught in Read, so it does not reach the
// caller.
struct Failure {
    std::string reason;
};

// A member value that names another object; replaced by that object when the graph is resolved.
// Marked by a Null value whose unsignedInteger is 1 and whose integer is the object id.
Value Reference(std::int32_t id) {
    Value v;
    v.unsignedInteger = 1;
    v.integer = id;
    return v;
}
// A real null leaves unsignedInteger at 0, which is what keeps it apart from a reference.
bool IsReference(const Value& v) { return v.kind == Value::Kind::Null && v.unsignedInteger == 1; }

struct ClassMeta {
    const ClassSchema* schema;
};

class Reader {
public:
    // The text budget is 16 times the input but at least 1 MiB: a 1,000-byte stream gets 1,048,576
    // bytes, because 16,000 is less. Resolve draws on it whenever it copies a string that is named
    // by id.
    Reader(std::string_view bytes, const Schema& schema, ReadLimits limits)
        : _b(bytes), _schema(schema), _limits(limits), _textBudget(std::max<size_t>(bytes.size() * 16, 1 << 20)) {}

    Value Run() {
        if (Byte() != 0) Fail("the stream does not start with a serialization header");
        const std::int32_t rootId = Int32();
        // Read only to move past it; nothing depends on its value.
        Int32();  // header id
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {}.{}", major, minor));
        for (;;) {
            const std::uint8_t type = Byte();
            if (type == 11) break;  // MessageEnd
            if (type == 12) {
                Library();
                continue;
            }
            // Top-level records start at depth 0. The returned id is not needed here, as the
            // object is already stored under it.
            ObjectRecord(type, 0);
        }
        if (_pos != _b.size()) Fail("bytes after the end of the graph");
        // This has to wait for the end marker, since the root may refer to objects stored after
        // it.
        Value root = Resolve(rootId, 0);
        if (root.kind != Value::Kind::Class) Fail("the root is not an object");
        return root;
    }

    // Still meaningful after a throw: a read that runs out of bytes does not advance, so this is
    // where that read began. Failures in Resolve report the end of the stream, because parsing is
    // finished by then.
    size_t position() const { return _pos; }

private:
    // A stored object. `used` is set when Resolve moves the value out, after which the value must
    // not be read again.
    struct Node {
        Value value;
        bool used = false;
    };

    [[noreturn]] void Fail(std::string reason) { throw Failure{std::move(reason)}; }

    void Need(size_t n) {
        // Compares with the bytes left instead of adding n to _pos, so a huge n cannot wrap
        // around. This relies on _pos never passing the end, which holds because reads advance it
        // only after calling Need.
        if (n > _b.size() - _pos) Fail(fmt::format("truncated: {} more bytes needed, {} left", n, _b.size() - _pos));
    }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(_b[_pos++]);
    }
    template <class T>
    T Raw() {
        static_assert(std::endian::native == std::endian::little, "the format is little-endian");
        Need(sizeof(T));
        T v;
        // Copied with memcpy because a value may start at any offset, aligned or not.
        std::memcpy(&v, _b.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return v;
    }
    std::int32_t Int32() { return Raw<std::int32_t>(); }
    // Counts are signed in the stream. Refusing negatives here lets callers cast the result to
    // size_t without getting a huge number.
    std::int32_t Count(const char* what) {
        const std::int32_t n = Int32();
        if (n < 0) Fail(fmt::format("negative {} {}", what, n));
        return n;
    }
    std::string String() {
        std::uint32_t length = 0;
        // Seven bits per byte, lowest first, with the high bit set while more follow. The bytes AC
        // 02 give 0x2C + (2 << 7) = 44 + 256 = 300. Shifts run 0, 7, 14, 21, 28, so a sixth byte
        // is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("string length is longer than five bytes");
            const std::uint8_t b = Byte();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7FFFFFFF) Fail("string length out of range");
        // Checked before the string is built, so a false length cannot cause a large allocation.
        Need(length);
        std::string s(_b.substr(_pos, length));
        _pos += length;
        return s;
    }
    // Charged before the memory is used. Under the default limit of 65,536, an array of 65,535
    // slots plus its own record takes up the whole allowance.
    void CountValues(size_t n) {
        _values += n;
        if (_values > _limits.maxValues) Fail(fmt::format("more than {} values", _limits.maxValues));
    }

    // Classes are matched by name alone, so the library's id and name are read just to get past
    // them.
    void Library() {
        Int32();
        String();
    }

    // Reads the extra data that follows a type code. The stream lists the codes of all members
    // first and then the extras in the same order, so a caller must finish reading the codes
    // before the first call.
    MemberType TypeInfo(BinaryType bt) {
        MemberType t;
        t.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = PrimitiveFor(Byte()); break;
            case BinaryType::SystemClass: t.className = String(); break;
            case BinaryType::Class:
                t.className = String();
                Int32();  // library id
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail(fmt::format("unknown member type {}", static_cast<int>(bt)));
        }
        return t;
    }

    // Codes 4 and 17 are not in the enum and are refused. Primitive can therefore switch over the
    // enum without a default.
    PrimitiveType PrimitiveFor(std::uint8_t code) {
        switch (code) {
            case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
            case 14: case 15: case 16: case 18:
                return static_cast<PrimitiveType>(code);
            default: Fail(fmt::format("unknown primitive type {}", code));
        }
    }

    // Reads a bare value with no record type in front. The fields that its kind does not use keep
    // their defaults, so operator== on two Values compares only what matters.
    Value Primitive(PrimitiveType t) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitive = t;
        switch (t) {
            case PrimitiveType::Boolean: v.boolean = Byte() != 0; break;
            case PrimitiveType::Byte: v.unsignedInteger = Byte(); break;
            case PrimitiveType::SByte: v.integer = static_cast<std::int8_t>(Byte()); break;
            case PrimitiveType::Char: {
                const std::uint8_t lead = Byte();
                // The lead byte tells how many bytes follow, and the mask keeps its payload bits:
                // 0x1F, 0x0F or 0x07 for one, two or three more. C3 A9 gives (3 << 6) | 0x29 =
                // 0xE9.
                const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
                for (int i = 0; i < extra; ++i) cp = (cp << 6) | (Byte() & 0x3F);
                v.integer = cp;
                break;
            }
            case PrimitiveType::Int16: v.integer = Raw<std::int16_t>(); break;
            case PrimitiveType::UInt16: v.unsignedInteger = Raw<std::uint16_t>(); break;
            case PrimitiveType::Int32: v.integer = Raw<std::int32_t>(); break;
            case PrimitiveType::UInt32: v.unsignedInteger = Raw<std::uint32_t>(); break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: v.integer = Raw<std::int64_t>(); break;
            case PrimitiveType::UInt64: v.unsignedInteger = Raw<std::uint64_t>(); break;
            // Widening to double is exact, so the writer's cast back to float restores the same
            // number.
            case PrimitiveType::Single: v.number = Raw<float>(); break;
            case PrimitiveType::Double: v.number = Raw<double>(); break;
            case PrimitiveType::Decimal:
            case PrimitiveType::String: v.text = String(); break;
        }
        return v;
    }

    void Store(std::int32_t id, Value v) {
        // emplace leaves an existing entry alone, so a repeated id fails instead of replacing the
        // first object. Id 0 is refused as well.
        if (id == 0 || !_objects.emplace(id, Node{std::move(v)}).second) Fail(fmt::format("object id {} used twice", id));
    }

    // Returns a reference into the caller's schema. _classes keeps pointers to these entries, so
    // the schema must stay unchanged while the Reader runs.
    const ClassSchema& Expect(const std::string& name) {
        for (const auto& c : _schema) {
            if (c.name == name) return c;
        }
        Fail(fmt::format("unexpected class {}", name));
    }

    // A record in a member or element position. `nullRun` receives the length of a null run.
    Value MemberRecord(int depth, std::int32_t* nullRun) {
        for (;;) {
            const std::uint8_t type = Byte();
            switch (type) {
                // A library record may stand in front of the record that is wanted; skip it and
                // read on.
                case 12: Library(); continue;
                case 6: {
                    const std::int32_t id = Int32();
                    Value s = Value::Str(String());
                    // Kept under its id as well as returned, because a later reference may name
                    // this string again.
                    Store(id, s);
                    return s;
                }
                case 9: return Reference(Int32());
                case 10: return Value::Null();
                case 13:
                case 14: {
                    // ReadMembers passes no counter, since a member list has one value per member.
                    // ArrayBody does pass one.
                    if (!nullRun) Fail("a run of nulls outside an array");
                    *nullRun = type == 13 ? Byte() : Count("null count");
                    return Value::Null();
                }
                // A boxed primitive, which carries its own type code. Check accepts it only where
                // the declared type is Object.
                case 8: return Primitive(PrimitiveFor(Byte()));
                // A nested object goes into the table and leaves a reference behind, so inline and
                // referenced objects take the same path through Resolve.
                default: return Reference(ObjectRecord(type, depth + 1));
            }
        }
    }

    // An object record (class, array or string); stores it and returns its id.
    std::int32_t ObjectRecord(std::uint8_t type, int depth) {
        // Bounds the recursion through ReadMembers, ArrayBody and MemberRecord. Resolve has a
        // limit of its own, because a flat stream can still nest deeply through references.
        if (depth > _limits.maxDepth) Fail("objects nested too deeply");
        CountValues(1);
        switch (type) {
            case 5:
            case 4: {
                const std::int32_t id = Int32();
                Value obj = Value::Object(String());
                const std::int32_t count = Count("member count");
                // A member name takes at least one byte for its length, so a count above the bytes
                // left cannot be genuine.
                if (static_cast<size_t>(count) > _b.size() - _pos) Fail("member count larger than the stream");
                for (std::int32_t i = 0; i < count; ++i) obj.memberNames.push_back(String());
                std::vector<BinaryType> kinds;
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::uint8_t k = Byte();
                    if (k > 7) Fail(fmt::format("unknown member type {}", k));
                    kinds.push_back(static_cast<BinaryType>(k));
                }
                for (auto k : kinds) obj.memberTypes.push_back(TypeInfo(k));
                // Record 4 has the same layout but carries no library id.
                if (type == 5) Int32();  // library id
                const ClassSchema& schema = Expect(obj.className);
                // The sizes must agree before the loop below may index both lists.
                if (schema.members.size() != obj.memberNames.size()) Fail(fmt::format("class {} has {} members, expected {}", obj.className, count, schema.members.size()));
                for (size_t i = 0; i < schema.members.size(); ++i) {
                    if (schema.members[i].first != obj.memberNames[i] || !(schema.members[i].second == obj.memberTypes[i]))
                        Fail(fmt::format("class {}: member {} is not the expected {}", obj.className, obj.memberNames[i],
                                         schema.members[i].first));
                }
                // Registered before the members are read, because an object nested in them may
                // already refer to this metadata.
                _classes[id] = &schema;
                ReadMembers(obj, depth);
                Store(id, std::move(obj));
                return id;
            }
            case 1: {
                const std::int32_t id = Int32();
                const std::int32_t metadataId = Int32();
                auto it = _classes.find(metadataId);
                if (it == _classes.end()) Fail(fmt::format("object {} refers to unknown class metadata {}", id, metadataId));
                // This record has no member list of its own. Names and types come from the schema
                // entry that the earlier record was checked against.
                Value obj = Value::Object(it->second->name);
                for (const auto& [name, t] : it->second->members) {
                    obj.memberNames.push_back(name);
                    obj.memberTypes.push_back(t);
                }
                // Makes this object's id usable as metadata too, so later records may name either
                // one.
                _classes[id] = it->second;
                ReadMembers(obj, depth);
                Store(id, std::move(obj));
                return id;
            }
            case 6: {
                const std::int32_t id = Int32();
                Store(id, Value::Str(String()));
                return id;
            }
            case 7: {
                const std::int32_t id = Int32();
                const std::uint8_t shape = Byte();
                if (shape != 0) Fail(fmt::format("array shape {} is not supported (only single-dimensional)", shape));
                if (Int32() != 1) Fail("array rank is not 1");
                const std::int32_t length = Count("array length");
                const std::uint8_t k = Byte();
                if (k > 7) Fail(fmt::format("unknown element type {}", k));
                const MemberType element = TypeInfo(static_cast<BinaryType>(k));
                // Done before the elements are read, so even an empty or all-null array must name
                // a known class.
                if (element.binaryType == BinaryType::Class) Expect(element.className);
                return ArrayBody(id, element, length, depth);
            }
            case 15: {
                const std::int32_t id = Int32();
                const std::int32_t length = Count("array length");
                return ArrayBody(id, MemberType::Of(PrimitiveFor(Byte())), length, depth);
            }
            case 16:
            case 17: {
                const std::int32_t id = Int32();
                const std::int32_t length = Count("array length");
                MemberType element;
                element.binaryType = type == 16 ? BinaryType::Object : BinaryType::String;
                return ArrayBody(id, element, length, depth);
            }
            default: Fail(fmt::format("unexpected record type {}", type));
        }
    }

    void ReadMembers(Value& obj, int depth) {
        for (const auto& t : obj.memberTypes) {
            if (t.binaryType == BinaryType::Primitive) {
                obj.items.push_back(Primitive(t.primitive));
            } else {
                obj.items.push_back(MemberRecord(depth, nullptr));
            }
        }
    }

    std::int32_t ArrayBody(std::int32_t id, MemberType element, std::int32_t length, int depth) {
        // A null run of a few bytes can fill a great many slots, so the declared length is charged
        // up front.
        CountValues(static_cast<size_t>(length));
        Value arr = Value::Array(element);
        if (element.binaryType == BinaryType::Primitive) {
            // A primitive takes at least one byte. The other branch cannot test this way, since
            // null runs cover many slots in few bytes.
            if (static_cast<size_t>(length) > _b.size() - _pos) Fail("array longer than the stream");
            for (std::int32_t i = 0; i < length; ++i) arr.items.push_back(Primitive(element.primitive));
        } else {
            while (static_cast<std::int32_t>(arr.items.size()) < length) {
                std::int32_t run = 0;
                Value v = MemberRecord(depth, &run);
                if (run > 0) {
                    // With length 10 and 4 slots filled, a run of up to 6 is accepted. Comparing
                    // with the room left avoids an overflow in size + run.
                    if (run > length - static_cast<std::int32_t>(arr.items.size())) Fail("null run past the end of the array");
                    // The added Values are default-constructed, which makes them Null.
                    arr.items.resize(arr.items.size() + static_cast<size_t>(run));
                } else {
                    arr.items.push_back(std::move(v));
                }
            }
        }
        Store(id, std::move(arr));
        return id;
    }

    Value Resolve(std::int32_t id, int depth) {
        if (depth > _limits.maxDepth) Fail("objects nested too deeply");
        auto it = _objects.find(id);
        if (it == _objects.end()) Fail(fmt::format("reference to missing object {}", id));
        Node& node = it->second;
        if (node.value.kind == Value::Kind::String) {
            // Strings may be shared, so each reference makes a copy. The budget keeps short
            // references to one long string from adding up without limit.
            if (node.value.text.size() > _textBudget) Fail("too much text through shared strings");
            _textBudget -= node.value.text.size();
            return node.value;
        }
        // A tree, not a general graph: a shared object (or a cycle) would make copies without bound.
        if (node.used) Fail(fmt::format("object {} is referenced more than once", id));
        // Set before going into the members, so that a cycle from A to B and back fails on the
        // second visit to A.
        node.used = true;
        Value v = std::move(node.value);
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (IsReference(v.items[i])) v.items[i] = Resolve(static_cast<std::int32_t>(v.items[i].integer), depth + 1);
            // ReadMembers adds one item per declared type, so the index fits both lists of a
            // class.
            const MemberType& declared = v.kind == Value::Kind::Class ? v.memberTypes[i] : v.elementType;
            // Checked after the replacement, because a bare reference does not tell what kind of
            // object it names.
            Check(declared, v.items[i]);
        }
        return v;
    }

    // The value must be one the declared type allows.
    void Check(const MemberType& t, const Value& v) {
        using K = Value::Kind;
        if (v.kind == K::Null) {
            // Null is fine for any other declared type.
            if (t.binaryType == BinaryType::Primitive) Fail("null in a primitive member");
            return;
        }
        bool ok = false;
        switch (t.binaryType) {
            case BinaryType::Primitive: ok = v.kind == K::Primitive && v.primitive == t.primitive; break;
            case BinaryType::String: ok = v.kind == K::String; break;
            case BinaryType::Object: ok = true; break;
            case BinaryType::SystemClass:
            case BinaryType::Class:
                if (v.kind == K::Class) ok = v.className == t.className;
                else if (v.kind == K::Array)
                    ok = v.elementType.binaryType == BinaryType::Class && v.elementType.className + "[]" == t.className;
                break;
            case BinaryType::ObjectArray: ok = v.kind == K::Array && v.elementType.binaryType == BinaryType::Object; break;
            case BinaryType::StringArray: ok = v.kind == K::Array && v.elementType.binaryType == BinaryType::String; break;
            case BinaryType::PrimitiveArray:
                ok = v.kind == K::Array && v.elementType.binaryType == BinaryType::Primitive &&
                     v.elementType.primitive == t.primitive;
                break;
        }
        if (!ok) Fail("a member holds a value of another type than declared");
    }

    std::string_view _b;
    size_t _pos = 0;
    const Schema& _schema;
    ReadLimits _limits;
    size_t _values = 0;
    size_t _textBudget;
    std::unordered_map<std::int32_t, Node> _objects;
    std::unordered_map<std::int32_t, const ClassSchema*> _classes;
};

}  // namespace

// `error` is written only on failure and may be null. The result owns its strings, so neither
// `bytes` nor `schema` has to outlive the call.
std::optional<Value> Read(std::string_view bytes, const Schema& schema, std::string* error, ReadLimits limits) {
    Reader reader(bytes, schema, limits);
    try {
        return reader.Run();
    } catch (const Failure& f) {
        if (error) *error = fmt::format("{} (at byte {})", f.reason, reader.position());
    }
    return std::nullopt;
}

}  // namespace Engine::Nrbf
