/*
 * Checks the UI tree from canvas scaling and rectangle layout through hit tests and canvas nesting
 * to the draw list and scene loading. Apart from the plain scale calculation, each test creates a
 * Runtime before its objects. Raycasts answer from the last layout, so tests call
 * ForceUpdateCanvases, or Step for a whole frame, after changing the tree and before asking again.
 * Expected values are in screen pixels, while sizes and positions on screen canvases are given in
 * canvas units, which differ as soon as the screen is not 1080 x 1920.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_loader.h"
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/engine_ui_components.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"
#include "engine/ui/ui_automation.h"
#include <nlohmann/json.hpp>
#include "ui_test_canvas.h"

namespace {

using namespace UiTest;
using Engine::RectTransform;
using Engine::UiSystem;

// The blend is done on the logarithms of the two ratios. For 540 x 1920 the width ratio is 0.5 and
// the height ratio 1, so a match of 0.5 gives 2 to the power of -0.5, about 0.7071. A plain
// average would give 0.75.
TEST(CanvasScale, BlendsWidthAndHeightMatchLogarithmically) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{540, 1920}, 0.0f, 0.5f},   // width decides
        {{540, 1920}, 1.0f, 1.0f},   // height decides
        {{540, 1920}, 0.5f, 0.70710678f},
        {{0, 0}, 0.5f, 1.0f},        // a minimised window keeps the last sane scale
    };
    // The zero-sized screen is in the table because the logarithm of a zero ratio is not finite.
    // The result must still be a usable scale, here 1.
    for (const Case& c : cases) {
        EXPECT_NEAR(Engine::CanvasScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(RectTransformLayout, AnchorsPivotAndSizeGiveScreenCorners) {
    Engine::Runtime rt;
    Input().SetScreenSize({540, 960});  // half the reference: canvas units are half pixels
    auto* canvas = MakeCanvas();
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, size, pos;
        glm::vec2 screenMin, screenMax;
    };
    // The scale is 0.5 here. The first box becomes 100 x 50 pixels around (270, 480), so it runs
    // from (220, 455) to (320, 505). On a stretched axis the size is added to the parent's: 1080 -
    // 20 is 1060 units, or 530 pixels, from 5 to 535.
    const Case cases[] = {
        // centred 200x100 box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455}, {320, 505}},
        // top-right corner, pivot at its own top-right, 40 units in
        {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {-40, -40}, {470, 890}, {520, 940}},
        // stretched across the bottom with 10-unit margins
        {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 120}, {0, 0}, {5, 0}, {535, 60}},
        // full screen
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
    };
    for (const Case& c : cases) {
        auto* go = Engine::GameObject::Create("Box", &canvas->transform());
        auto* r = go->AddComponent<RectTransform>();
        r->Set(c.anchorMin, c.anchorMax, c.pivot, c.size, c.pos);
        // Lays out at once, without running a frame.
        Engine::Canvas::ForceUpdateCanvases();
        const auto corners = r->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
        // rectangle.
        EXPECT_NEAR(corners[0].x, c.screenMin.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.screenMin.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.screenMax.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.screenMax.y, 1e-3f);
        // Removed at once rather than later, so the next case starts with an empty canvas.
        Engine::DestroyImmediate(go);
    }
}

TEST(RectTransformLayout, MovingTheTransformIsReadBackAsAnchoredPosition) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    auto* knob = MakeBox("Knob", canvas, {100, 100}, {50, 50});
    Engine::Canvas::ForceUpdateCanvases();
    auto* r = knob->GetComponent<RectTransform>();
    EXPECT_EQ(knob->transform().position(), glm::vec3(100, 100, 0));

    knob->transform().SetPosition({300, 250, 0});
    // Read before any layout has run: the move must already show in the anchored position. The
    // anchor is the bottom-left corner and the scale is 1, so the numbers are the same.
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(300, 250));
    Step(rt);
    EXPECT_EQ(knob->transform().position(), glm::vec3(300, 250, 0));  // layout keeps the move

    // A new screen size keeps the anchored position in canvas units.
    Input().SetScreenSize({540, 960});
    Step(rt);
    // Half the reference size gives a scale of 0.5, so 300 and 250 units become 150 and 125
    // pixels. The anchored position is what is kept, and the screen position is worked out from
    // it.
    EXPECT_EQ(knob->transform().position(), glm::vec3(150, 125, 0));
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(300, 250));

    r->SetAnchoredPosition({10, 20});
    // Writing goes the other way with the same scale: 10 and 20 units are 5 and 10 pixels.
    EXPECT_EQ(knob->transform().position(), glm::vec3(5, 10, 0));  // at once, no frame needed
}

TEST(UiHitTest, TopmostRaycastTargetInDrawOrderWins) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    auto* back = MakeBox("Back", canvas, {500, 500}, {400, 400});
    auto* front = MakeBox("Front", canvas, {500, 500}, {100, 100});
    // Back starts at 300, so the child's centre is at 600 on screen and it spans 575 to 625, clear
    // of Front, which ends at 550.
    auto* child = MakeBox("Child", back, {300, 300}, {50, 50});  // drawn after Back, before Front
    (void)child;
    auto* label = MakeBox("Label", canvas, {700, 700}, {100, 100}, false);
    label->AddComponent<Engine::Text>()->raycastTarget = false;
    Engine::Canvas::ForceUpdateCanvases();
    auto& ui = UiSystem::Current();

    struct Case {
        glm::vec2 point;
        const char* hit;
    };
    // The point (700, 700) is exactly Back's top-right corner, so this row also fixes that the
    // edge counts as inside.
    const Case cases[] = {
        {{500, 500}, "Front"},
        {{400, 400}, "Back"},
        {{500 - 200 + 300, 500 - 200 + 300}, "Child"},  // child coordinates are inside Back's rect
        {{700, 700}, "Back"},                          // the label lets rays through
        {{900, 900}, nullptr},
    };
    for (const Case& c : cases) {
        Engine::GameObject* hit = ui.Raycast(c.point);
        // An expected miss has no name to compare, so it is checked apart from the hits.
        if (!c.hit) {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr) << c.hit;
            EXPECT_EQ(hit->name(), c.hit);
        }
    }
    // Front and Back are both under the point. Child begins at 575 and is not.
    EXPECT_EQ(ui.RaycastAll({500, 500}).size(), 2u);
    // The object stays active and only its image goes off: without an enabled graphic it is no
    // target, and the ray reaches Back.
    front->GetComponent<Engine::Image>()->SetEnabled(false);
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast({500, 500}), back);

    // An element destroyed since the last layout is never reported.
    Engine::DestroyImmediate(back);
    // No layout runs after the destruction, so the last one still knew Back at this point. The
    // raycast has to notice by itself that the object is gone.
    EXPECT_EQ(ui.Raycast({400, 400}), nullptr);
}

TEST(UiHitTest, CanvasGroupsAndMasksShapeWhatIsHit) {
    Engine::Runtime rt;
    auto* canvas = MakeCanvas();
    // Spans 200 to 800, wider than Panel's 300 to 700, so a ray that Panel lets through or its
    // mask cuts off still has something to hit.
    auto* under = MakeBox("Under", canvas, {500, 500}, {600, 600});
    auto* panel = MakeBox("Panel", canvas, {500, 500}, {400, 400});
    auto* inner = MakeBox("Inner", panel, {200, 200}, {100, 100});
    auto* group = panel->AddComponent<Engine::CanvasGroup>();
    auto& ui = UiSystem::Current();

    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast({500, 500}), inner);

    group->blocksRaycasts = false;  // the whole panel lets rays through, children included
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast({500, 500}), under);

    auto* innerGroup = inner->AddComponent<Engine::CanvasGroup>();
    // Inner leaves the influence of Panel's group and blocks rays again, while the rest of Panel,
    // such as (350, 350), still lets them through.
    innerGroup->ignoreParentGroups = true;  // ...unless a group below ignores its parents
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast({500, 500}), inner);
    EXPECT_EQ(ui.Raycast({350, 350}), under);

    // A mask clips its children: the part of a child outside the mask is not hit.
    group->blocksRaycasts = true;
    // Centred at 500 and 1000 wide, it would reach from 0 to 1000, but Panel's mask cuts it to 300
    // to 700. That is why 690 hits it and 760 goes to Under.
    auto* wide = MakeBox("Wide", panel, {200, 200}, {1000, 50});
    panel->AddComponent<Engine::Mask>();
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast({690, 500}), wide);
    EXPECT_EQ(ui.Raycast({760, 500}), under);
}

TEST(UiHitTest, OverlayCanvasesAreAboveCameraCanvasesAndSortedByOrder) {
    Engine::Runtime rt;
    auto* camCanvas = MakeCanvas(Engine::RenderMode::ScreenSpaceCamera);
    auto* top = MakeCanvas();
    auto* bottom = MakeCanvas();
    // The other two canvases keep the default order, so this number puts Top above Bottom, and the
    // render mode has to put Bottom above Cam.
    top->GetComponent<Engine::Canvas>()->sortingOrder = 5;
    MakeBox("Cam", camCanvas, {100, 100}, {100, 100});
    MakeBox("Top", top, {100, 100}, {100, 100});
    MakeBox("Bottom", bottom, {100, 100}, {100, 100});
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(UiSystem::Current().Raycast({100, 100})->name(), "Top");
    // With Top hidden, the next hit is the other overlay canvas and not the camera one.
    top->SetActive(false);
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(UiSystem::Current().Raycast({100, 100})->name(), "Bottom");
}

// A canvas under another canvas is laid out as a part of it; one that is moved out, or whose
// parent loses its canvas, is a root again.
TEST(CanvasRoot, FollowsNewParentsAndCanvasesMadeOrRemovedAbove) {
    // No layout or frame runs in this test: isRootCanvas has to be right straight after each
    // change of parent or component.
    Engine::Runtime rt;
    auto* outer = MakeCanvas();
    auto* holder = Engine::GameObject::Create("Holder");
    auto* inner = MakeCanvas();
    const auto* canvas = inner->GetComponent<Engine::Canvas>();
    EXPECT_TRUE(canvas->isRootCanvas());
    inner->transform().SetParent(&holder->transform());
    // A parent without a canvas, directly or further up, does not take the root role away.
    EXPECT_TRUE(canvas->isRootCanvas());
    holder->transform().SetParent(&outer->transform());
    EXPECT_FALSE(canvas->isRootCanvas()) << "moved under a canvas with its parent";
    holder->transform().SetParent(nullptr);
    EXPECT_TRUE(canvas->isRootCanvas());
    auto* added = holder->AddComponent<Engine::Canvas>();
    EXPECT_FALSE(canvas->isRootCanvas()) << "its parent got a canvas";
    // Destroys only the canvas component. Holder stays as the parent, and the inner canvas is a
    // root again.
    rt.DestroyImmediate(added);
    EXPECT_TRUE(canvas->isRootCanvas());
}

TEST(UiHitTest, WorldCanvasIsHitThroughTheMainCamera) {
    Engine::Runtime rt;
    auto* camObj = Engine::GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Engine::Camera>();
    auto* board = MakeCanvas(Engine::RenderMode::WorldSpace);
    board->transform().SetPosition({0, 0, 10});
    board->GetComponent<RectTransform>()->SetSizeDelta({4, 2});
    // With the 4 x 2 board centred on its position, its bottom-left corner is at (-2, -1), so the
    // sign's centre is at (1, 0.5) in the world.
    auto* sign = MakeBox("Sign", board, {3, 1.5f}, {1, 1});  // right part of the board
    auto& ui = UiSystem::Current();
    Engine::Canvas::ForceUpdateCanvases();

    const glm::vec3 onSign = cam->WorldToScreenPoint(sign->transform().position());
    EXPECT_EQ(ui.Raycast(glm::vec2(onSign)), sign);
    // This point is on the board but left of the sign, which starts at x = 0.5. The board has no
    // graphic of its own, so nothing is hit.
    const glm::vec3 offSign = cam->WorldToScreenPoint({-1.5f, 0, 10});
    EXPECT_EQ(ui.Raycast(glm::vec2(offSign)), nullptr);

    // Pointer positions convert onto the board's plane.
    const glm::vec3 back = board->GetComponent<Engine::Canvas>()->ScreenToCanvasPoint(glm::vec2(onSign));
    // A round trip: the sign's centre was projected to the screen and must come back as the same
    // world point, on the board's plane at z = 10.
    EXPECT_NEAR(back.x, sign->transform().position().x, 1e-3f);
    EXPECT_NEAR(back.y, sign->transform().position().y, 1e-3f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);

    cam->SetEnabled(false);  // no camera: a world canvas is neither hit nor drawn
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui.Raycast(glm::vec2(onSign)), nullptr);
}

TEST(UiDrawList, CarriesGroupAlphaFillsTextAndLines) {
    Engine::Runtime rt;
    Input().SetScreenSize({540, 960});
    auto* canvas = MakeCanvas();
    auto* panel = MakeBox("Panel", canvas, {540, 960}, {400, 400});
    panel->GetComponent<Engine::Image>()->color = {1, 0, 0, 0.8f};
    panel->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    auto* bar = MakeBox("Bar", panel, {200, 200}, {300, 40});
    auto* barImage = bar->GetComponent<Engine::Image>();
    barImage->type = Engine::Image::Type::Filled;
    barImage->fillMethod = Engine::Image::FillMethod::Horizontal;
    // Above the top of the range on purpose, to see the amount limited to 1 in the draw command.
    barImage->SetFillAmount(1.7f);
    auto* label = MakeBox("Label", panel, {200, 300}, {300, 60}, false);
    auto* text = label->AddComponent<Engine::Text>();
    text->text = "12.50";
    text->fontSize = 60;
    // Fully transparent and placed between the label and the line, so if it were drawn it would
    // shift the indices checked below.
    auto* hidden = MakeBox("Hidden", panel, {0, 0}, {10, 10});
    hidden->GetComponent<Engine::Image>()->color.a = 0;
    auto* lineObj = MakeBox("Line", canvas, {0, 0}, {10, 10}, false);
    auto* line = lineObj->AddComponent<Engine::UILineRenderer>();
    line->Points = {{0, 0}, {100, 50}};
    line->LineThickness = 8;

    // Asked for with no layout or frame before it, so building the list has to lay out the new
    // tree itself. The commands come in tree order: Panel, Bar, Label, then Line.
    const auto& list = UiSystem::Current().BuildDrawList();
    ASSERT_EQ(list.commands.size(), 4u);  // the invisible image is skipped
    EXPECT_EQ(list.commands[0].kind, Engine::UiDrawCommand::Kind::Image);
    // The image's own alpha times the group's: 0.8 * 0.5 is 0.4.
    EXPECT_NEAR(list.commands[0].color.a, 0.4f, 1e-6f);
    // Panel's bottom-left corner is at (340, 760) in canvas units, and the scale of 0.5 makes that
    // (170, 380) pixels.
    EXPECT_EQ(list.commands[0].corners[0], glm::vec2(170, 380));
    EXPECT_TRUE(list.commands[1].filled);
    EXPECT_EQ(list.commands[1].fillAmount, 1.0f);  // kept in [0, 1]
    EXPECT_EQ(list.commands[2].kind, Engine::UiDrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(list.commands[2].fontSize, 30.0f);  // canvas units to pixels
    EXPECT_EQ(list.commands[3].kind, Engine::UiDrawCommand::Kind::Line);
    ASSERT_EQ(list.commands[3].points.size(), 2u);
    // Only the difference of the points is compared, so this checks the scaling of (100, 50) to
    // (50, 25) without depending on where the line's origin is.
    EXPECT_EQ(list.commands[3].points[1] - list.commands[3].points[0], glm::vec2(50, 25));
    EXPECT_FLOAT_EQ(list.commands[3].thickness, 4.0f);
}

TEST(UiDrawList, WorldCanvasTextsAndLinesShrinkWithDistance) {
    Engine::Runtime rt;
    auto* camObj = Engine::GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Engine::Camera>();
    auto* board = MakeCanvas(Engine::RenderMode::WorldSpace);
    board->GetComponent<RectTransform>()->SetSizeDelta({2, 2});
    auto* label = MakeBox("Label", board, {1, 1.5f}, {2, 0.5f}, false);
    auto* text = label->AddComponent<Engine::Text>();
    text->text = "1.20";
    text->fontSize = 0.4f;
    auto* graph = MakeBox("Graph", board, {1, 0.5f}, {2, 1}, false);
    auto* line = graph->AddComponent<Engine::UILineRenderer>();
    line->Points = {{-1, 0}, {1, 0.2f}};
    line->LineThickness = 0.05f;

    // Results go out through references because a gtest ASSERT returns from the function without a
    // value, so the lambda must return void.
    auto draw = [&](float distance, float& fontSize, float& thickness, float& pixelsPerUnit) {
        board->transform().SetPosition({0, 0, distance});
        const auto& list = UiSystem::Current().BuildDrawList();
        // Both boxes were made without an image, so the list is the text followed by the line.
        ASSERT_EQ(list.commands.size(), 2u);
        fontSize = list.commands[0].fontSize;
        thickness = list.commands[1].thickness;
        // One unit of the board on screen, at its middle.
        pixelsPerUnit = cam->WorldToScreenPoint({0, 0.5f, distance}).y - cam->WorldToScreenPoint({0, -0.5f, distance}).y;
    };
    float nearFont = 0, nearLine = 0, nearUnit = 0, farFont = 0, farLine = 0, farUnit = 0;
    draw(5, nearFont, nearLine, nearUnit);
    draw(20, farFont, farLine, farUnit);
    // The board's font size is in world units, so its pixel size should be 0.4 times what one unit
    // covers on screen, within two percent.
    EXPECT_NEAR(nearFont, 0.4f * nearUnit, 0.4f * nearUnit * 0.02f);
    EXPECT_NEAR(nearLine, 0.05f * nearUnit, 0.05f * nearUnit * 0.02f);
    // Going from distance 5 to 20 must shrink text and line by the same factor as a unit of the
    // board, whatever that factor is for the camera's lens.
    EXPECT_NEAR(farFont / nearFont, farUnit / nearUnit, 0.02f);
    EXPECT_NEAR(farLine / nearLine, farUnit / nearUnit, 0.02f);
}

TEST(UiSceneFile, ScenesBuildUiWithFieldsAndBoundClicks) {
    Engine::Runtime rt;
    // Done before loading, so that the loader can find type names such as "Canvas" and "Button" in
    // the registry.
    Engine::RegisterEngineUiComponents(rt.registry());
    const auto doc = nlohmann::ordered_json::parse(R"({ "objects": [
      { "id": 1, "name": "Hud", "components": [ { "type": "Canvas", "fields": { "sortingOrder": 2 } } ] },
      { "id": 2, "name": "Timer", "parent": 1, "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                 "sizeDelta": [200, 200], "anchoredPosition": [20, -20] } },
          { "type": "Image", "fields": { "sprite": "ring", "type": 3, "fillMethod": 4, "fillAmount": 0.25,
                                         "color": [1, 0.5, 0, 1] } } ] },
      { "id": 3, "name": "Hide", "parent": 1, "components": [
          { "type": "RectTransform", "fields": { "sizeDelta": [300, 100] } },
          { "type": "Image" },
          { "type": "Button", "fields": { "onClick": [
              { "target": 3, "component": "Button", "method": "SetInteractable", "argument": false } ] } } ] },
      { "id": 4, "name": "Timer2", "parent": 1, "components": [ { "type": "RectTransform" } ] }
    ] })");
    std::vector<Engine::LoadError> errors;
    Engine::SceneLoader loader(rt, "hud.json", errors);
    auto roots = loader.Build(doc, rt.activeScene(), nullptr);
    // The other three objects name object 1 as their parent, so only Hud is a root. The assertion
    // stops the test before roots[0] is used on an empty result.
    ASSERT_EQ(roots.size(), 1u);
    // The objects are marked as constructed first and woken after that, both before the first
    // frame runs.
    rt.MarkConstructed(*roots[0]);
    rt.WakeHierarchy(*roots[0]);
    // The loader collects its errors in the list instead of stopping at the first, so each one is
    // reported here with its own text.
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();

    Step(rt);
    // Timer2 is in the scene as well, and it has no Image: the lookup has to give the object with
    // exactly this name.
    auto* timer = Engine::GameObject::Find("Timer");
    ASSERT_NE(timer, nullptr);
    auto* img = timer->GetComponent<Engine::Image>();
    EXPECT_EQ(img->sprite, "ring");
    // The file stores the fill method as a number, and 4 must arrive as this enumerator.
    EXPECT_EQ(img->fillMethod, Engine::Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    // Pinned to the top-left corner, 20 units in.
    const auto corners = timer->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 1 is the top left. The scale is 1 on the default screen, so 20 units down from 1920
    // is 1900.
    EXPECT_EQ(glm::vec2(corners[1]), glm::vec2(20, 1900));

    // The scene binds the click to a method by name: the button switches itself off.
    auto* hide = Engine::GameObject::Find("Hide")->GetComponent<Engine::Button>();
    EXPECT_TRUE(hide->interactable);
    // The binding's target is id 3, the button's own object, with false as the argument. The tap
    // only starts the click, and the frames after it carry it out.
    EXPECT_TRUE(Engine::UiAutomation::Tap("Hide"));
    Step(rt, 2);
    EXPECT_FALSE(hide->interactable);
}

}  // namespace
