/*
 * Answers a component's queries from its GameObject, the type registry and its own Methods().
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"

namespace Engine {

Component::~Component() { MarkDead(); }

// These forwards dereference _gameObject unchecked, and it starts out null, so they need a
// component that already has its object.
Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view t) const { return _gameObject->CompareTag(t); }

const std::string& Component::typeName() const { return Runtime::Current().registry().NameOf(*this); }

bool Component::SendMessage(std::string_view method) {
    MethodFinder finder(method);
    Methods(finder);
    if (!finder.found) return false;
    // There is no argument to pass on, so the method gets a default CallArg.
    finder.call(CallArg());
    return true;
}

}  // namespace Engine
