// The layout keeps what it worked out while nothing changes and takes in every change at the next
// layout: what is shown, hit and drawn must be what a layout from scratch would give.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "ui_test_canvas.h"

namespace {

using namespace UiTest;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::UiSystem;

// Two overlapping panels on one canvas, and a second canvas under it: each case changes one thing
// after a first layout and says what the point in the middle of the screen hits then.
struct Board {
    Engine::Runtime rt;
    GameObject* canvas = MakeCanvas();
    GameObject* back = MakeBox("Back", canvas, {540, 960}, {600, 600});
    GameObject* front = MakeBox("Front", canvas, {540, 960}, {300, 300});
    GameObject* hidden = MakeBox("Hidden", front, {150, 150}, {100, 100});
    GameObject* lower = MakeCanvas();
    GameObject* low = MakeBox("Low", lower, {540, 960}, {1000, 1000});
    Board() {
        lower->GetComponent<Engine::Canvas>()->sortingOrder = -1;
        hidden->SetActive(false);
        Step(rt);
    }
    std::string HitInTheMiddle() {
        Step(rt);
        GameObject* hit = UiSystem::Current().Raycast({540, 960});
        return hit ? hit->name() : "nothing";
    }
};

TEST(UiRelayout, EachKindOfChangeIsSeenAtTheNextLayout) {
    struct Case {
        const char* change;
        std::function<void(Board&)> make;
        const char* hit;
    };
    const Case cases[] = {
        {"nothing", [](Board&) {}, "Front"},
        {"a hidden child shown", [](Board& b) { b.hidden->SetActive(true); }, "Hidden"},
        {"the front panel hidden", [](Board& b) { b.front->SetActive(false); }, "Back"},
        {"the front panel destroyed", [](Board& b) { Engine::Destroy(b.front); }, "Back"},
        {"a new element made on top", [](Board& b) { MakeBox("New", b.canvas, {540, 960}, {10, 10}); }, "New"},
        {"the back panel brought to the front", [](Board& b) { b.back->transform().SetAsLastSibling(); }, "Back"},
        {"the front panel moved into the back one (anchored to its corner now)",
         [](Board& b) { b.front->transform().SetParent(&b.back->transform(), false); }, "Back"},
        {"the front panel moved to the lower canvas",
         [](Board& b) { b.front->transform().SetParent(&b.low->transform(), true); }, "Back"},
        {"an image added to a bare element",
         [](Board& b) { MakeBox("Bare", b.canvas, {540, 960}, {10, 10}, false)->AddComponent<Engine::Image>(); }, "Bare"},
        {"the front image removed",
         [](Board& b) { Engine::Destroy(b.front->GetComponent<Engine::Image>()); }, "Back"},
        {"the front image disabled", [](Board& b) { b.front->GetComponent<Engine::Image>()->SetEnabled(false); }, "Back"},
        {"a group on the front panel letting rays through",
         [](Board& b) { b.front->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"a group on the canvas letting rays through",
         [](Board& b) { b.canvas->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false; }, "Low"},
        {"the front panel anchored to the top right",
         [](Board& b) { b.front->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1}); }, "Back"},
        {"the front panel moved away",
         [](Board& b) { b.front->GetComponent<RectTransform>()->SetAnchoredPosition({100, 100}); }, "Back"},
        {"the front panel's transform moved",
         [](Board& b) { b.front->transform().SetPosition({100, 100, 0}); }, "Back"},
        {"the canvas disabled", [](Board& b) { b.canvas->GetComponent<Engine::Canvas>()->SetEnabled(false); }, "Low"},
        {"the canvas hidden", [](Board& b) { b.canvas->SetActive(false); }, "Low"},
        {"the lower canvas sorted above",
         [](Board& b) { b.lower->GetComponent<Engine::Canvas>()->sortingOrder = 1; }, "Low"},
    };
    for (const Case& c : cases) {
        Board b;
        ASSERT_EQ(b.HitInTheMiddle(), "Front");
        c.make(b);
        EXPECT_EQ(b.HitInTheMiddle(), c.hit) << c.change;
    }
}

