#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

std::vector<std::string>* g_trace = nullptr;

class Tracer : public Engine::Behaviour {
public:
    std::string label = "T";
    void Awake() override { g_trace->push_back(label + ".Awake"); }
    void OnEnable() override { g_trace->push_back(label + ".OnEnable"); }
    void Start() override { g_trace->push_back(label + ".Start"); }
    void Update() override { g_trace->push_back(label + ".Update"); }
    void OnDisable() override { g_trace->push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_trace->push_back(label + ".OnDestroy"); }
};

TEST(Lifecycle, CreationUpdateAndDestroyOrder) {
    std::vector<std::string> trace;
    g_trace = &trace;
    Engine::Runtime rt;
    auto* go = Engine::GameObject::Create("A");
    go->AddComponent<Tracer>();
    rt.Step(1.0f / 60);
    Engine::Destroy(go);
    rt.Step(1.0f / 60);
    std::vector<std::string> expected = {"T.Awake", "T.OnEnable", "T.Start", "T.Update", "T.Update", "T.OnDisable", "T.OnDestroy"};
    EXPECT_EQ(trace, expected);
    g_trace = nullptr;
}

}  // namespace
