// Callback lists: scene-bound entries reach the method they name, bound once and bound again when
// the entry or the target's components change; listeners with an owner stop with it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/callback_list.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"

namespace {

struct Pump : Engine::Behaviour {
    std::vector<std::string>* heard = nullptr;
    std::string label = "pump";
    void Methods(Engine::MethodVisitor& m) override {
        m("Open", [this] { heard->push_back(label + ".Open"); });
        m("SetPrice", [this](float p) { heard->push_back(label + ".SetPrice " + std::to_string(static_cast<int>(p))); });
    }
};

struct CallbackLists : ::testing::Test {
    Engine::Runtime rt;
    std::vector<std::string> heard;
    Engine::GameObject* target = nullptr;
    Pump* AddPump(const std::string& label) {
        auto* p = static_cast<Pump*>(target->AddComponent("Pump"));
        p->heard = &heard;
        p->label = label;
        return p;
    }
    void SetUp() override {
        rt.registry().Add<Pump>("Pump");
        target = Engine::GameObject::Create("Island");
    }
};

TEST_F(CallbackLists, BoundEntriesFollowTheirTargetsComponentsAndEdits) {
    Pump* first = AddPump("first");
    Engine::CallbackList<float> onPrice;
    onPrice.AddPersistentCall({target, "Pump", "SetPrice", Engine::CallArg()});
    onPrice.Invoke(3);
    onPrice.Invoke(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.SetPrice 3", "first.SetPrice 4"}));

    // The bound component goes and another takes its place: the entry reaches the new one.
    heard.clear();
    rt.DestroyImmediate(first);
    AddPump("second");
    onPrice.Invoke(5);
    EXPECT_EQ(heard, std::vector<std::string>{"second.SetPrice 5"});

    // The entry edited in place (and through a kept reference, after a call) names another method.
    heard.clear();
    auto& calls = onPrice.persistentCalls();
    calls[0].method = "Open";
    onPrice.Invoke(6);
    calls[0].method = "SetPrice";
    onPrice.Invoke(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"second.Open", "second.SetPrice 7"}));

    // A copy of the list (as Instantiate makes) keeps calling the same target.
    heard.clear();
    Engine::CallbackList<float> copy = onPrice;
    copy.Invoke(8);
    EXPECT_EQ(heard, std::vector<std::string>{"second.SetPrice 8"});

    // Its target gone, the entry calls nothing.
    heard.clear();
    Engine::DestroyImmediate(target);
    onPrice.Invoke(9);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CallbackLists, AListenerWhoseOwnerIsDestroyedIsNotCalled) {
    struct Display : Engine::Behaviour {
        int shown = 0;
    };
    auto* display = Engine::GameObject::Create("Display")->AddComponent<Display>();
    auto* sign = Engine::GameObject::Create("Sign")->AddComponent<Display>();
    Engine::CallbackList<int> onPaid;
    int unguarded = 0;
    onPaid.AddListener(display, [display](int v) { display->shown += v; });
    onPaid.AddListener(sign, [sign](int v) { sign->shown += v; });
    onPaid.AddListener([&unguarded](int v) { unguarded += v; });
    onPaid.Invoke(2);
    EXPECT_EQ(display->shown, 2);
    EXPECT_EQ(onPaid.ListenerCount(), 3u);

    // The display's object goes (with the end-of-frame destruction); the sign's component goes at once.
    Engine::Destroy(&display->gameObject());
    rt.Step(0.02f);
    rt.DestroyImmediate(sign);
    EXPECT_EQ(onPaid.ListenerCount(), 1u);
    onPaid.Invoke(3);  // under ASan, calling either of them would read freed memory
    EXPECT_EQ(unguarded, 5);

    // An owner destroyed by an earlier listener of the same call is not called either.
    auto* late = Engine::GameObject::Create("Late")->AddComponent<Display>();
    Engine::CallbackList<> onClose;
    onClose.AddListener([late] { Engine::DestroyImmediate(&late->gameObject()); });
    bool called = false;
    onClose.AddListener(late, [&called] { called = true; });
    onClose.Invoke();
    EXPECT_FALSE(called);
}

}  // namespace
