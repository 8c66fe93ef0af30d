/*
 * Derives a bare class name from a mangled one.
 */
#include "library/utils/singleton.h"

namespace PebblewickGames::Library::Utils::detail {

std::string ShortTypeName(const char* mangled) {
    std::string name = Engine::detail::Demangle(mangled);
    // "A::B::C" becomes "C"; a name without "::" stays whole.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace PebblewickGames::Library::Utils::detail
