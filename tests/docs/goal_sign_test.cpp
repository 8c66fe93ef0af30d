// The worked example of docs/adding-a-component.md, built and played: the component registered as
// the guide says, in the scene file the guide shows, stepped headless.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/text_mesh.h"
#include "engine/particles/particle_system.h"
#include "game/boot/component_catalog.h"
#include "goal_sign.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;

// Returns the whole file as text; a path that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through the event manager rather than calling the sign, so it also checks that the sign has
// subscribed. The sign reads only the type, the quantity and the added flag; the remaining
// arguments just fill the event.
void Pick(ItemType type, double quantity, bool added = true) {
    Utils::EventManager::TriggerEvent(PickableItemEvent{{type, quantity}, added, 0, 0, "test"});
}

TEST(GoalSign, CountsCollectedMoneyAndTellsTheSceneAtTheGoal) {
    Testing::TempDir assets{"goal-sign"};
    assets.Write("scenes/index.json", R"({ "scenes": ["goal_sign_demo"] })");
    assets.Write("scenes/goal_sign_demo.json", ReadFile(FORECOURT_DOCS_EXAMPLE "/goal_sign_demo.json"));
    Engine::RuntimeOptions options;
    options.assetsDir = assets.path();
    Engine::Runtime rt(options);
    PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
    rt.registry().Add<GoalSign>("GoalSign");  // the module's Register...Components line

    // Set up before the scene loads, so that messages from loading and from the first step are
    // both counted.
    Testing::LogCapture logs;
    ASSERT_TRUE(rt.scenes().LoadScene("goal_sign_demo"));
    rt.Step(1.0f / 60);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0) << logs.Dump();
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 0) << logs.Dump();

    auto* sign = Engine::GameObject::Find("GoalSign")->GetComponent<GoalSign>();
    auto* label = Engine::GameObject::Find("Label")->GetComponent<Engine::TextMesh>();
    auto* confetti = Engine::GameObject::Find("Confetti")->GetComponent<Engine::ParticleSystem>();
    ASSERT_TRUE(sign && label && confetti);
    // The 50 must come from the scene file, as the field's own default is 100; this shows that the
    // goal and the label were both bound.
    EXPECT_EQ(label->text(), "0 / 50");

    struct Step {
        ItemType type;
        double quantity;
        bool added;
        const char* text;
        bool confettiPlays;
    };
    // The rows build on one another, so their order matters: the total goes 30, 30, 30, then 50,
    // which meets the goal exactly.
    const Step steps[] = {
        {ItemType::Gold, 30, true, "30 / 50", false},
        {ItemType::Star, 100, true, "30 / 50", false},   // stars are no money
        {ItemType::Gold, 500, false, "30 / 50", false},  // a total set from outside is no collection
        {ItemType::Gold, 20, true, "GOAL!", true},       // the bound Play runs once
    };
    for (const Step& s : steps) {
        Pick(s.type, s.quantity, s.added);
        rt.Step(1.0f / 60);
        EXPECT_EQ(label->text(), s.text) << s.quantity;
        EXPECT_EQ(confetti->isPlaying(), s.confettiPlays) << s.quantity;
    }
    EXPECT_TRUE(sign->IsGoalReached());

    // ResetCount rewrites the label itself, so the text can be checked without another step.
    sign->ResetCount();
    EXPECT_EQ(label->text(), "0 / 50");
    EXPECT_FALSE(sign->IsGoalReached());
}

}  // namespace
