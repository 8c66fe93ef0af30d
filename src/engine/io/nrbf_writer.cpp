/*
 * Turns a tree of Values into a byte stream. Run queues the root and writes queued objects first
 * in, first out; while one is written, its strings go inline, and its nested classes and arrays
 * leave a reference and join the queue. Ids come from one counter at the moment something is first
 * mentioned, so the order of the calls decides the bytes. A root with a string and then a nested
 * object gives root 1, library 2, string 3, object 4. Input that does not fit its declared types
 * ends in std::invalid_argument.
 */
#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>

#include "engine/io/nrbf.h"

namespace Engine::Nrbf {

namespace {

// The reader compares against these numbers as literals, so the two must agree.
enum Record : std::uint8_t {
    kHeader = 0, kClassWithId = 1, kClassWithMembersAndTypes = 5, kObjectString = 6, kBinaryArray = 7,
    kMemberReference = 9, kObjectNull = 10, kMessageEnd = 11, kLibrary = 12, kNullMultiple256 = 13,
    kNullMultiple = 14, kArrayPrimitive = 15, kArrayObject = 16, kArrayString = 17,
};

class Out {
public:
    void Byte(std::uint8_t b) { _s.push_back(static_cast<char>(b)); }
    void Int32(std::int32_t v) { Raw(&v, 4); }
    template <class T>
    void Raw(const T* p, size_t n) {
        static_assert(std::endian::native == std::endian::little, "the format is little-endian");
        _s.append(reinterpret_cast<const char*>(p), n);
    }
    // LengthPrefixedString: UTF-8 bytes after a 7-bit encoded length.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The body runs at least once, so an empty string still writes its zero length byte. A
        // length of 200 becomes C8 01: the low seven bits, 0x48, with the continuation bit, then
        // 1.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
        _s.append(s);
    }
    // Moves the buffer out, so it is meant as the last call.
    std::string Take() { return std::move(_s); }

private:
    std::string _s;
};

// Serves one graph: Run writes the root id as a fixed 1, which matches only a counter that has not
// been used.
class Writer {
public:
    explicit Writer(std::string_view library) : _library(library) {}

    std::string Run(const Value& root) {
        if (root.kind != Value::Kind::Class) throw std::invalid_argument("the root of a graph must be an object");
        _queue.push_back({&root, _nextId++});
        _out.Byte(kHeader);
        _out.Int32(1);   // root id
        _out.Int32(-1);  // header id
        _out.Int32(1);   // major version
        _out.Int32(0);   // minor version
        while (!_queue.empty()) {
            // Copied out before pop_front destroys the entry. The write calls below may also add
            // to the queue.
            auto [value, id] = _queue.front();
            _queue.pop_front();
            if (value->kind == Value::Kind::Class) WriteClass(*value, id);
            else WriteArray(*value, id);
        }
        _out.Byte(kMessageEnd);
        return _out.Take();
    }

private:
    // Points into the caller's tree, which must stay in place and unchanged until Run returns.
    struct Pending {
        const Value* value;
        std::int32_t id;
    };

    // The first call writes the library record on the spot, so it must fall between two records. A
    // stored 0 means not yet written, as ids start at 1.
    std::int32_t LibraryId() {
        if (_libraryId == 0) {
            _libraryId = _nextId++;
            _out.Byte(kLibrary);
            _out.Int32(_libraryId);
            _out.String(_library);
        }
        return _libraryId;
    }

    void WriteTypeInfo(const MemberType& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: _out.Byte(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: _out.String(t.className); break;
            case BinaryType::Class:
                _out.String(t.className);
                // This is the middle of a record, yet nothing extra is emitted: the root is a
                // class, and WriteClass has already written the library record before its own.
                _out.Int32(LibraryId());
                break;
            default: break;
        }
    }

    void WriteClass(const Value& v, std::int32_t id) {
        // The member loop below indexes memberTypes by item, and the reader expects one value per
        // declared member.
        if (v.memberNames.size() != v.items.size() || v.memberTypes.size() != v.items.size())
            throw std::invalid_argument("object " + v.className + " has mismatched member lists");
        const std::int32_t library = LibraryId();
        // The first object of a class carries the full member list, and later ones only name that
        // object's id. Objects with the same className must therefore have the same members, types
        // and order.
        auto seen = _classIds.find(v.className);
        if (seen != _classIds.end()) {
            _out.Byte(kClassWithId);
            _out.Int32(id);
            _out.Int32(seen->second);
        } else {
            _classIds.emplace(v.className, id);
            _out.Byte(kClassWithMembersAndTypes);
            _out.Int32(id);
            _out.String(v.className);
            _out.Int32(static_cast<std::int32_t>(v.memberNames.size()));
            for (const auto& n : v.memberNames) _out.String(n);
            for (const auto& t : v.memberTypes) _out.Byte(static_cast<std::uint8_t>(t.binaryType));
            for (const auto& t : v.memberTypes) WriteTypeInfo(t);
            _out.Int32(library);
        }
        for (size_t i = 0; i < v.items.size(); ++i) {
            // Primitive members are bare bytes without a record type; the reader knows their size
            // from the declared type alone.
            if (v.memberTypes[i].binaryType == BinaryType::Primitive) WritePrimitive(v.items[i], v.memberTypes[i].primitive);
            else WriteReferenceOrInline(v.items[i]);
        }
    }

