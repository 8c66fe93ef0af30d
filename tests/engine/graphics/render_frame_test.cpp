// What a frame would draw: the render test scene through its camera, and the rules for what is
// left out, sorted and shadowed.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/engine_ui_components.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particle_renderer.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/rope_renderer.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles_components.h"
#include "engine/rope/rope.h"

namespace {

using Engine::GameObject;
using Engine::Model;

// Builds a one-part model in a single call and returns the Model rather than its object; tests
// reach the object through gameObject() and adjust the part through parts()[0]. Each test creates
// its Runtime before calling this.
Model* MakeBox(const std::string& name, glm::vec3 position, glm::vec4 color = glm::vec4(1)) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* m = go->AddComponent<Model>();
    // The part goes into the list by copy, so a later change has to be made through parts() and
    // not on this local.
    Engine::ModelPart p;
    p.material.color = color;
    m->parts().push_back(p);
    return m;
}

// Pitching down by 45° from (0, 10, -10) aims the view axis at the world origin: 10 units forward
// along Z are also 10 units down. Boxes placed near the origin are therefore in view without
// further setup.
Engine::Camera* MakeCamera() {
    auto* go = GameObject::Create("Cam");
    go->transform().SetPosition({0, 10, -10});
    go->transform().SetEulerAngles({45, 0, 0});
    return go->AddComponent<Engine::Camera>();
}

