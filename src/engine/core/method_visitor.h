#pragma once
// Methods a component offers by name, for delayed calls (Invoke), scene callback lists and
// animation events:
//
//   void Methods(Engine::MethodVisitor& m) override {
//       m("RemoveOnBoarding", [this] { RemoveOnBoarding(); });
//       m("SetPrice", [this](float p) { SetPrice(p); });
//   }
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

#include "engine/core/call_arg.h"

namespace Engine {

class MethodVisitor {
public:
    virtual ~MethodVisitor() = default;
    virtual void Visit(std::string_view name, ArgKind kind, const std::function<void(const CallArg&)>& call) = 0;

    template <class F>
    void operator()(std::string_view name, F&& f) {
        Add(name, std::function(std::forward<F>(f)));
    }

private:
    void Add(std::string_view name, std::function<void()> f) {
        Visit(name, ArgKind::None, [f = std::move(f)](const CallArg&) { f(); });
    }
    template <class A>
    void Add(std::string_view name, std::function<void(A)> f) {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_reference_v<A> && IsObjectArg<D>()) {
            // An object taken by reference: called only when the argument is an object of that type.
            Visit(name, ArgKind::Object, [f = std::move(f)](const CallArg& a) {
                if (D* p = CallArgAs<D*>(a)) f(*p);
            });
        } else {
            Visit(name, ArgKindOf<D>(), [f = std::move(f)](const CallArg& a) { f(CallArgAs<D>(a)); });
        }
    }
};

// Finds one method by name; used by the runtime for calls by name.
class MethodFinder final : public MethodVisitor {
public:
    explicit MethodFinder(std::string_view wanted) : _wanted(wanted) {}
    void Visit(std::string_view name, ArgKind kind, const std::function<void(const CallArg&)>& call) override {
        if (!found && name == _wanted) {
            found = true;
            this->kind = kind;
            this->call = call;
        }
    }
    bool found = false;
    ArgKind kind = ArgKind::None;
    std::function<void(const CallArg&)> call;

private:
    std::string_view _wanted;
};

}  // namespace Engine
