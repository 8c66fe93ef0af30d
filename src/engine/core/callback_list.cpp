#include "engine/core/callback_list.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"

namespace Engine {

std::function<void(const CallArg&)> FindBoundMethod(const GameObject& target, const std::string& component,
                                                    const std::string& method) {
    for (const auto& c : target.components()) {
        if (!component.empty() && c->typeName() != component) continue;
        MethodFinder finder(method);
        c->Methods(finder);
        if (finder.found) return std::move(finder.call);
    }
    return {};
}

void CallbackListBase::InvokePersistent(const CallArg& dynamicArg) const {
    for (const PersistentCall& call : _persistent) {
        GameObject* target = call.target.Get();
        if (!target) continue;  // the bound object is gone: nothing to call
        if (auto method = FindBoundMethod(*target, call.component, call.method)) {
            const bool hasStatic = !std::holds_alternative<std::monostate>(call.argument);
            method(hasStatic ? call.argument : dynamicArg);
        } else {
            Log::Error("Callback on '{}': no method {}.{}", target->name(),
                       call.component.empty() ? "*" : call.component, call.method);
        }
    }
}

}  // namespace Engine
