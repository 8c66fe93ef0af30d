/*
 * Finds the component methods that scene entries name and calls them. InvokePersistent walks
 * _persistent, skips entries whose target is gone and asks Bind for the method; Bind reuses the
 * lookup kept in _bound when Matches accepts it, and otherwise searches again through
 * FindBoundMethod. _bound is a cache filled from const calls, and its entries line up by index
 * with _persistent.
 */
#include "engine/core/callback_list.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"

namespace Engine {

std::function<void(const CallArg&)> FindBoundMethod(const GameObject& target, const std::string& component,
                                                    const std::string& method, Component** owner) {
    for (const auto& c : target.components()) {
        if (!component.empty() && c->typeName() != component) continue;
        // Made anew for each component, so that found tells of this component alone.
        MethodFinder finder(method);
        c->Methods(finder);
        if (finder.found) {
            if (owner) *owner = c.get();
            return std::move(finder.call);
        }
    }
    return {};
}

bool CallbackListBase::BoundMethod::Matches(const GameObject& target, const PersistentCall& c) const {
    // A failed lookup is kept too: with no call there is no owner to check, so a missing method is
    // not searched for again until the target, its stamp or the names change.
    return object == &target && componentsStamp == target.componentsStamp() && (owner || !call) &&
           method == c.method && component == c.component;
}

const CallbackListBase::BoundMethod& CallbackListBase::Bind(size_t index, const GameObject& target) const {
    // Equal sizes do not prove the entries unchanged; Matches catches one edited in place.
    if (_bound.size() != _persistent.size()) _bound.assign(_persistent.size(), BoundMethod{});
    BoundMethod& b = _bound[index];
    const PersistentCall& c = _persistent[index];
    if (b.Matches(target, c)) return b;
    Component* owner = nullptr;
    auto found = FindBoundMethod(target, c.component, c.method, &owner);
    b.call = found ? std::make_shared<const std::function<void(const CallArg&)>>(std::move(found)) : nullptr;
    b.owner = owner;
    b.object = &target;
    b.componentsStamp = target.componentsStamp();
    b.component = c.component;
    b.method = c.method;
    return b;
}

void CallbackListBase::InvokePersistent(const CallArg& dynamicArg) const {
    // By index, each bound method held while it runs: a call may edit this very list.
    for (size_t i = 0; i < _persistent.size(); ++i) {
        const PersistentCall& call = _persistent[i];
        GameObject* target = call.target.Get();
        if (!target) continue;  // the bound object is gone: nothing to call
        if (const auto method = Bind(i, *target).call) {
            const bool hasStatic = !std::holds_alternative<std::monostate>(call.argument);
            (*method)(hasStatic ? call.argument : dynamicArg);
        } else {
            Log::Error("Callback on '{}': no method {}.{}", target->name(),
                       call.component.empty() ? "*" : call.component, call.method);
        }
    }
}

}  // namespace Engine