TEST(RenderFrame, TheRenderTestSceneShowsItsModelsTextsHoseAndShadowsInView) {
    Engine::RuntimeOptions o;
    o.assetsDir = FORECOURT_TEST_ASSETS;
    Engine::Runtime rt(o);
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::RegisterEngineParticlesComponents(rt.registry());
    Engine::RegisterEngineUiComponents(rt.registry());  // the scene's HUD panel
    // Set before the frame is built because the on-screen checks at the end of the test use the
    // same 540 × 960 bounds.
    Engine::Screen::SetResolution(540, 960);
    ASSERT_TRUE(rt.scenes().LoadScene("render_test"));
    // The sprite count below includes the particles of the first burst, so it describes the scene
    // after exactly this one step.
    rt.Step(1.0f / 60);
    EXPECT_TRUE(rt.scenes().lastErrors().empty());
    Engine::Camera* cam = Engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "Main Camera");

    const Engine::RenderFrame frame = Engine::BuildRenderFrame(*cam);
    EXPECT_GT(frame.opaque.size(), 40u);
    ASSERT_EQ(frame.tubes.size(), 1u);  // the hose
    // The fuel marker, the money icon, the coin and the first burst of sparkles over the money.
    EXPECT_EQ(frame.sprites.size(), 3u + 10u);
    std::vector<std::string> texts;
    // Only the strings are collected, so the check below does not depend on the order in which
    // texts enter the frame.
    for (const auto& t : frame.texts) texts.push_back(t.text);
    for (const char* expected : {"FORECOURT", "PUMP 1", "1.20$", "1.20", "1.35"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
    // Two cars, the player, the money pile, the coin and two trees cast blob shadows.
    EXPECT_EQ(frame.shadows.size(), 7u);
    // The tank's glass shell is see-through and drawn after everything solid.
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_NEAR(frame.transparent[0].color.a, 0.35f, 1e-5f);

    // The camera frames the station: every important object is on screen and in front.
    for (const char* name : {"Pump_1", "Pump_2", "Car_1", "GasTank", "Player", "MoneyPile", "Shop", "PriceBoard"}) {
        GameObject* obj = GameObject::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        const glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
        // Depth is checked apart from x and y, since a point behind a camera can still project to
        // coordinates inside the screen.
        EXPECT_GT(s.z, cam->nearClipPlane()) << name;
        // This tests the object's position alone, not its extent; a large object may still reach
        // over the edge.
        EXPECT_TRUE(s.x > 0 && s.x < 540 && s.y > 0 && s.y < 960) << name << " at " << s.x << ", " << s.y;
    }
}

// Six boxes are built and five of them are each given a different reason to be skipped, so the
// single opaque item must be "Shown". The second half undoes some of the reasons and checks that
// those things come back while the others stay out.
TEST(RenderFrame, DisabledInactiveEmptyAndBrokenThingsAreLeftOut) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();
    Model* shown = MakeBox("Shown", {0, 0, 0});
    Model* disabled = MakeBox("Disabled", {1, 0, 0});
    Model* inactive = MakeBox("Inactive", {2, 0, 0});
    // An alpha of 0 keeps this box out of the opaque list although it is enabled and active.
    Model* invisible = MakeBox("Invisible", {3, 0, 0}, {1, 1, 1, 0});
    Model* broken = MakeBox("Broken", {4, 0, 0});
    Model* empty = MakeBox("Empty", {5, 0, 0});
    disabled->SetEnabled(false);
    inactive->gameObject().SetActive(false);
    // NaN makes every ordered comparison false, so a position like this cannot be relied on to
    // fail a plain range test.
    broken->transform().SetPosition({std::nanf(""), 0, 0});
    // fillProperty names the float that holds the fill level. The name and the value are both
    // needed here: together they describe a part filled to 0, which leaves nothing to draw.
    empty->parts()[0].material.fillProperty = "_level";
    empty->parts()[0].material.SetFloat("_level", 0);
    auto* text = GameObject::Create("Blank")->AddComponent<Engine::TextMesh>();  // no text: nothing to draw
    auto* line = GameObject::Create("Short")->AddComponent<Engine::LineRenderer>();
    line->SetPositions({{0, 0, 0}});  // one point: no tube

    Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.opaque.size(), 1u);
    // Column 3 of a glm matrix holds the translation, so this identifies the surviving item as
    // "Shown" by its position.
    EXPECT_EQ(glm::vec3(f.opaque[0].model[3]), shown->transform().position());
    EXPECT_TRUE(f.texts.empty());
    EXPECT_TRUE(f.tubes.empty());

    disabled->SetEnabled(true);
    inactive->gameObject().SetActive(true);
    text->SetText("Open");
    line->SetPositions({{0, 0, 0}, {0, 0, 3}});
    // Immediate destruction takes effect without a Step, so the next frame no longer has this box.
    // The pointer shown must not be used after this.
    Engine::DestroyImmediate(&shown->gameObject());
    f = Engine::BuildRenderFrame(*cam);
    // The two are "Disabled" and "Inactive", now switched back on. "Invisible", "Broken" and
    // "Empty" still have their reasons to be skipped.
    EXPECT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.tubes.size(), 1u);
    (void)invisible;
}

// The boxes are created near, far, middle, which is neither the expected order nor its reverse, so
// only real sorting by distance passes.
TEST(RenderFrame, SeeThroughThingsAreSortedFarToNear) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();  // at z = -10 looking along +Z
    // Half alpha sends each box to the transparent list, and each has a different primary colour
    // so that the checks can tell them apart by one channel.
    MakeBox("Near", {0, 0, 0}, {1, 0, 0, 0.5f});
    MakeBox("Far", {0, 0, 20}, {0, 1, 0, 0.5f});
    MakeBox("Middle", {0, 0, 8}, {0, 0, 1, 0.5f});
    // The nearer puff is created first, so leaving the sprites in creation order would fail the
    // distance check.
    for (const glm::vec3 p : {glm::vec3(0, 1, 1), glm::vec3(0, 1, 20)}) {
        auto* s = GameObject::Create("Puff");
        s->transform().SetPosition(p);
        s->AddComponent<Engine::SpriteRenderer>();
    }
    const Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].color.g, 1.0f);  // far
    EXPECT_EQ(f.transparent[1].color.b, 1.0f);  // middle
    EXPECT_EQ(f.transparent[2].color.r, 1.0f);  // near
    ASSERT_EQ(f.sprites.size(), 2u);
    // Strictly greater: the first sprite has to be the puff at z = 20.
    EXPECT_GT(f.sprites[0].distance, f.sprites[1].distance);
    // Billboards face the camera: their axes are the camera's.
    EXPECT_NEAR(glm::dot(glm::normalize(f.sprites[0].right), cam->transform().right()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(f.sprites[0].up), cam->transform().up()), 1.0f, 1e-5f);
}