// A stretched child follows its parent's rectangle, and a group's alpha and a mask switched on
// reach the draw list, with nothing else about the tree changing.
TEST(UiRelayout, ParentSizeGroupAlphaAndMasksReachChildrenWithoutAStructuralChange) {
    Board b;
    auto* fill = MakeBox("Fill", b.front, {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* wide = MakeBox("Wide", b.front, {0, 0}, {1000, 20});
    wide->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 20}, {0, 0});
    auto* group = b.front->AddComponent<Engine::CanvasGroup>();
    auto* mask = b.front->AddComponent<Engine::Mask>();
    mask->SetEnabled(false);
    Step(b.rt);
    auto& ui = UiSystem::Current();
    Engine::UiRect rect;
    ASSERT_TRUE(ui.ScreenRectOf(*fill, rect));
    EXPECT_EQ(rect.size, glm::vec2(300, 300));
    EXPECT_EQ(ui.Raycast({800, 960}), wide);

    b.front->GetComponent<RectTransform>()->SetSizeDelta({500, 200});
    group->alpha = 0.5f;
    mask->SetEnabled(true);
    Step(b.rt);
    ASSERT_TRUE(ui.ScreenRectOf(*fill, rect));
    EXPECT_EQ(rect.size, glm::vec2(500, 200));
    EXPECT_EQ(rect.min, glm::vec2(290, 860));
    EXPECT_EQ(ui.Raycast({800, 960}), b.back) << "the mask clips the wide child now";
    float fillAlpha = -1;
    for (const auto& cmd : ui.BuildDrawList().commands)
        if (cmd.corners[0] == glm::vec2(290, 860) && cmd.corners[2] == glm::vec2(790, 1060)) fillAlpha = cmd.color.a;
    EXPECT_FLOAT_EQ(fillAlpha, 0.5f);

    // A new screen size lays everything out again.
    Input().SetScreenSize({540, 960});
    Step(b.rt);
    ASSERT_TRUE(ui.ScreenRectOf(*fill, rect));
    EXPECT_EQ(rect.size, glm::vec2(250, 100));
}

// A tree left alone is not placed again: its Transforms are not written, so nothing that watches
// them for moves (physics, labels) sees one.
TEST(UiRelayout, AStillTreeLeavesItsTransformsAlone) {
    Board b;
    Step(b.rt, 2);
    const unsigned long long front = b.front->transform().version();
    const unsigned long long back = b.back->transform().version();
    Step(b.rt, 10);
    EXPECT_EQ(b.front->transform().version(), front);
    EXPECT_EQ(b.back->transform().version(), back);
    b.front->GetComponent<RectTransform>()->SetAnchoredPosition({5, 0});
    Step(b.rt);
    EXPECT_NE(b.front->transform().version(), front);
    EXPECT_EQ(b.back->transform().version(), back);
}

// A label on a world canvas above a moving object stays over it on the screen as the object moves,
// as the camera moves and turns, and as its lens changes.
TEST(UiRelayout, AWorldLabelFollowsItsTargetAndTheCamera) {
    Engine::Runtime rt;
    auto* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Engine::Camera>();
    auto* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 0, 12});
    auto* board = MakeCanvas(Engine::RenderMode::WorldSpace);
    board->transform().SetParent(&car->transform(), false);
    board->transform().SetLocalPosition({0, 2, 0});
    board->GetComponent<RectTransform>()->SetSizeDelta({2, 1});
    auto* label = MakeBox("Label", board, {1, 0.5f}, {1, 0.5f});
    Step(rt);
    auto& ui = UiSystem::Current();

    auto expectOverIt = [&](const char* after) {
        Step(rt);
        Engine::UiRect rect;
        ASSERT_TRUE(ui.ScreenRectOf(*label, rect)) << after;
        // Where the camera sees the label's corners now.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& corner : label->GetComponent<RectTransform>()->GetWorldCorners()) {
            const glm::vec2 p(cam->WorldToScreenPoint(corner));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(rect.min.x, lo.x, 0.01f) << after;
        EXPECT_NEAR(rect.min.y, lo.y, 0.01f) << after;
        EXPECT_NEAR(rect.max().x, hi.x, 0.01f) << after;
        EXPECT_NEAR(rect.max().y, hi.y, 0.01f) << after;
        const glm::vec3 at = cam->WorldToScreenPoint(label->transform().position());
        EXPECT_EQ(ui.Raycast(glm::vec2(at)), label) << after;
    };
    expectOverIt("the first frame");
    for (int i = 0; i < 3; ++i) {
        car->transform().SetPosition(car->transform().position() + glm::vec3(0.7f, 0, 1));
        expectOverIt("the car moved");
    }
    camObj->transform().SetPosition({-2, 1, -1});
    expectOverIt("the camera moved");
    camObj->transform().SetRotation(Engine::QuaternionEuler({5, 10, 0}));
    expectOverIt("the camera turned");
    cam->SetFieldOfView(35);
    expectOverIt("the lens changed");
    car->transform().SetPosition({0, 0, -20});  // behind the camera: not hit, not drawn
    Step(rt);
    Engine::UiRect rect;
    EXPECT_FALSE(ui.ScreenRectOf(*label, rect));
}

}  // namespace
