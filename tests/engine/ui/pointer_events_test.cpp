/*
 * Plays scripted pointers and fingers against a small canvas and checks which UI events come out,
 * in what order and on which element. Input calls such as PointerDown are made first, and their
 * effects are checked after Step has run one or more frames. Recorder components on the boxes
 * write to one shared log, which tests clear to leave out the events of earlier phases. The button
 * tests use no log: they count onClick calls and read the tint and pressed state.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_automation.h"
#include "ui_test_canvas.h"

namespace {

using namespace UiTest;
using Engine::PointerSource;
using Log = std::vector<std::string>;

struct PointerFixture : ::testing::Test {
    // Declared first because members are initialised in order: the runtime has to exist before the
    // canvas and boxes below are created.
    Engine::Runtime rt;
    Log log;
    Engine::GameObject* canvas = MakeCanvas();
    // Panel (400x400 at 500,500) holds Inner (100x100 at 450,450 on screen); Other sits apart.
    Engine::GameObject* panel = MakeBox("Panel", canvas, {500, 500}, {400, 400});
    // Positions count from the parent's bottom-left corner. Panel spans 300 to 700, so 150 puts
    // Inner's centre at 450 and its edges at 400 and 500.
    Engine::GameObject* inner = MakeBox("Inner", panel, {150, 150}, {100, 100});
    Engine::GameObject* other = MakeBox("Other", canvas, {900, 1500}, {200, 200});

    void SetUp() override {
        panel->AddComponent<Recorder>(&log);
        inner->AddComponent<Recorder>(&log);
        other->AddComponent<Recorder>(&log);
        // One frame before the test body, so the boxes are laid out when the first press looks for
        // what it hits.
        Step(rt);
    }
    void Down(glm::vec2 p) { Input().PointerDown(PointerSource::Script, 1, p); }
    void Move(glm::vec2 p) { Input().PointerMove(PointerSource::Script, 1, p); }
    void Up(glm::vec2 p) { Input().PointerUp(PointerSource::Script, 1, p); }
};

TEST_F(PointerFixture, TapOnNestedElementEntersBothAndClicksTheHitOne) {
    Down({450, 450});
    Step(rt);
    EXPECT_EQ(log, (Log{"Inner:Enter", "Panel:Enter", "Inner:Down"}));  // enters run from the hit element up
    log.clear();
    Up({452, 451});
    Step(rt);
    // The release at (452, 451) is still on Inner, so it clicks. The exits follow because a lifted
    // pointer is over nothing any more, child before parent as with the enters.
    EXPECT_EQ(log, (Log{"Inner:Up", "Inner:Click", "Inner:Exit", "Panel:Exit"}));
}

TEST_F(PointerFixture, SlidingWithinTheParentOnlyExitsTheChild) {
    Down({450, 450});
    Step(rt);
    log.clear();
    Move({455, 455});  // under the drag threshold: no drag yet
    Step(rt);
    EXPECT_TRUE(log.empty());
    Move({600, 600});  // out of Inner, still on Panel
    Step(rt);
    // (600, 600) is past Inner's edge at 500 but inside Panel's at 700, so Panel logs no exit. The
    // press belongs to Inner, so Inner gets the drag although the pointer has left it.
    EXPECT_EQ(log, (Log{"Inner:Exit", "Inner:BeginDrag", "Inner:Drag"}));
}

TEST_F(PointerFixture, DragLeavingItsElementKeepsDraggingAndDoesNotClick) {
    Down({450, 450});
    Step(rt);
    Move({900, 1500});  // onto Other
    Step(rt);
    Move({950, 1550});
    Step(rt);
    // Drops the enter, exit and drag events of the two moves, so the comparison below covers the
    // release alone.
    log.clear();
    Up({950, 1550});
    Step(rt);
    // The press went to Inner, the release is over Other: up and end of drag, no click.
    EXPECT_EQ(log, (Log{"Inner:Up", "Inner:EndDrag", "Other:Exit"}));
}

TEST_F(PointerFixture, DragEventsFollowTheFingerOutsideTheElement) {
    auto* rec = inner->GetComponent<Recorder>();
    Down({450, 450});
    Step(rt);
    Move({1000, 100});  // nothing there at all
    Step(rt);
    EXPECT_EQ(rec->lastDragPosition, glm::vec2(1000, 100));
    EXPECT_EQ(log.back(), "Inner:Drag");
    // Panel is left once, as the parent of the pressed element, although the drag itself goes on.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Exit"), 1);
}

TEST_F(PointerFixture, GroupThatStopsRaycastsLetsPressesThroughToWhatIsBelow) {
    // Made after Other, so it is drawn above it, and at 750 to 1050 across it covers Other's 800
    // to 1000 completely.
    auto* cover = MakeBox("Cover", canvas, {900, 1500}, {300, 300});
    cover->AddComponent<Recorder>(&log);
    Step(rt);
    Down({900, 1500});
    Up({900, 1500});
    // Press and release were both sent with no frame between them. The click must still come out
    // within these two frames.
    Step(rt, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cover:Click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other:Click"), 0);  // blocked by the cover

    log.clear();
    // Cover keeps its image and its Recorder. The group alone makes the same tap fall through to
    // Other.
    cover->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    Down({900, 1500});
    Up({900, 1500});
    Step(rt, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cover:Click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other:Click"), 1);
}

TEST_F(PointerFixture, TwoFingersAreTrackedApart) {
    Input().PointerDown(PointerSource::Touch, 10, {450, 450});
    Input().PointerDown(PointerSource::Touch, 11, {900, 1500});
    Step(rt);
    // Lifts only the second finger: Other gets its click while the press on Inner stays open and
    // unclicked.
    Input().PointerUp(PointerSource::Touch, 11, {900, 1500});
    Step(rt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other:Click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Inner:Click"), 0);
    // An assertion that stops the test, since the next line dereferences the result. The argument
    // is not the finger id: 0 finds the finger that was pressed with id 10.
    ASSERT_NE(Engine::UiSystem::Current().PointerData(0), nullptr);
    EXPECT_EQ(Engine::UiSystem::Current().PointerData(0)->pointerPress.Get(), inner);
}

TEST(ButtonPress, ClickRunsOnClickOnlyWhenInteractable) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    auto* go = MakeBox("BuyButton", canvas, {540, 300}, {300, 120});
    auto* button = go->AddComponent<Engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step(rt);

    EXPECT_TRUE(Engine::UiAutomation::Tap("BuyButton"));
    Step(rt, 2);
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    // Tap reports that it found the element, not that a click ran, so it is true for a disabled
    // button as well.
    EXPECT_TRUE(Engine::UiAutomation::Tap("BuyButton"));
    Step(rt, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->GetComponent<Engine::Image>()->tint(), button->disabledColor);

    // The button's own flag is on again, so the group on the canvas is the one thing that can hold
    // the click back.
    button->interactable = true;
    canvas->AddComponent<Engine::CanvasGroup>()->interactable = false;  // a group above disables it too
    EXPECT_TRUE(Engine::UiAutomation::Tap("BuyButton"));
    Step(rt, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Engine::UiAutomation::Tap("NoSuchButton"));
}

TEST(ButtonPress, HoldByNameKeepsTheButtonDownUntilLifted) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    auto* go = MakeBox("Plus", canvas, {540, 300}, {300, 120});
    auto* button = go->AddComponent<Engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step(rt);
    const long long finger = Engine::UiAutomation::Hold("Plus");
    // A negative id means that no element was found, and there would be nothing to lift later.
    ASSERT_GE(finger, 0);
    Step(rt, 5);
    EXPECT_TRUE(button->isPressed());
    Engine::UiAutomation::Lift(finger);
    Step(rt);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Engine::UiAutomation::Hold("Missing"), -1);
}

TEST(ButtonPress, PressedTintWhileHeldOverTheButtonOnly) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    auto* go = MakeBox("Plus", canvas, {540, 300}, {300, 120});
    auto* button = go->AddComponent<Engine::Button>();
    auto* image = go->GetComponent<Engine::Image>();
    Step(rt);
    Input().PointerDown(PointerSource::Script, 3, {540, 300});
    Step(rt);
    EXPECT_EQ(image->tint(), button->pressedColor);
    EXPECT_TRUE(button->isPressed());
    // The button reaches from 240 to 360 in height, so y = 900 is well outside it.
    Input().PointerMove(PointerSource::Script, 3, {540, 900});  // slides off while held
    Step(rt);
    EXPECT_EQ(image->tint(), button->normalColor);
    Input().PointerUp(PointerSource::Script, 3, {540, 900});
    Step(rt);
    EXPECT_FALSE(button->isPressed());
    // The pressed look goes through tint(), and color stays as the element had it.
    EXPECT_EQ(image->color, glm::vec4(1.0f));  // the element's own colour is untouched
}

}  // namespace