// One car is moved through several heights, and a new frame is built for each. The shadow's centre
// must stay on the ground, its radius must cover the footprint, and its alpha must fall as the car
// rises.
TEST(RenderFrame, BlobShadowsSitOnTheGroundUnderTheObjectAndFadeWithHeight) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();
    Model* car = MakeBox("Car", {3, 0.5f, 4});
    car->parts()[0].scale = {2, 1, 4};  // footprint 1 × 2 half-extents
    car->SetBlobShadow(true);

    // At 0.5 the unit-high car rests on the ground and at 3 it hovers. At 40 it is too high to
    // cast a blob, and at -1 it is below the ground.
    struct Case {
        float height;
        bool shadow;
    } cases[] = {{0.5f, true}, {3, true}, {40, false}, {-1, false}};
    // Starts above the 0 to 1 range of an alpha, so the first shadow passes and each later one is
    // compared with the one before. The cases with a shadow must therefore stay in rising order of
    // height.
    float lastAlpha = 2;
    for (const Case& c : cases) {
        car->transform().SetPosition({3, c.height, 4});
        const Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
        ASSERT_EQ(f.shadows.size(), c.shadow ? 1u : 0u) << c.height;
        if (!c.shadow) continue;
        // Refers into this iteration's frame, so only the alpha is carried over to the next case.
        const Engine::ShadowItem& s = f.shadows[0];
        // x and z follow the car while y stays 0, whether the car is at 0.5 or at 3.
        EXPECT_EQ(s.center, glm::vec3(3, 0, 4)) << c.height;
        EXPECT_GE(s.radius, 2.0f) << c.height;  // at least the larger half-extent
        EXPECT_LT(s.alpha, lastAlpha) << c.height;
        lastAlpha = s.alpha;
    }
    // A radius set by hand replaces the one derived from the footprint; 0.75 is well under the 2
    // demanded above, so the two cannot be confused.
    car->SetShadowRadius(0.75f);
    car->transform().SetPosition({3, 0, 4});
    // at() throws on an empty list, so a lost shadow fails the test instead of reading past the
    // end.
    EXPECT_FLOAT_EQ(Engine::BuildRenderFrame(*cam).shadows.at(0).radius, 0.75f);
}

