#include "engine/core/callback_list.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"

namespace Engine {

void CallbackListBase::InvokePersistent(const CallArg& dynamicArg) const {
    for (const PersistentCall& call : _persistent) {
        GameObject* target = call.target.Get();
        if (!target) continue;  // the bound object is gone: nothing to call
        bool called = false;
        for (const auto& c : target->components()) {
            if (!call.component.empty() && c->typeName() != call.component) continue;
            MethodFinder finder(call.method);
            c->Methods(finder);
            if (!finder.found) continue;
            const bool hasStatic = !std::holds_alternative<std::monostate>(call.argument);
            finder.call(hasStatic ? call.argument : dynamicArg);
            called = true;
            break;
        }
        if (!called) {
            Log::Error("Callback on '{}': no method {}.{}", target->name(),
                       call.component.empty() ? "*" : call.component, call.method);
        }
    }
}

}  // namespace Engine
