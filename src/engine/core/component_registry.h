#pragma once
// Maps type names used in scene files to component factories.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Add(std::string name) {
        AddFactory(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    void AddFactory(std::string name, std::type_index type, Factory factory);

    bool Has(std::string_view name) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    // "" when the dynamic type of c was never registered.
    const std::string& NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, std::string> _nameByType;
};

}  // namespace Engine