// The rope simulates the hanging points and the RopeRenderer on the same object turns them into a
// tube mesh. The test compares the two, first at rest, then after an end has moved.
TEST(RenderFrame, AHoseIsATubeAlongItsRopeAsTheRopeHangsThisFrame) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::RegisterEngineRopeComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();
    auto* tank = GameObject::Create("TankOutlet");
    tank->transform().SetPosition({0, 1, 0});
    auto* pump = GameObject::Create("PumpNozzle");
    pump->transform().SetPosition({4, 1, 0});
    auto* hose = GameObject::Create("Hose");
    auto* rope = hose->AddComponent<Engine::Rope>();
    // The ends are 4 units apart, so a length of 6 leaves 2 units of slack.
    rope->SetLength(6);  // slack: it sags between the ends
    rope->SetEnds(&tank->transform(), &pump->transform());
    auto* tube = hose->AddComponent<Engine::RopeRenderer>();
    tube->SetWidth(0.2f);
    // 90 steps of 1/60 s give the rope 1.5 seconds to fall into its hanging shape before it is
    // measured.
    for (int i = 0; i < 90; ++i) rt.Step(1.0f / 60);

    const auto& points = rope->Points();
    ASSERT_GE(points.size(), 3u);
    // Both ends are at height 1, so a midpoint under 0.5 shows that the rope really sags.
    EXPECT_LT(points[points.size() / 2].y, 0.5f);  // the middle hangs well below the ends
    Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.tubes.size(), 1u);
    // Starts far above any vertex, so the first one visited replaces it.
    float lowest = 1e9f;
    for (const auto& v : f.tubes[0].mesh.vertices) lowest = std::min(lowest, v.position.y);
    float lowestPoint = 1e9f;
    for (const auto& p : points) lowestPoint = std::min(lowestPoint, p.y);
    // A width of 0.2 means a radius of 0.1. The tolerance of 0.02 is there because a tube of
    // finitely many vertices need not have one exactly under the lowest point.
    EXPECT_NEAR(lowest, lowestPoint - 0.1f, 0.02f);  // the tube's underside, half its width below the rope

    // Moving an end moves the tube in the same frame's drawing.
    pump->transform().SetPosition({4, 3, 2});
    // One step is enough for the rope to take up the new end position; the frame must be built
    // after it.
    rt.Step(1.0f / 60);
    f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.tubes.size(), 1u);
    // The last point belongs to the second transform given to SetEnds, and it must match exactly,
    // not just approach it.
    EXPECT_EQ(rope->Points().back(), glm::vec3(4, 3, 2));

    // Only the renderer is switched off. The rope component stays enabled, yet no tube may be
    // drawn.
    tube->SetEnabled(false);  // the hose hidden while it is reset
    EXPECT_TRUE(Engine::BuildRenderFrame(*cam).tubes.empty());
}

TEST(RenderFrame, TheFirstEnabledLightLightsTheFrameElseADefaultSun) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();
    // Kept as the reference for the end of the test, where the default light must return.
    const Engine::RenderFrame unlit = Engine::BuildRenderFrame(*cam);
    EXPECT_LT(unlit.light.direction.y, -0.5f);  // the default sun shines down
    EXPECT_NEAR(glm::length(unlit.light.direction), 1.0f, 1e-5f);

    auto* go = GameObject::Create("Sun");
    go->transform().SetEulerAngles({90, 0, 0});  // straight down
    auto* sun = go->AddComponent<Engine::Light>();
    sun->SetColor({1, 0.5f, 0.25f, 1});
    sun->SetIntensity(2);
    Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5f);
    // The frame's light colour is already multiplied by the intensity: red 1 × 2 = 2 and green 0.5
    // × 2 = 1.
    EXPECT_NEAR(f.light.color.r, 2.0f, 1e-5f);
    EXPECT_NEAR(f.light.color.g, 1.0f, 1e-5f);

    // A disabled light counts as no light, so the direction must go back to the default one.
    sun->SetEnabled(false);
    f = Engine::BuildRenderFrame(*cam);
    EXPECT_NEAR(f.light.direction.x, unlit.light.direction.x, 1e-6f);
}

TEST(RenderFrame, ThingsOutsideTheViewAreNotDrawn) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    // A square screen gives the same field of view across as down, which the ±10 limit for both x
    // and y relies on.
    Engine::Screen::SetResolution(1000, 1000);
    auto* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Engine::Camera>();  // at the origin, looking along +Z
    cam->SetFieldOfView(90);                         // 10 units ahead it sees x and y within ±10

    // Whether a box is drawn depends on its extent, not its centre. At x = 10.6 a box of size 2
    // reaches in to 9.6, inside the limit of 10, while at y = -13 a box of size 1 reaches only to
    // -12.5.
    struct Case {
        glm::vec3 position;
        float size;
        bool drawn;
    } cases[] = {
        {{0, 0, 10}, 1, true},      // ahead
        {{0, 0, -10}, 1, false},    // behind
        {{30, 0, 10}, 1, false},    // far off to the right
        {{10.6f, 0, 10}, 2, true},  // just over the edge, but big enough to reach into view
        {{0, -13, 10}, 1, false},   // below the view
        {{0, 0, 2000}, 1, false},   // beyond the far plane
    };
    for (const Case& c : cases) {
        Model* m = MakeBox("Box", c.position);
        m->parts()[0].scale = glm::vec3(c.size);
        m->SetBlobShadow(true);
        const Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
        EXPECT_EQ(f.opaque.size(), c.drawn ? 1u : 0u) << c.position.x << " " << c.position.y << " " << c.position.z;
        // Removed at once so that the next case counts only its own box; otherwise the first,
        // visible box would appear in all later counts.
        Engine::DestroyImmediate(&m->gameObject());
    }
}

