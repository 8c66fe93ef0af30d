/*
 * Turns a mangled type name into a short label without its namespaces.
 */
#include "engine/core/field_visitor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::detail {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && out) ? out.get() : mangled;
    // "Engine::Transform" becomes "Transform".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace Engine::detail
