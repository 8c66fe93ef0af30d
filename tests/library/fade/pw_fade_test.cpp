/*
 * Runs fade coroutines on canvas groups, images, texts and sprites with a fixed frame time, and
 * compares the result with values worked out by hand. A component on the scene's object starts
 * each fade, which runs at once up to its first wait and then goes on once per step. The tests
 * also cover which clock a fade follows and what ends it early: a bad duration, a lost target or
 * its owner being disabled.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "library/utils/pw_fade.h"

namespace {

using PebblewickGames::Library::Utils::PWFade;

// Sixty steps make one second, so the step counts below can be read as progress: 15 steps of a 1 s
// fade are 0.25.
constexpr float kDt = 1.0f / 60.0f;

// Owns the fades: they end with it.
class Runner : public Engine::Behaviour {};

// The runtime comes first because the objects after it are created inside it.
struct FadeScene {
    Engine::Runtime rt;
    Engine::GameObject* go = Engine::GameObject::Create("Banner");
    Runner* runner = go->AddComponent<Runner>();
    Engine::CanvasGroup* group = go->AddComponent<Engine::CanvasGroup>();
    FadeScene() { rt.Step(kDt); }  // a frame has passed: frame times are 1/60 from here
    void Step(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kDt);
    }
};

TEST(PWFade, CanvasGroupFollowsTheSmoothStep) {
    // From 1 to 0 over 1 s: each started frame shows the value at its progress.
    struct Case {
        int frames;
        float alpha;
    };
    // The curve is t * t * (3 - 2 * t). At 0.25 that is 0.0625 * 2.5 = 0.15625, and at 0.75 it is
    // 0.84375, so a fade from 1 to 0 stands at 0.15625 after 45 frames.
    const Case cases[] = {
        {0, 1.0f},
        {15, 1.0f - 0.15625f},  // progress 0.25: above three quarters
        {30, 0.5f},             // progress 0.5
        {45, 0.15625f},
        {60, 0.0f},             // the last step sets exactly the end value
    };
    for (const Case& c : cases) {
        FadeScene s;
        s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, 1.0f, 0.0f, false));
        s.Step(c.frames);
        EXPECT_NEAR(s.group->alpha, c.alpha, 1e-4f) << c.frames;
    }
    FadeScene s;
    auto routine = s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, 1.0f, 0.0f, false));
    // Two frames beyond the full second, so that the coroutine has returned as well as reached its
    // end value.
    s.Step(62);
    EXPECT_EQ(s.group->alpha, 0.0f);
    EXPECT_FALSE(routine.running());
}

TEST(PWFade, ZeroOrBadDurationEndsOnTheNextStepEvenWhilePaused) {
    // NaN compares false with every number, so a plain test for zero or less would miss it. With
    // the game clock stopped, waiting for time to pass would never end any of the three.
    for (float duration : {0.0f, -1.0f, NAN}) {
        FadeScene s;
        Engine::Time::SetTimeScale(0);  // game clock stopped: frame time 0 on the game clock
        auto routine = s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, duration, 0.25f, false));
        EXPECT_EQ(s.group->alpha, 1.0f) << duration;  // the first frame shows the start value
        s.Step(1);
        EXPECT_EQ(s.group->alpha, 0.25f) << duration;
        EXPECT_FALSE(routine.running()) << duration;
    }
}

TEST(PWFade, UnscaledCanvasGroupRunsWhileTheGameIsPausedColourFadesDoNot) {
    FadeScene s;
    auto* image = s.go->AddComponent<Engine::Image>();
    Engine::Time::SetTimeScale(0);
    s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, 1.0f, 0.0f, true));
    // Takes no choice of clock and follows the game clock, unlike the canvas group fade above,
    // which is told to ignore it.
    s.runner->StartCoroutine(PWFade::FadeImage(image, 1.0f, glm::vec4(1, 0, 0, 0)));
    s.Step(30);
    EXPECT_NEAR(s.group->alpha, 0.5f, 1e-4f);
    // The colour jumped; the alpha moved only by the one frame that was running when it started.
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(1, 0, 0));
    // One frame is a progress of 1/60, which the curve turns into about 0.0008, leaving an alpha
    // near 0.9992.
    EXPECT_GT(image->color.a, 0.999f);
    Engine::Time::SetTimeScale(1);
    s.Step(62);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 0));
}

TEST(PWFade, ColourFadesSmoothOnlyTheAlpha) {
    FadeScene s;
    auto* text = s.go->AddComponent<Engine::Text>();
    text->color = {0, 0, 0, 0};
    auto* sprite = Engine::GameObject::Create("Coin")->AddComponent<Engine::SpriteRenderer>();
    sprite->SetColor({1, 1, 1, 1});
    s.runner->StartCoroutine(PWFade::FadeText(text, 2.0f, {0, 0.5f, 1, 1}));
    s.runner->StartCoroutine(PWFade::FadeSprite(sprite, 2.0f, {1, 0.8f, 0, 0}));
    s.Step(30);  // progress 0.25
    EXPECT_EQ(glm::vec3(text->color), glm::vec3(0, 0.5f, 1));
    EXPECT_NEAR(text->color.a, 0.15625f, 1e-4f);
    EXPECT_EQ(glm::vec3(sprite->color()), glm::vec3(1, 0.8f, 0));
    EXPECT_NEAR(sprite->color().a, 1 - 0.15625f, 1e-4f);
    // Together with the first 30 this makes 130 frames, about 2.17 s, which is past the 2 s of
    // both fades.
    s.Step(100);
    EXPECT_EQ(text->color, glm::vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(sprite->color(), glm::vec4(1, 0.8f, 0, 0));
}

TEST(PWFade, SameStartAndEndHoldsTheValueForTheWholeDuration) {
    FadeScene s;
    s.group->alpha = 0.7f;
    auto routine = s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, 0.5f, 0.7f, false));
    // The fade lasts 30 frames. It must still be running after 20 and be over after 35, so equal
    // ends are no reason to finish early for code that waits on it.
    s.Step(20);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.7f);
    EXPECT_TRUE(routine.running());
    s.Step(15);
    EXPECT_FALSE(routine.running());
}

TEST(PWFade, DestroyedTargetEndsTheFadeQuietly) {
    FadeScene s;
    // The target sits on its own object, so destroying it leaves the runner alive and only the
    // lost target can end the fade.
    auto* other = Engine::GameObject::Create("Panel");
    auto* group = other->AddComponent<Engine::CanvasGroup>();
    auto routine = s.runner->StartCoroutine(PWFade::FadeCanvasGroup(group, 1.0f, 0.0f, false));
    s.Step(5);
    Engine::Destroy(other);
    s.Step(2);
    EXPECT_FALSE(routine.running());

    auto none = s.runner->StartCoroutine(PWFade::FadeImage(nullptr, 1.0f, glm::vec4(1)));
    // No step is needed: with a null target the routine is over by the time StartCoroutine
    // returns.
    EXPECT_FALSE(none.running());
}

TEST(PWFade, FadeEndsWithTheComponentThatRunsIt) {
    FadeScene s;
    auto routine = s.runner->StartCoroutine(PWFade::FadeCanvasGroup(s.group, 1.0f, 0.0f, false));
    s.Step(10);
    // After 10 of 60 frames the alpha is about 0.93, still in mid-fade, so any further progress
    // would show as a change.
    const float frozen = s.group->alpha;
    s.runner->SetEnabled(false);
    s.Step(10);
    EXPECT_FALSE(routine.running());
    EXPECT_EQ(s.group->alpha, frozen);
}

}  // namespace
