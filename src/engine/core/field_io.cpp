/*
 * Moves field values in and out of components through their Fields() method, which offers each
 * field to a visitor by name. JsonFieldReader looks each name up in a JSON object, checks the
 * value and writes it to the field; a problem goes to the error sink and reading carries on with
 * the next field. FieldCopy instead works by position: FieldRecorder appends the values in visit
 * order and FieldPlayer hands them out in that same order, redirecting references through the
 * remap tables. Record must therefore come before Play, and both components must visit the same
 * fields in the same order.
 */
#include "engine/core/field_io.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Engine {

using json = nlohmann::ordered_json;

namespace {
// Gives the JSON type and a shortened text for error messages. The text stays within 40
// characters: a dump of 60 is cut to its first 37 plus three dots.
std::string Describe(const json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(v.type_name()) + " " + text;
}
}  // namespace

// The JSON is held by reference, so it must outlive the reader; the resolver and the sink are kept
// by value.
JsonFieldReader::JsonFieldReader(const json& fields, RefResolver resolver, FieldErrorSink errors)
    : _fields(fields), _resolver(std::move(resolver)), _errors(std::move(errors)) {}

// Null means the field is absent, and the visitors then leave the component's current value alone.
// When the JSON is not an object at all, every field counts as absent.
const json* JsonFieldReader::Find(std::string_view name) {
    if (!_fields.is_object()) return nullptr;
    auto it = _fields.find(std::string(name));
    if (it == _fields.end()) return nullptr;
    // Noted before the value is checked, so a field with a bad value is reported once for that and
    // not again as unknown.
    _seen.emplace_back(name);
    return &*it;
}

// Without a sink, errors are dropped silently.
void JsonFieldReader::Fail(std::string_view name, const std::string& reason) {
    if (_errors) _errors(std::string(name), reason);
}

// Call it after the component's Fields() has run with this reader: _seen is filled by those
// visits, and before them every member would be reported.
void JsonFieldReader::ReportUnknown() {
    if (!_fields.is_object()) return;
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        if (std::find(_seen.begin(), _seen.end(), it.key()) == _seen.end()) Fail(it.key(), "no such field");
    }
}

void JsonFieldReader::Visit(std::string_view name, bool& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_boolean()) return Fail(name, "expected true or false, got " + Describe(*j));
    v = j->get<bool>();
}

// Shared by the numeric overloads. For integer fields 3 and 3.0 are both accepted, while 3.5 fails
// as not whole and -1 fails the range check of an unsigned field. Floating-point fields take any
// JSON number.
template <class T>
void JsonFieldReader::Number(std::string_view name, T& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_number()) return Fail(name, "expected a number, got " + Describe(*j));
    if constexpr (std::is_integral_v<T>) {
        const double d = j->get<double>();
        if (j->is_number_float() && d != std::floor(d)) return Fail(name, "expected a whole number, got " + j->dump());
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            return Fail(name, "number out of range: " + j->dump());
        }
        // A JSON integer is read directly, not through d: a double holds whole numbers exactly
        // only up to 2^53, so 9007199254740993 in a long long field would otherwise end in 2.
        v = j->is_number_float() ? static_cast<T>(d) : j->get<T>();
    } else {
        v = j->get<T>();
    }
}

void JsonFieldReader::Visit(std::string_view name, int& v) { Number(name, v); }
void JsonFieldReader::Visit(std::string_view name, unsigned& v) { Number(name, v); }
void JsonFieldReader::Visit(std::string_view name, long long& v) { Number(name, v); }
void JsonFieldReader::Visit(std::string_view name, float& v) { Number(name, v); }
void JsonFieldReader::Visit(std::string_view name, double& v) { Number(name, v); }

void JsonFieldReader::Visit(std::string_view name, std::string& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_string()) return Fail(name, "expected a string, got " + Describe(*j));
    v = j->get<std::string>();
}

