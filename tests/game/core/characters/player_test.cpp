/*
 * Runs the player inside a full station world and feeds it as a user would, by finger, stick or
 * keys, then steps frames and reads back position, facing, states and animation. Other tests raise
 * UI, pause and equip events, or call the death and level-finish methods directly. Most cases
 * build their own world, so one case's state does not reach the next. Input needs a fixed order:
 * press, step one frame, move the stick, then step again, because the touch passes through a
 * transitional state first.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "library/control/pw_touch_following_joystick.h"
#include "game/core/zones/equip_item_zone.h"
#include "engine/core/time.h"
#include "game/core/flow/gameplay_controller.h"
#include "library/utils/event_manager.h"
#include "station_world.h"

namespace {

using namespace StationTesting;

struct Stopper : IPlayerStopper {};

// Holds the stick for `seconds` and returns the planar distance walked during the last second.
float WalkedInLastSecond(StationWorld& w, glm::vec2 stick, float seconds) {
    w.Press();
    w.Frames(1);
    w.Stick(stick);
    w.Seconds(seconds - 1);
    const glm::vec3 a = w.BodyPosition();
    w.Seconds(1);
    const glm::vec3 b = w.BodyPosition();
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

TEST(Player, WalksAwayFromTheCameraAtItsSpeedTimesDeflection) {
    struct Case {
        const char* name;
        glm::vec2 stick;
        float timeScale;
        // Added to MoveSpeed before the deflection is applied: with 2 extra and the stick at 0.5,
        // the expected distance is (MoveSpeed + 2) * 0.5, so the extra is halved as well.
        float hoverboard;  // extra speed worn
        float expectedFactor;
    };
    const Case cases[] = {
        {"full up", {0, 0.999f}, 1, 0, 0.999f},
        {"half up", {0, 0.5f}, 1, 0, 0.5f},
        {"half up on a hoverboard", {0, 0.5f}, 1, 2, 0.5f},
        {"full up at half time scale: real-time speed", {0, 0.999f}, 0.5f, 0, 0.999f},
    };
    for (const Case& c : cases) {
        StationWorld w;
        ASSERT_NE(w.player, nullptr);
        w.player->EquipItemAdditionalMoveSpeed = c.hoverboard;
        // The scale is set through a static call rather than on this world, so the end of the loop
        // body puts it back to 1 for the next case.
        Engine::Time::SetTimeScale(c.timeScale);
        const glm::vec3 start = w.BodyPosition();
        const float walked = WalkedInLastSecond(w, c.stick, 2);
        const glm::vec3 end = w.BodyPosition();
        EXPECT_NEAR(walked, (w.player->MoveSpeed + c.hoverboard) * c.expectedFactor, 0.15f) << c.name;
        // The player walks for two seconds in all, so a metre is a low bar that checks the
        // direction; the line above checks the speed.
        EXPECT_GT(end.z - start.z, 1.0f) << c.name;              // away from the camera (+Z)
        EXPECT_NEAR(end.x, start.x, 0.05f) << c.name;            // not sideways
        EXPECT_EQ(w.player->Status().CurrentState(), CharacterStatus::Running) << c.name;
        Engine::Time::SetTimeScale(1);
    }
}

// The keys push the scene's joystick all the way, diagonals normalised, whatever the window.
TEST(Player, KeyboardGivesAFullJoystickPushAtEveryWindowSize) {
    using Engine::InputKey;
    struct Case {
        const char* name;
        std::vector<InputKey> keys;
        glm::vec2 value;  // (0, 0): the keys cancel out and no finger lands
    };
    // One over the square root of two: a diagonal of two full keys has length 1, not 1.414.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"W", {InputKey::Up}, {0, 1}},
        {"S", {InputKey::Down}, {0, -1}},
        {"A", {InputKey::Left}, {-1, 0}},
        {"D", {InputKey::Right}, {1, 0}},
        {"W+D", {InputKey::Up, InputKey::Right}, {d, d}},
        {"W+A", {InputKey::Up, InputKey::Left}, {-d, d}},
        {"S+D", {InputKey::Down, InputKey::Right}, {d, -d}},
        {"S+A", {InputKey::Down, InputKey::Left}, {-d, -d}},
        {"W+S", {InputKey::Up, InputKey::Down}, {0, 0}},
        {"A+D", {InputKey::Left, InputKey::Right}, {0, 0}},
    };
    const glm::vec2 windows[] = {{540, 960}, {960, 540}};  // the desktop's default, and landscape
    for (glm::vec2 window : windows) {
        // One world serves all key cases for a window size, so each case has to release its keys
        // and see the stick back at zero before the next begins.
        StationWorld w;
        auto& input = Engine::InputSystem::Current();
        input.SetScreenSize(window);
        w.Frames(1);
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " at " + std::to_string(int(window.x)) + "x" +
                                     std::to_string(int(window.y));
            for (InputKey k : c.keys) input.Key(k, true);
            w.Frames(3);  // lands, leans, is read
            const glm::vec2 v = w.player->Joystick->JoystickValue();
            EXPECT_NEAR(v.x, c.value.x, 1e-4f) << name;
            EXPECT_NEAR(v.y, c.value.y, 1e-4f) << name;
            // Opposite keys give exactly (0, 0), and then the player must see no touch at all,
            // rather than a touch with no deflection.
            const bool pushed = c.value != glm::vec2(0.0f);
            EXPECT_EQ(w.player->CurrentTouchStatus(), pushed ? TouchStatus::Touching : TouchStatus::NotTouching)
                << name;
            if (pushed) {
                EXPECT_NEAR(glm::length(v), 1, 1e-4f) << name;
                EXPECT_NEAR(w.player->LastJoystickPercentage, 1, 1e-4f) << name;
                // The finger never leaves the window.
                ASSERT_EQ(input.touchCount(), 1) << name;
                const glm::vec2 p = input.touches()[0].position;
                EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= window.x && p.y <= window.y) << name;
            }
            for (InputKey k : c.keys) input.Key(k, false);
            // The release also takes frames to work through. Without them the next case would
            // start from the previous push.
            w.Frames(2);
            EXPECT_EQ(w.player->Joystick->JoystickValue(), glm::vec2(0.0f)) << name;
        }
        // Held, W walks the player at its full speed.
        input.Key(InputKey::Up, true);
        // Gives the walk time to reach its steady speed, so the second measured below holds no
        // start-up.
        w.Seconds(1.5f);
        const glm::vec3 a = w.BodyPosition();
        w.Seconds(1);
        const glm::vec3 b = w.BodyPosition();
        EXPECT_NEAR(glm::length(glm::vec2(b.x - a.x, b.z - a.z)), w.player->MoveSpeed, 0.1f) << window.x;
        input.Key(InputKey::Up, false);
    }
}

TEST(Player, TouchStatesTakeOneTransitionalFrameAndMotionStartsOnTouching) {
    StationWorld w;
    const glm::vec3 start = w.BodyPosition();
    w.Press();
    w.Frames(1);
    EXPECT_EQ(w.player->CurrentTouchStatus(), TouchStatus::JustTouching);
    // In the transitional frame the finger is down but the player has not moved sideways yet;
    // motion waits for Touching.
    EXPECT_EQ(w.BodyPosition().x, start.x);
    w.Stick({1, 0});
    w.Frames(1);
    EXPECT_EQ(w.player->CurrentTouchStatus(), TouchStatus::Touching);
    w.Seconds(0.5f);
    EXPECT_GT(w.BodyPosition().x, start.x + 0.5f);  // steered to the camera's right
    w.Lift();
    w.Frames(1);
    EXPECT_EQ(w.player->CurrentTouchStatus(), TouchStatus::JustNotTouching);
    // Taken in the JustNotTouching frame, after the last step of the walk, so any drift measured
    // later would be movement after the release.
    const glm::vec3 released = w.BodyPosition();
    w.Frames(1);
    EXPECT_EQ(w.player->CurrentTouchStatus(), TouchStatus::NotTouching);
    w.Seconds(0.5f);
    // Movement stops in the first frame after the release (gravity may settle it a hair).
    EXPECT_NEAR(glm::length(glm::vec2(w.BodyPosition().x - released.x, w.BodyPosition().z - released.z)), 0, 1e-3f);
    EXPECT_EQ(w.player->Status().CurrentState(), CharacterStatus::Idle);
}

TEST(Player, AfterAReleaseItStandsButKeepsTurningToTheLastDirection) {
    StationWorld w;
    const glm::vec3 facing = w.Body().forward();
    // The turn must have a way to go, or the final check on the facing would pass without any
    // turning.
    ASSERT_LT(facing.x, 0.5f);  // not yet facing the camera's right
    w.Press();
    w.Frames(1);
    w.Stick({1, 0});
    // Two frames are enough for the stick to be read but not for the turn to finish. The three
    // asserts below confirm this, since the test means nothing once the player already faces
    // right.
    w.Frames(2);  // the stick is read, the turn has only begun
    ASSERT_EQ(w.player->CurrentTouchStatus(), TouchStatus::Touching);
    ASSERT_GT(w.player->LastJoystickPercentage, 0.5f);
    ASSERT_LT(w.Body().forward().x, 0.9f);
    w.Lift();
    w.Frames(1);
    const glm::vec3 released = w.BodyPosition();
    // The finger is up for this whole second, so the turn that completes here can only follow the
    // direction remembered from before the release.
    w.Seconds(1);
    EXPECT_NEAR(glm::length(glm::vec2(w.BodyPosition().x - released.x, w.BodyPosition().z - released.z)), 0, 1e-3f);
    EXPECT_GT(w.Body().forward().x, 0.999f);
}

// Standing still, the player leaves its Transform alone: a write every frame would move its labels
// and colliders for the UI and physics. It still turns when the stick says so.
TEST(Player, StandingStillItsBodyIsNotWrittenAndItStillTurns) {
    StationWorld w;
    // The first second lets the start settle, so the version taken next belongs to a player at
    // rest.
    w.Seconds(1);
    const unsigned long long still = w.Body().version();
    w.Seconds(1);
    EXPECT_EQ(w.Body().version(), still);
    w.Press();
    w.Frames(1);
    w.Stick({1, 0});
    w.Seconds(1);
    // Guards against a skip that goes too far: the body must still be written once there is a new
    // direction to turn to.
    EXPECT_GT(w.Body().forward().x, 0.999f);
    EXPECT_NE(w.Body().version(), still);
}

TEST(Player, StoppersOpenScreensAndPauseHoldItStill) {
    enum class Hold { Stopper, StationScreen, Paused };
    // The three holds are set separately, each in its own world, so each one must be enough by
    // itself to stop the player.
    for (Hold hold : {Hold::Stopper, Hold::StationScreen, Hold::Paused}) {
        StationWorld w;
        Stopper stopper;
        auto* gameplay = GameplayController::Instance();
        if (hold == Hold::Stopper) gameplay->AddPlayerStopper(&stopper);
        if (hold == Hold::StationScreen) Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Shown, {}});
        if (hold == Hold::Paused) Utils::EventManager::TriggerEvent(SdkPauseEvent{true});
        EXPECT_FALSE(w.player->CanMove());
        const glm::vec3 start = w.BodyPosition();
        const glm::quat facing = w.Body().rotation();
        // The finger goes down while the hold is active and is not lifted again, so the later walk
        // shows that freeing needs no new press.
        w.Press();
        w.Frames(1);
        w.Stick({1, 0});
        w.Seconds(1);
        EXPECT_NEAR(glm::distance(w.BodyPosition(), start), 0, 1e-4f) << static_cast<int>(hold);
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared with 1. This shows that a held player does not turn either.
        EXPECT_NEAR(std::abs(glm::dot(w.Body().rotation(), facing)), 1, 1e-5f) << static_cast<int>(hold);
        // Freed, the same finger walks it.
        if (hold == Hold::Stopper) gameplay->RemovePlayerStopper(&stopper);
        if (hold == Hold::StationScreen) Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Closed, {}});
        if (hold == Hold::Paused) Utils::EventManager::TriggerEvent(SdkPauseEvent{false});
        w.Seconds(0.5f);
        // Half a second is enough to cover a metre if the walk resumes promptly when the hold
        // ends.
        EXPECT_GT(glm::distance(w.BodyPosition(), start), 1.0f) << static_cast<int>(hold);
    }
}

// The open panel is one slot: the last Shown fills it and a Closed empties it, however many Shown
// came before (a panel raises Shown again each time it is asked to show).
TEST(Player, OneClosedPanelFreesThePlayerEvenAfterRepeatedShows) {
    StationWorld w;
    // Two Shown events against a single Closed: a counter would still stand at 1 and hold the
    // player, while a slot is empty.
    for (int i = 0; i < 2; ++i) Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Shown, {}});
    EXPECT_FALSE(w.player->CanMove());
    Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Closed, {}});
    EXPECT_TRUE(w.player->CanMove());
    // A Closed with nothing open leaves the next Shown holding the player.
    Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Closed, {}});
    Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Shown, {}});
    EXPECT_FALSE(w.player->CanMove());
}

// The player wears what the zone lends: its equipped type decides whether that is a hoverboard.
TEST(Player, WearsTheEquippedTypeOfTheZone) {
    struct Case {
        EquippedItemType type;
        bool hoverboard;
    };
    // The None case still fills EquipItemZone, so wearing a zone and riding a hoverboard are
    // checked as two separate things.
    for (Case c : {Case{EquippedItemType::Hoverboard, true}, Case{EquippedItemType::None, false}}) {
        StationWorld w;
        auto* zone = Engine::GameObject::Create("EquipZone")->AddComponent<EquipItemZone>();
        SetFields(*zone, {{"_equipZoneName", "zone"}, {"_equipType", static_cast<int>(c.type)}});
        const int type = static_cast<int>(c.type);
        Utils::EventManager::TriggerEvent(EquipItemEvent{true, zone});
        EXPECT_EQ(w.player->EquipItemZone, zone) << type;
        EXPECT_EQ(w.player->IsHoverboarding(), c.hoverboard) << type;
        EXPECT_FLOAT_EQ(w.player->EquipItemAdditionalMoveSpeed, c.hoverboard ? w.player->HoverboardAdditionalSpeed : 0)
            << type;
        // The board's object is optional on the player, so its visibility is checked only where it
        // is set.
        if (w.player->HoverBoard) {
            EXPECT_EQ(w.player->HoverBoard->gameObject().activeSelf(), c.hoverboard) << type;
        }
        EXPECT_EQ(w.player->CurrentAnimation(), c.hoverboard ? "hoverboard idle 1" : "Idle") << type;
        // The same zone is handed back with false, which must clear both the zone and the extra
        // speed, whatever type was worn.
        Utils::EventManager::TriggerEvent(EquipItemEvent{false, zone});
        EXPECT_EQ(w.player->EquipItemZone, nullptr) << type;
        EXPECT_FALSE(w.player->IsHoverboarding()) << type;
        EXPECT_FLOAT_EQ(w.player->EquipItemAdditionalMoveSpeed, 0) << type;
    }
}

// Death plays its animation once, the way the caller asks.
TEST(Player, DiesWithTheAnimationItsCallerAsks) {
    struct Case {
        const char* name;
        DeathOptions how;
        bool blending;      // cross-fading into "Die"
        const char* state;  // the animator's current state afterwards
        float time;         // its normalised time (cuts only)
    };
    // During a cross-fade the current state is still Idle and Die is the next one, whereas a cut
    // makes Die current at once. A startTime of 0.5 enters Die at normalised time 0.5. The -1
    // marks a case whose time is not checked.
    const Case cases[] = {
        {"cross-fade", {.crossFade = true}, true, "Idle", 0},
        {"cut from the start", {}, false, "Die", 0},
        {"cut half-way in", {.startTime = 0.5f}, false, "Die", 0.5f},
        {"no animation", {.animationEnabled = false}, false, "Idle", -1},
    };
    for (const Case& c : cases) {
        StationWorld w;
        Engine::Animator* animator = w.player->Animator();
        ASSERT_NE(animator, nullptr);
        // A blend still running from the start would make IsInTransition true and be mistaken for
        // the death cross-fade.
        w.Seconds(0.2f);  // the idle blend of the start is over
        ASSERT_FALSE(animator->IsInTransition()) << c.name;
        w.player->Die(c.how);
        // The status turns Dead in every case, even with the animation switched off. No frame is
        // stepped after Die, so all of these results must hold as soon as it returns.
        EXPECT_EQ(w.player->Status().CurrentState(), CharacterStatus::Dead) << c.name;
        EXPECT_EQ(animator->IsInTransition(), c.blending) << c.name;
        if (c.blending) {
            EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Die")) << c.name;
        }
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.name;
        if (c.time >= 0 && !c.blending) {
            EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.time, 1e-4f) << c.name;
        }
    }
}

TEST(Player, IsLiftedBackToTheSafeHeightInTheSameFrame) {
    StationWorld w;
    w.player->SafeMinPositionY = 0.5f;
    // Puts the body 3.5 m below the safe height of 0.5. After a single frame it must be back at
    // that height or above, with a small allowance for float rounding.
    w.Teleport({0, -3, -2});
    w.Frames(1);
    EXPECT_GE(w.BodyPosition().y, 0.5f - 1e-5f);
}

TEST(Player, DiesOnceAndFinishesTheLevelOnceUnlessDead) {
    StationWorld w;
    int finished = 0;
    w.player->OnLevelFinishEnteredEvent.AddListener([&] { ++finished; });
    w.player->OnLevelFinishEntered();
    // The second call repeats the first on purpose; the listener's count must stay at 1.
    w.player->OnLevelFinishEntered();
    EXPECT_EQ(finished, 1);

    // A fresh world, because the player above has already finished its level and could not show
    // that death is what blocks finishing.
    StationWorld dead;
    dead.player->GetKilled();
    EXPECT_EQ(dead.player->Status().CurrentState(), CharacterStatus::Dead);
    EXPECT_EQ(dead.player->CurrentAnimation(), "Die");
    dead.player->OnLevelFinishEntered();
    EXPECT_FALSE(dead.player->IsLevelFinishEntered);
    // A dead player ignores the joystick.
    const glm::vec3 start = dead.BodyPosition();
    dead.Press();
    dead.Frames(1);
    dead.Stick({0, 1});
    dead.Seconds(1);
    EXPECT_NEAR(glm::length(glm::vec2(dead.BodyPosition().x - start.x, dead.BodyPosition().z - start.z)), 0, 1e-4f);
}

}  // namespace

namespace {

using namespace StationTesting;

// During a blend the state being entered is the next one, not the current one, so either counts as
// playing. This also accepts a state that is just being blended out.
bool Plays(Engine::Animator& a, const char* state) {
    return a.GetCurrentAnimatorStateInfo(0).IsName(state) || a.GetNextAnimatorStateInfo(0).IsName(state);
}

TEST(Player, ItsSkinRunsAndIdlesWithTheMeasuredSpeed) {
    StationWorld w;
    Engine::Animator* animator = w.player->Animator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(Plays(*animator, "Idle"));
    w.Press();
    w.Frames(1);
    w.Stick({0, 0.999f});
    w.Seconds(1);
    EXPECT_TRUE(Plays(*animator, "Run"));
    // Run speed MoveSpeed on the 3..10 interval mapped onto 1..2.
    const float expected = 1 + (w.player->MoveSpeed * 0.999f - 3) / 7;
    EXPECT_NEAR(animator->speed(), expected, 0.02f);
    w.Lift();
    w.Seconds(0.3f);
    EXPECT_TRUE(Plays(*animator, "Idle"));
    // Idle must run at exactly normal speed, so the faster rate used for running may not linger
    // after the stop.
    EXPECT_EQ(animator->speed(), 1.0f);
}

}  // namespace