    void WritePrimitive(const Value& v, PrimitiveType declared) {
        // A Null is refused here too, since the format has no way to leave out a bare primitive.
        if (v.kind != Value::Kind::Primitive || v.primitive != declared)
            throw std::invalid_argument("a primitive member holds a value of another type");
        switch (declared) {
            case PrimitiveType::Boolean: _out.Byte(v.boolean ? 1 : 0); break;
            case PrimitiveType::Byte: _out.Byte(static_cast<std::uint8_t>(v.unsignedInteger)); break;
            case PrimitiveType::SByte: _out.Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(v.integer))); break;
            case PrimitiveType::Char: {
                // One UTF-8 encoded character; only the 7-bit range is produced by game data.
                _out.Byte(static_cast<std::uint8_t>(v.integer));
                break;
            }
            case PrimitiveType::Int16: { auto x = static_cast<std::int16_t>(v.integer); _out.Raw(&x, 2); break; }
            case PrimitiveType::UInt16: { auto x = static_cast<std::uint16_t>(v.unsignedInteger); _out.Raw(&x, 2); break; }
            case PrimitiveType::Int32: { auto x = static_cast<std::int32_t>(v.integer); _out.Raw(&x, 4); break; }
            case PrimitiveType::UInt32: { auto x = static_cast<std::uint32_t>(v.unsignedInteger); _out.Raw(&x, 4); break; }
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: { std::int64_t x = v.integer; _out.Raw(&x, 8); break; }
            case PrimitiveType::UInt64: { std::uint64_t x = v.unsignedInteger; _out.Raw(&x, 8); break; }
            case PrimitiveType::Single: { auto x = static_cast<float>(v.number); _out.Raw(&x, 4); break; }
            case PrimitiveType::Double: { double x = v.number; _out.Raw(&x, 8); break; }
            case PrimitiveType::Decimal:
            case PrimitiveType::String: _out.String(v.text); break;
        }
    }

    void WriteReferenceOrInline(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null: _out.Byte(kObjectNull); break;
            case Value::Kind::String:
                _out.Byte(kObjectString);
                // Strings use up an id although this writer never refers back to them, so the ids
                // that follow depend on them.
                _out.Int32(_nextId++);
                _out.String(v.text);
                break;
            case Value::Kind::Class:
            case Value::Kind::Array: {
                const std::int32_t id = _nextId++;
                _out.Byte(kMemberReference);
                _out.Int32(id);
                // The id is fixed now and the body comes later, once everything already queued has
                // been written.
                _queue.push_back({&v, id});
                break;
            }
            case Value::Kind::Primitive: throw std::invalid_argument("a boxed primitive is not supported here");
        }
    }

    // Picks the shortest form: one byte for a single null, two bytes for runs of 2 to 255, five
    // bytes from 256 on. The reader accepts runs inside arrays only.
    void WriteNullRun(std::int32_t run) {
        if (run == 1) {
            _out.Byte(kObjectNull);
        } else if (run < 256) {
            _out.Byte(kNullMultiple256);
            _out.Byte(static_cast<std::uint8_t>(run));
        } else {
            _out.Byte(kNullMultiple);
            _out.Int32(run);
        }
    }

    void WriteArray(const Value& v, std::int32_t id) {
        const auto length = static_cast<std::int32_t>(v.items.size());
        const MemberType& e = v.elementType;
        switch (e.binaryType) {
            case BinaryType::Primitive:
                _out.Byte(kArrayPrimitive);
                _out.Int32(id);
                _out.Int32(length);
                _out.Byte(static_cast<std::uint8_t>(e.primitive));
                for (const auto& item : v.items) WritePrimitive(item, e.primitive);
                // Primitive elements have no records and cannot be null, so the null-run loop
                // below is skipped.
                return;
            case BinaryType::String:
                _out.Byte(kArrayString);
                _out.Int32(id);
                _out.Int32(length);
                break;
            case BinaryType::Object:
                _out.Byte(kArrayObject);
                _out.Int32(id);
                _out.Int32(length);
                break;
            // Other element types, such as Class, need the general array record, which spells out
            // the element type.
            default:
                _out.Byte(kBinaryArray);
                _out.Int32(id);
                _out.Byte(0);  // single-dimensional
                _out.Int32(1);  // rank
                _out.Int32(length);
                _out.Byte(static_cast<std::uint8_t>(e.binaryType));
                WriteTypeInfo(e);
                break;
        }
        // Nulls are held back until a value or the end shows how long the run is. Null, null, A,
        // null becomes a run of 2, a reference to A and a single null.
        std::int32_t nulls = 0;
        for (const auto& item : v.items) {
            if (item.kind == Value::Kind::Null) {
                ++nulls;
                continue;
            }
            if (nulls) WriteNullRun(nulls);
            nulls = 0;
            WriteReferenceOrInline(item);
        }
        // Without this, trailing nulls would be lost and the reader would look for more elements.
        if (nulls) WriteNullRun(nulls);
    }

    Out _out;
    std::string _library;
    std::deque<Pending> _queue;
    // Class name to the id of the first object written with it.
    std::map<std::string, std::int32_t> _classIds;
    // Shared by objects, strings and the library, so ids stay unique across the stream.
    std::int32_t _nextId = 1;
    std::int32_t _libraryId = 0;
};

}  // namespace

// Unlike Read, this reports bad input by letting std::invalid_argument reach the caller.
std::string Write(const Value& root, std::string_view libraryName) { return Writer(libraryName).Run(root); }

}  // namespace Engine::Nrbf
