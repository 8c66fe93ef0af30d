/*
 * Keeps three tables that AddFactory fills together: one from name to factory, for creating
 * components, and two from C++ type to name and contact hooks, for asking about existing ones.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/component.h"

namespace Engine {

// A repeated name replaces its factory. A type added under two names can be created by either, but
// NameOf gives the later one.
void ComponentRegistry::AddFactory(std::string name, std::type_index type, Factory factory, ContactHooks hooks) {
    _nameByType[type] = name;
    _hooksByType[type] = hooks;
    _byName[name] = Entry{name, std::move(factory)};
}

bool ComponentRegistry::Has(std::string_view name) const { return _byName.find(name) != _byName.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = _byName.find(name);
    if (it == _byName.end()) return nullptr;
    return it->second.factory();
}

const std::string& ComponentRegistry::NameOf(const Component& c) const {
    static const std::string empty;
    // typeid on a polymorphic reference gives the most derived type, so an unregistered subclass
    // does not pass for its base.
    auto it = _nameByType.find(std::type_index(typeid(c)));
    return it == _nameByType.end() ? empty : it->second;
}

ContactHooks ComponentRegistry::ContactHooksOf(const Component& c) const {
    auto it = _hooksByType.find(std::type_index(typeid(c)));
    return it == _hooksByType.end() ? kAllContactHooks : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _byName) names.push_back(name);
    // Hash order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