template <class V>
void JsonFieldReader::Vector(std::string_view name, V& v, int n) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
        return Fail(name, "expected an array of " + std::to_string(n) + " numbers, got " + Describe(*j));
    }
    // Filled on the side and assigned at the end, so [1, 2, "x"] for a vec3 fails without changing
    // its first two components.
    V out{};
    for (int i = 0; i < n; ++i) {
        if (!(*j)[i].is_number()) return Fail(name, "expected an array of numbers, got " + Describe(*j));
        out[i] = (*j)[i].get<float>();
    }
    v = out;
}

void JsonFieldReader::Visit(std::string_view name, glm::vec2& v) { Vector(name, v, 2); }
void JsonFieldReader::Visit(std::string_view name, glm::vec3& v) { Vector(name, v, 3); }
void JsonFieldReader::Visit(std::string_view name, glm::vec4& v) { Vector(name, v, 4); }

void JsonFieldReader::Visit(std::string_view name, glm::quat& v) {
    const json* j = Find(name);
    if (!j) return;
    // all_of is true for an empty array as well; the size checks below turn that one down.
    const bool numbers = j->is_array() && std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); });
    if (numbers && j->size() == 3) {
        v = QuaternionEuler({(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()});
    } else if (numbers && j->size() == 4) {
        // The file order is x, y, z, w but this glm constructor takes w first, hence index 3 in
        // front. Normalizing lets the file give any scale: [0, 0, 0, 2] becomes w = 1.
        v = glm::normalize(glm::quat((*j)[3].get<float>(), (*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()));
    } else {
        Fail(name, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Describe(*j));
    }
}

void JsonFieldReader::Visit(std::string_view name, RefSlot& ref) {
    const json* j = Find(name);
    if (!j) return;
    // An explicit null clears the reference, unlike a missing field, which keeps it.
    if (j->is_null()) {
        ref.Assign(nullptr);
        return;
    }
    std::string error;
    GameObject* target = _resolver ? _resolver(*j, error) : nullptr;
    if (!target) return Fail(name, error.empty() ? "cannot resolve reference " + j->dump() : error);
    // The object exists but may lack the component type that the slot wants; Assign tells by
    // returning false.
    if (!ref.Assign(target)) {
        Fail(name, "object '" + target->name() + "' has no " + ref.ExpectedType());
    }
}

void JsonFieldReader::Visit(std::string_view name, RefListSlot& refs) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Fail(name, "expected an array of references, got " + Describe(*j));
    // Cleared only once the value is known to be an array, so one of the wrong type leaves the old
    // list in place.
    refs.Clear();
    for (size_t i = 0; i < j->size(); ++i) {
        const json& e = (*j)[i];
        // Errors name the element, as in "doors[2]" for the third entry of a field called doors.
        const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
        if (e.is_null()) {
            refs.Append(nullptr);
            continue;
        }
        std::string error;
        GameObject* target = _resolver ? _resolver(e, error) : nullptr;
        if (!target) {
            Fail(element, error.empty() ? "cannot resolve reference " + e.dump() : error);
            // An unresolved element still takes its place as null, so later ones keep their index:
            // if the middle of [12, 99, 14] cannot be resolved, 14 stays at index 2.
            refs.Append(nullptr);
            continue;
        }
        if (!refs.Append(target)) Fail(element, "object '" + target->name() + "' has no " + refs.ExpectedType());
    }
}