TEST(RenderFrame, ParticlesAreCameraFacingSpritesOfTheirSizeAndTintedColour) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Camera* cam = MakeCamera();
    auto* go = GameObject::Create("Confetti");
    go->transform().SetPosition({0, 1, 2});
    auto* system = go->AddComponent<Engine::ParticleSystem>();
    // Without automatic playing, the particles in the frame are just those from Emit, which makes
    // exact counts possible.
    system->playOnAwake = false;
    // Equal ends of the range take the randomness out of the size, so one expected length fits
    // every particle.
    system->startSize = {0.4f, 0.4f};
    system->startColor = {1, 0.5f, 0.5f, 1};
    auto* drawn = go->AddComponent<Engine::ParticleRenderer>();
    drawn->SetShape(Engine::SpriteShape::Star);
    drawn->materials().front()->color = {1, 1, 0.5f, 0.5f};
    // A system without particles adds no sprites, even with its renderer enabled.
    EXPECT_TRUE(Engine::BuildRenderFrame(*cam).sprites.empty());

    // No Step follows, so the particles are drawn with the size and colour they start with.
    system->Emit(12);
    const Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.sprites.size(), static_cast<size_t>(system->particleCount()));
    ASSERT_EQ(f.sprites.size(), 12u);
    for (const auto& s : f.sprites) {
        EXPECT_EQ(s.shape, Engine::SpriteShape::Star);
        // right spans half the sprite: size 0.4 gives 0.2.
        EXPECT_NEAR(glm::length(s.right), 0.2f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::normalize(s.up), cam->transform().up()), 1.0f, 1e-5f);
        // The particle's colour is multiplied by the material's, channel by channel: green 0.5 × 1
        // = 0.5, blue 0.5 × 0.5 = 0.25, alpha 1 × 0.5 = 0.5.
        EXPECT_NEAR(s.color.g, 0.5f, 1e-5f);
        EXPECT_NEAR(s.color.b, 0.25f, 1e-5f);
        EXPECT_NEAR(s.color.a, 0.5f, 1e-5f);
    }
    system->Clear();
    EXPECT_TRUE(Engine::BuildRenderFrame(*cam).sprites.empty());
}

