#pragma once
// JSON for plain records, on nlohmann ordered_json. A record lists its members once:
//
//   struct PlayerItem {
//       ItemType Type{};
//       double Quantity = 0;
//       template <class V> void Map(V& v) { v("Type", Type); v("Quantity", Quantity); }
//   };
//
// Writing puts the members in that order. Reading is tolerant of missing members (and of null):
// they keep their construction values. A member of the wrong type is an error naming its path.
// Enumerations travel as integers; std::optional is an absent record (written as null);
// std::vector and std::deque are JSON arrays. Include this header only in .cpp files: it pulls in nlohmann/json.hpp.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace Engine::Json {

using ordered_json = nlohmann::ordered_json;

class MapError : public std::runtime_error {
public:
    MapError(const std::string& path, const std::string& reason)
        : std::runtime_error((path.empty() ? std::string("document") : path) + ": " + reason) {}
};

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsVector<std::deque<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// A float is written as the shortest decimal that reads back as the same float, so 0.1f is 0.1
// in the document and not 0.100000001490116.
inline double FloatForJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

class Writer;
class Reader;

template <class T>
ordered_json Write(const T& value);
template <class T>
void Read(const ordered_json& j, T& value, const std::string& path);

class Writer {
public:
    explicit Writer(ordered_json& out) : _out(out) {}
    template <class F>
    void operator()(const char* name, const F& field) { _out[name] = Write(field); }

private:
    ordered_json& _out;
};

class Reader {
public:
    Reader(const ordered_json& in, const std::string& path) : _in(in), _path(path) {}
    template <class F>
    void operator()(const char* name, F& field) {
        auto it = _in.find(name);
        if (it == _in.end() || it->is_null()) return;  // absent: keep the construction value
        Read(*it, field, _path.empty() ? std::string(name) : _path + "." + name);
    }

private:
    const ordered_json& _in;
    const std::string& _path;
};

template <class T>
ordered_json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatForJson(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : ordered_json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        ordered_json arr = ordered_json::array();
        for (const auto& e : value) arr.push_back(Write(e));
        return arr;
    } else {
        ordered_json obj = ordered_json::object();
        Writer w(obj);
        const_cast<T&>(value).Map(w);  // Map only reads the members through a Writer
        return obj;
    }
}

// ---- the same document written straight out as text, without building it first ----

// As the document's dump writes a string: plain text as it is, anything to escape (quotes,
// control characters) or to check (UTF-8) through the document's own writer.
inline void AppendString(std::string& out, std::string_view s) {
    bool plain = true;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            plain = false;
            break;
        }
    }
    if (!plain) {
        out += ordered_json(std::string(s)).dump();
        return;
    }
    out += '"';
    out.append(s);
    out += '"';
}

template <class I>
void AppendInteger(std::string& out, I value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// As the document's dump writes a number: the shortest text that reads back, "null" for NaN and
// the infinities.
inline void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[64];
    const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(end - buf));
}

template <class T>
void WriteText(std::string& out, const T& value);

class TextWriter {
public:
    explicit TextWriter(std::string& out) : _out(out) {}
    template <class F>
    void operator()(const char* name, const F& field) {
        if (!_first) _out += ',';
        _first = false;
        AppendString(_out, name);
        _out += ':';
        WriteText(_out, field);
    }

private:
    std::string& _out;
    bool _first = true;
};

template <class T>
void WriteText(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        AppendNumber(out, FloatForJson(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, static_cast<double>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        static_assert(!std::is_same_v<T, char>, "a char member has no number form");
        AppendInteger(out, value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) WriteText(out, *value);
        else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& e : value) {
            if (!first) out += ',';
            first = false;
            WriteText(out, e);
        }
        out += ']';
    } else {
        out += '{';
        TextWriter w(out);
        const_cast<T&>(value).Map(w);  // Map only reads the members through a writer
        out += '}';
    }
}

template <class I>
I ReadInteger(const ordered_json& j, const std::string& path) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) throw MapError(path, "number out of range");
        return static_cast<I>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0) throw MapError(path, "negative value for an unsigned member");
            if (static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max()) throw MapError(path, "number out of range");
        } else {
            if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
                throw MapError(path, "number out of range");
        }
        return static_cast<I>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max()))
            return static_cast<I>(d);
        throw MapError(path, "expected a whole number");
    }
    throw MapError(path, std::string("expected a number, found ") + j.type_name());
}

template <class T>
void Read(const ordered_json& j, T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw MapError(path, std::string("expected true or false, found ") + j.type_name());
        value = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throw MapError(path, std::string("expected a string, found ") + j.type_name());
        value = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j, path));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) throw MapError(path, std::string("expected a number, found ") + j.type_name());
        const double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                throw MapError(path, "number out of range");
        }
        value = static_cast<T>(d);
    } else if constexpr (std::is_integral_v<T>) {
        value = ReadInteger<T>(j, path);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        Read(j, inner, path);
        value = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw MapError(path, std::string("expected a list, found ") + j.type_name());
        T list;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            Read(j[i], e, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(e));
        }
        value = std::move(list);
    } else {
        if (!j.is_object()) throw MapError(path, std::string("expected an object, found ") + j.type_name());
        Reader r(j, path);
        value.Map(r);
    }
}

}  // namespace detail

template <class T>
ordered_json ToJson(const T& record) { return detail::Write(record); }

// Overwrites the members present in `j`; throws MapError. Use FromJsonInto for all-or-nothing.
template <class T>
void ReadInto(const ordered_json& j, T& record) { detail::Read(j, record, ""); }

// The document as text. Compact text (the default) is written straight from the record, as the
// document's dump would write it (the progress is saved twice a second); indented text goes
// through the document.
template <class T>
std::string ToJsonText(const T& record, int indent = -1) {
    if (indent >= 0) return ToJson(record).dump(indent);
    std::string text;
    text.reserve(1024);
    detail::WriteText(text, record);
    return text;
}

// Reads a parsed document onto a copy of `record` and keeps the copy only when everything read:
// the members present overwrite, the others keep their values. False with `error` (path and reason).
template <class T>
bool FromJson(const ordered_json& j, T& record, std::string* error = nullptr) {
    try {
        T copy = record;
        detail::Read(j, copy, "");
        record = std::move(copy);
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    } catch (const MapError& e) {
        if (error) *error = e.what();
    }
    return false;
}

// The same from text, parsed with the depth and size limits of every JSON reader.
template <class T>
bool FromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    std::optional<ordered_json> parsed = ParseText(text, error);
    if (!parsed) return false;
    return FromJson(*parsed, record, error);
}

}  // namespace Engine::Json