void JsonFieldReader::Visit(std::string_view name, CallbackListBase& callbacks) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Fail(name, "expected an array of calls, got " + Describe(*j));
    // The file's list replaces the current one. Faulty entries below are skipped without a
    // placeholder, so the result can be shorter than the array.
    callbacks.persistentCalls().clear();
    for (size_t i = 0; i < j->size(); ++i) {
        const json& e = (*j)[i];
        const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
        // The contains() tests must come first: on a const JSON object, operator[] needs the key
        // to exist.
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
            Fail(element, "expected { \"target\": id, \"component\": type, \"method\": name }");
            continue;
        }
        std::string error;
        GameObject* target = _resolver ? _resolver(e["target"], error) : nullptr;
        if (!target) {
            Fail(element, error.empty() ? "cannot resolve target " + e["target"].dump() : error);
            continue;
        }
        if (e.contains("component") && !e["component"].is_string()) {
            Fail(element, "\"component\" must be a component type name, got " + Describe(e["component"]));
            continue;
        }
        PersistentCall call;
        call.target = target;
        call.component = e.contains("component") ? e["component"].get<std::string>() : std::string();
        call.method = e["method"].get<std::string>();
        // Looked up here only to check it, so that a misspelled method is reported on reading
        // instead of at the first invocation. The target's components must already be present for
        // this to succeed.
        if (!FindBoundMethod(*target, call.component, call.method)) {
            Fail(element, "object '" + target->name() + "' has no method " +
                              (call.component.empty() ? call.method : call.component + "." + call.method));
            continue;
        }
        if (e.contains("argument")) {
            const json& a = e["argument"];
            // The order matters: is_number() is true for integers too, so they are tested before
            // it. 5 becomes an int argument and 5.0 a float. With no "argument" member the call
            // keeps its monostate and passes on the list's own argument.
            if (a.is_boolean()) call.argument = a.get<bool>();
            else if (a.is_number_integer()) call.argument = a.get<int>();
            else if (a.is_number()) call.argument = a.get<float>();
            else if (a.is_string()) call.argument = a.get<std::string>();
            else {
                Fail(element, "argument must be a bool, number or string");
                continue;
            }
        }
        callbacks.AddPersistentCall(std::move(call));
    }
}

void JsonFieldReader::Visit(std::string_view name, JsonSlot& slot) {
    const json* j = Find(name);
    if (!j) return;
    // Read may throw on JSON of the wrong shape; caught here, it costs this one field and not the
    // whole load.
    try {
        slot.Read(*j);
    } catch (const std::exception& e) {
        Fail(name, std::string("bad value: ") + e.what());
    }
}

// ---- copying ----

class FieldRecorder final : public FieldVisitor {
public:
    // Names are ignored throughout: the place in _values identifies a field, and its C++ type
    // picks the variant alternative that Take later asks for.
    explicit FieldRecorder(FieldCopy& copy) : _copy(copy) {}
    void Visit(std::string_view, bool& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, int& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, unsigned& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, long long& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, float& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, double& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, std::string& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, glm::vec2& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, glm::vec3& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, glm::vec4& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, glm::quat& v) override { _copy._values.emplace_back(v); }
    void Visit(std::string_view, RefSlot& ref) override {
        // Both are kept, because an object can carry several components of one type and the object
        // alone would not tell which was meant.
        _copy._values.emplace_back(FieldCopy::RefValue{ref.Target(), ref.TargetComponent()});
    }
    void Visit(std::string_view, RefListSlot& refs) override {
        std::vector<FieldCopy::RefValue> targets;
        for (size_t i = 0; i < refs.Size(); ++i) targets.push_back({refs.TargetAt(i), refs.TargetComponentAt(i)});
        _copy._values.emplace_back(std::move(targets));
    }
    // cb is not const, so this picks the accessor that forgets bound methods; the source list
    // simply binds again when next invoked.
    void Visit(std::string_view, CallbackListBase& cb) override { _copy._values.emplace_back(cb.persistentCalls()); }
    void Visit(std::string_view, JsonSlot& slot) override {
        json j;
        // The slot's own type is not known here, so its value travels as JSON.
        slot.Write(j);
        _copy._values.emplace_back(std::move(j));
    }

private:
    FieldCopy& _copy;
};