TEST(RenderFrame, BillboardsAndFacingTextsTurnToTheViewFlatOnesKeepTheirPose) {
    Engine::Runtime rt;
    Engine::Camera* cam = MakeCamera();
    // A money icon facing the camera and a marker lying flat on the ground.
    auto* icon = GameObject::Create("Icon");
    icon->transform().SetPosition({1, 1, 2});
    auto* iconSprite = icon->AddComponent<Engine::SpriteRenderer>();
    // Unequal sides, so that mixing up width and height would show in the lengths checked below.
    iconSprite->SetSize({0.6f, 0.4f});
    auto* marker = GameObject::Create("Marker");
    marker->transform().SetPosition({-1, 0.05f, 2});
    marker->transform().SetEulerAngles({90, 0, 0});
    auto* markerSprite = marker->AddComponent<Engine::SpriteRenderer>();
    // Sprites face the camera unless told otherwise, so the flat marker has to opt out.
    markerSprite->SetBillboard(false);
    // A label that faces the view and a board that does not.
    auto* label = GameObject::Create("Label");
    label->transform().SetPosition({0, 2, 3});
    // At 70° the label's own right axis is far from the camera's (cos 70° is about 0.34), so a dot
    // product of 1 proves that it was turned.
    label->transform().SetEulerAngles({0, 70, 0});
    auto* labelText = label->AddComponent<Engine::TextMesh>();
    labelText->SetText("PUMP 1");
    labelText->SetFaceCamera(true);
    auto* board = GameObject::Create("Board");
    board->transform().SetPosition({0, 2, 4});
    board->transform().SetEulerAngles({0, 70, 0});
    board->AddComponent<Engine::TextMesh>()->SetText("1.20");
    // A glowing part keeps its emission.
    MakeBox("Lamp", {0, 0.5f, 1})->parts()[0].material.emission = {0.9f, 0.6f, 0.1f};

    const Engine::RenderFrame f = Engine::BuildRenderFrame(*cam);
    ASSERT_EQ(f.sprites.size(), 2u);
    for (const auto& sp : f.sprites) {
        // The sprites are told apart by position, so their order in the frame does not matter.
        const bool isIcon = sp.center == icon->transform().position();
        const glm::vec3 right = isIcon ? cam->transform().right() : marker->transform().right();
        const glm::vec3 up = isIcon ? cam->transform().up() : marker->transform().up();
        EXPECT_NEAR(glm::dot(glm::normalize(sp.right), right), 1.0f, 1e-5f) << (isIcon ? "icon" : "marker");
        EXPECT_NEAR(glm::dot(glm::normalize(sp.up), up), 1.0f, 1e-5f) << (isIcon ? "icon" : "marker");
        // The axes are half sizes: the icon's 0.6 × 0.4 gives 0.3 and 0.2, and the marker's
        // untouched size gives 0.5 both ways.
        EXPECT_NEAR(glm::length(sp.right), isIcon ? 0.3f : 0.5f, 1e-5f);
        EXPECT_NEAR(glm::length(sp.up), isIcon ? 0.2f : 0.5f, 1e-5f);
    }
    ASSERT_EQ(f.texts.size(), 2u);
    for (const auto& t : f.texts) {
        // Column 0 of the matrix is the text's x axis. Normalizing it removes the scale, so only
        // the direction is compared.
        const glm::vec3 x = glm::normalize(glm::vec3(t.model[0]));
        const bool facing = t.text == "PUMP 1";
        const glm::vec3 want = facing ? cam->transform().right() : board->transform().right();
        EXPECT_NEAR(glm::dot(x, want), 1.0f, 1e-5f) << t.text;
    }
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].emission, glm::vec3(0.9f, 0.6f, 0.1f));
}

TEST(RenderFrame, TheModelGalleryLoadsCleanlyAndShowsEveryModel) {
    Engine::RuntimeOptions o;
    o.assetsDir = FORECOURT_TEST_ASSETS;
    Engine::Runtime rt(o);
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::Screen::SetResolution(540, 960);
    // Only the graphics components are registered, yet the load must report no errors. A component
    // from another module added to this scene would need its registration here, as the render test
    // does for its HUD.
    ASSERT_TRUE(rt.scenes().LoadScene("model_gallery"));
    rt.Step(1.0f / 60);
    EXPECT_TRUE(rt.scenes().lastErrors().empty());
    Engine::Camera* cam = Engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (const char* name : {"Car", "Ev", "Truck", "Pump", "Charger", "Tank", "Batteries", "Customer", "Money_1", "Tree"}) {
        GameObject* obj = GameObject::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        const glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
        // Depth must be positive as well, because x and y alone do not rule out a point behind the
        // camera.
        EXPECT_TRUE(s.z > 0 && s.x > 0 && s.x < 540 && s.y > 0 && s.y < 960) << name;
    }
}

}  // namespace