// Plays recorded values into a component. Each Play makes a new player, so reading starts again
// from the first value.
class FieldPlayer final : public FieldVisitor {
public:
    FieldPlayer(FieldCopy& copy, const FieldCopy::Remap& remap) : _copy(copy), _remap(remap) {}
    void Visit(std::string_view, bool& v) override { Take(v); }
    void Visit(std::string_view, int& v) override { Take(v); }
    void Visit(std::string_view, unsigned& v) override { Take(v); }
    void Visit(std::string_view, long long& v) override { Take(v); }
    void Visit(std::string_view, float& v) override { Take(v); }
    void Visit(std::string_view, double& v) override { Take(v); }
    void Visit(std::string_view, std::string& v) override { Take(v); }
    void Visit(std::string_view, glm::vec2& v) override { Take(v); }
    void Visit(std::string_view, glm::vec3& v) override { Take(v); }
    void Visit(std::string_view, glm::vec4& v) override { Take(v); }
    void Visit(std::string_view, glm::quat& v) override { Take(v); }
    void Visit(std::string_view, RefSlot& ref) override {
        FieldCopy::RefValue target;
        if (!Take(target)) return;
        // A component reference is mapped as a component, so the copy points at the counterpart of
        // that very one and not just at the first match on the object.
        if (target.component) ref.AssignComponent(Map(target.component));
        else ref.Assign(Map(target.object));
    }
    void Visit(std::string_view, RefListSlot& refs) override {
        std::vector<FieldCopy::RefValue> targets;
        if (!Take(targets)) return;
        // After Take, so a failed take leaves the destination's list as it was.
        refs.Clear();
        for (const auto& t : targets) {
            if (t.component) refs.AppendComponent(Map(t.component));
            else refs.Append(Map(t.object));
        }
    }
    void Visit(std::string_view, CallbackListBase& cb) override {
        std::vector<PersistentCall> calls;
        if (!Take(calls)) return;
        // Only the target object needs remapping; component and method are names and hold for the
        // copy as well. A target already destroyed maps to null.
        for (auto& c : calls) c.target = Map(c.target.Get());
        // Assigning through this accessor also clears the methods the destination had bound to its
        // former calls.
        cb.persistentCalls() = std::move(calls);
    }
    void Visit(std::string_view, JsonSlot& slot) override {
        json j;
        if (Take(j)) slot.Read(j);
    }

private:
    template <class T>
    bool Take(T& out) {
        if (_index >= _copy._values.size()) return false;
        // The index moves on even when the type does not match, so one mismatch leaves that field
        // unchanged without shifting those after it.
        auto& v = _copy._values[_index++];
        if (auto* p = std::get_if<T>(&v)) {
            // Copied, not moved, so one recording can be played onto several components.
            out = *p;
            return true;
        }
        return false;
    }
    // An object outside the copied tree is not in the table and stays as it is, so the copy shares
    // it with the source.
    GameObject* Map(GameObject* target) const {
        if (!target) return nullptr;
        auto it = _remap.objects.find(target);
        return it == _remap.objects.end() ? target : it->second;
    }
    // Needs a non-null target, which both callers check. A copied component gives its counterpart,
    // and one on an object outside the tree gives itself.
    Component* Map(Component* target) const {
        if (auto it = _remap.components.find(target); it != _remap.components.end()) return it->second;
        // A component of the copied tree that was not copied has no counterpart.
        return _remap.objects.count(&target->gameObject()) ? nullptr : target;
    }
    FieldCopy& _copy;
    const FieldCopy::Remap& _remap;
    size_t _index = 0;
};

void FieldCopy::Record(Component& source) {
    // Cleared first so that a FieldCopy can be used again; leftovers would shift every position.
    _values.clear();
    FieldRecorder recorder(*this);
    source.Fields(recorder);
}

// remap should already list all copied objects and components: a reference to an object missing
// from it is taken as external and keeps pointing at the source.
void FieldCopy::Play(Component& destination, const Remap& remap) {
    FieldPlayer player(*this, remap);
    destination.Fields(player);
}

}  // namespace Engine
