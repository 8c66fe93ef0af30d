// Camera math as the game uses it: world points to screen pixels and back, rays through pixels,
// the main camera, and the screen size the camera takes its aspect from.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtx/norm.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/screen.h"

namespace {

using Engine::Camera;

// A runtime with the graphics components registered, made afresh for each test so that cameras and
// screen size do not leak between them.
struct CameraWorld {
    Engine::Runtime rt;
    CameraWorld() { Engine::RegisterGraphicsComponents(rt.registry()); }
    // The camera is added last, so the object already has its tag and pose when the component
    // arrives. The object holds the camera; destroying that object ends the life of the returned
    // pointer.
    Camera* Make(const std::string& name, glm::vec3 position, glm::vec3 euler, const std::string& tag = "Untagged") {
        auto* go = Engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// The label tells which row of a table failed, since the loops below check many points with the
// same lines.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(Camera, ScreenAxesFollowTheViewAndStartAtTheBottomLeft) {
    CameraWorld w;
    // A square screen gives an aspect of 1, so the field of view is the same across as it is up
    // and down.
    Engine::Screen::SetResolution(1000, 1000);
    Camera* cam = w.Make("Cam", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(90);  // tan(45°) = 1: at 10 units ahead the view is 20 units across

    // In the last row the depth is 4, so the view reaches 4 units to each side of the centre. x is
    // 500 + 500 * 2/4 = 750 and y is 500 + 500 * 3/4 = 875; z stays the depth in world units.
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {500, 500, 10}},   // straight ahead: the centre, 10 units deep
        {{10, 0, 10}, {1000, 500, 10}},  // +X is right: the right edge
        {{-10, 0, 10}, {0, 500, 10}},
        {{0, 10, 10}, {500, 1000, 10}},  // +Y is up: the top edge
        {{0, -5, 10}, {500, 250, 10}},
        {{2, 3, 4}, {750, 875, 4}},
    };
    const Engine::ScreenProjection projection = cam->CurrentScreenProjection();
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f, "world point");
        // Viewport points are the same places as fractions of the screen, with the depth left as
        // it is: 750 of 1000 pixels is 0.75.
        ExpectNear(cam->WorldToViewportPoint(c.world), {c.screen.x / 1000, c.screen.y / 1000, c.screen.z}, 1e-5f,
                   "viewport point");
        // The projection taken once maps exactly as the camera does.
        EXPECT_EQ(projection.WorldToScreenPoint(c.world), cam->WorldToScreenPoint(c.world));
    }
}

TEST(Camera, RoundTripsAndRaysForATableOfPosesAndPoints) {
    CameraWorld w;
    struct Pose {
        glm::vec3 position, euler;
        float fov;
        bool ortho;
        // Left, bottom, width and height as fractions of the screen. The last pose, {0.5, 0.25,
        // 0.5, 0.5} on 1000 x 800, covers 500 x 400 pixels starting at (500, 200).
        glm::vec4 rect;
        glm::ivec2 screen;
    } poses[] = {
        {{0, 12, -10}, {45, 0, 0}, 60, false, {0, 0, 1, 1}, {1080, 1920}},   // the game's look-down view
        {{5, 3, 2}, {10, 135, 0}, 40, false, {0, 0, 1, 1}, {540, 960}},
        {{-3, 20, 8}, {80, -60, 15}, 75, false, {0, 0, 1, 1}, {1920, 1080}},  // rolled
        {{0, 30, 0}, {90, 0, 0}, 60, true, {0, 0, 1, 1}, {800, 600}},         // a minimap looking down
        {{1, 2, 3}, {20, 30, 0}, 55, false, {0.5f, 0.25f, 0.5f, 0.5f}, {1000, 800}},  // part of the screen
    };
    // Offsets in the camera's own axes. Each z is positive, so the points lie in front, and that z
    // is also the depth expected back.
    const glm::vec3 offsets[] = {{0, 0, 15}, {3, -2, 8}, {-6, 4, 30}, {0.5f, 0.5f, 1}, {10, 10, 60}};
    for (const Pose& p : poses) {
        Engine::Screen::SetResolution(p.screen.x, p.screen.y);
        Camera* cam = w.Make("Cam", p.position, p.euler);
        cam->SetFieldOfView(p.fov);
        cam->SetOrthographic(p.ortho);
        cam->SetOrthographicSize(12);
        cam->SetRect(p.rect);
        for (const glm::vec3& o : offsets) {
            // Points placed in front of the camera, in its own axes.
            const glm::vec3 world = cam->transform().TransformPoint(o);
            const std::string what = "pose at " + std::to_string(p.position.x) + " offset " + std::to_string(o.z);
            const glm::vec3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, o.z, 1e-3f) << what;
            // Screen x and y alone name a line through the world; the depth in z picks the point
            // on it, which makes the way back exact up to rounding.
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, what);

            const Engine::Ray ray = cam->ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << what;
            // The ray starts on the near plane and passes through the point.
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane(), 1e-3f) << what;
            // The direction has length 1, so this dot product is the distance along the ray to the
            // point. It must be positive, or the ray would run away from it.
            const float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0) << what;
            ExpectNear(ray.GetPoint(along), world, 2e-3f, what);
        }
        // Removes this pose's camera and its object, so the next pose starts without it.
        Engine::DestroyImmediate(&cam->gameObject());
    }
}

TEST(Camera, PointsBehindTheCameraHaveNegativeDepthAndStayFinite) {
    CameraWorld w;
    Engine::Screen::SetResolution(1080, 1920);
    Camera* cam = w.Make("Cam", {0, 0, 0}, {0, 0, 0});
    const glm::vec3 behind = cam->WorldToScreenPoint({1, 1, -5});
    EXPECT_LT(behind.z, 0);
    // A depth of 0 leaves a perspective divide with zero to divide by; the result has to be finite
    // all the same.
    const glm::vec3 onPlane = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabledOne) {
    CameraWorld w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* minimap = w.Make("Minimap", {0, 50, 0}, {90, 0, 0});
    EXPECT_EQ(Camera::main(), minimap);  // no tagged camera: the first enabled one
    Camera* main = w.Make("Main", {0, 10, -10}, {45, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), minimap);
    main->SetEnabled(true);
    // A depth of -1 puts this camera ahead of the minimap, although it was made later, so the
    // order below comes from depth and not from creation.
    main->SetDepth(-1);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front(), main);  // lowest depth draws first
    Engine::DestroyImmediate(&main->gameObject());
    EXPECT_EQ(Camera::main(), minimap);
    // The component itself is still enabled here; an inactive object is enough to take its camera
    // out of the running.
    minimap->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, AspectFollowsTheScreenAndBadSettingsAreKeptSane) {
    CameraWorld w;
    Camera* cam = w.Make("Cam", {0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);  // headless: the portrait reference screen
    Engine::Screen::SetResolution(1280, 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    // Both sides are raised to 1, so the aspect has no zero to divide by and conversions stay
    // finite.
    Engine::Screen::SetResolution(0, -5);  // a minimised window
    EXPECT_EQ(Engine::Screen::width(), 1);
    EXPECT_EQ(Engine::Screen::height(), 1);
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 2, 3}).x));

    // NaN compares false with any bound, so a plain clamp would let it through; it needs a check
    // of its own.
    cam->SetFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60);
    // At 180 degrees the tangent of the half angle has no bound, so the stored angle has to stay
    // below that.
    cam->SetFieldOfView(500);
    EXPECT_LT(cam->fieldOfView(), 180);
    // Both values are negative and the far one lies behind the near one. What is kept must have a
    // near plane above 0 and a far plane beyond it.
    cam->SetClipPlanes(-1, -2);
    EXPECT_GT(cam->nearClipPlane(), 0);
    EXPECT_GT(cam->farClipPlane(), cam->nearClipPlane());
    // A rect with no size, one with a negative width and too great a height, and one with NaN in
    // all four members, which the single-value constructor fills in.
    for (const glm::vec4 rect : {glm::vec4(1, 1, 0, 0), glm::vec4(0.5f, 0.5f, -3, 9), glm::vec4(std::nanf(""))}) {
        cam->SetRect(rect);
        EXPECT_GT(cam->rect().z, 0);
        EXPECT_GT(cam->rect().w, 0);
        EXPECT_LE(cam->rect().x + cam->rect().z, 1.0f + 1e-6f);
        EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 2, 3}).x));
    }
}

TEST(Camera, WithABrainItShowsTheLiveVirtualCamerasPoseAndLens) {
    CameraWorld w;
    Camera* cam = w.Make("Main Camera", {0, 0, 0}, {0, 0, 0}, "MainCamera");
    cam->SetFieldOfView(60);
    auto* brain = cam->gameObject().AddComponent<Engine::CameraBrain>();
    // With a cut, the camera takes over the virtual camera's pose and lens in one step; a blend
    // could still be on its way when the checks run.
    brain->SetBlendStyle(Engine::CameraBlendStyle::Cut);

    auto* player = Engine::GameObject::Create("Player");
    player->transform().SetPosition({2, 0, 5});
    auto* vcamObject = Engine::GameObject::Create("GameplayCamera");
    vcamObject->transform().SetPosition({2, 12, -5});
    vcamObject->transform().LookAt({2, 0, 5});
    auto* vcam = vcamObject->AddComponent<Engine::VirtualCamera>();
    vcam->SetPriority(10);
    vcam->SetFieldOfView(35);
    // The brain does its work during a frame, so the checks have to wait for one. The virtual
    // camera's 35 then shows in place of the 60 set above.
    w.rt.Step(1.0f / 60);

    EXPECT_FLOAT_EQ(cam->fieldOfView(), 35);
    const glm::vec3 onScreen = cam->WorldToScreenPoint(player->transform().position());
    // The player the rig looks at is in the middle of the screen.
    EXPECT_NEAR(onScreen.x, Engine::Screen::width() * 0.5f, 0.5f);
    EXPECT_NEAR(onScreen.y, Engine::Screen::height() * 0.5f, 0.5f);

    // Without a live virtual camera the camera keeps its own lens.
    vcam->SetEnabled(false);
    // 50 is neither the rig's 35 nor the earlier 60, so reading it back after a frame shows that
    // the brain has left the lens alone.
    cam->SetFieldOfView(50);
    w.rt.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 50);
}

}  // namespace

// Conversions are kept between changes; every change that moves the picture must show at once. A
// camera that converted before the change agrees with a fresh one set up after it.
TEST(Camera, ConversionsFollowEveryChangeAfterAFirstRead) {
    struct Change {
        const char* label;
        // A plain function pointer, so the lambdas in the table can capture nothing and work on
        // the camera they are handed.
        void (*apply)(Camera&);
    };
    // Each row changes one thing that moves the picture. A new camera setting that affects
    // conversions needs a row here, and a matching line where the fresh camera is set up.
    const Change changes[] = {
        {"moved", [](Camera& c) { c.transform().SetPosition({1, 4, -8}); }},
        {"turned", [](Camera& c) { c.transform().SetEulerAngles({30, 20, 0}); }},
        {"parent moved", [](Camera& c) { c.transform().parent()->SetPosition({-3, 1, 2}); }},
        {"field of view", [](Camera& c) { c.SetFieldOfView(35); }},
        {"clip planes", [](Camera& c) { c.SetClipPlanes(1, 50); }},
        {"orthographic", [](Camera& c) { c.SetOrthographic(true); }},
        {"orthographic size", [](Camera& c) { c.SetOrthographic(true), c.SetOrthographicSize(9); }},
        {"rect", [](Camera& c) { c.SetRect({0.25f, 0.1f, 0.5f, 0.8f}); }},
        {"screen", [](Camera&) { Engine::Screen::SetResolution(800, 600); }},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {2, 1, 5}, {-4, 0.5f, 9}};
    for (const Change& change : changes) {
        // A new runtime for each change, so that the screen size set by the last row cannot reach
        // another one.
        CameraWorld w;
        auto* rig = Engine::GameObject::Create("Rig");
        Camera* cam = w.Make("Cam", {0, 10, -10}, {45, 0, 0});
        // The "parent moved" row goes through parent(), so the camera needs one. The rig stands at
        // the origin and the world pose is kept, so attaching it moves nothing.
        cam->transform().SetParent(&rig->transform());
        for (const glm::vec3& p : points) (void)cam->WorldToScreenPoint(p);  // fills what it keeps
        change.apply(*cam);
        // Takes the world pose after the change and has no parent, so it starts with no
        // conversions kept from before.
        Camera* fresh = w.Make("Fresh", cam->transform().position(), cam->transform().eulerAngles());
        fresh->SetFieldOfView(cam->fieldOfView());
        fresh->SetClipPlanes(cam->nearClipPlane(), cam->farClipPlane());
        fresh->SetOrthographic(cam->orthographic());
        fresh->SetOrthographicSize(cam->orthographicSize());
        fresh->SetRect(cam->rect());
        for (const glm::vec3& p : points) {
            // The tolerance is in pixels and leaves room for rounding, as the fresh camera's pose
            // was copied by way of Euler angles.
            ExpectNear(cam->WorldToScreenPoint(p), fresh->WorldToScreenPoint(p), 0.05f, change.label);
            ExpectNear(cam->ScreenToWorldPoint({300, 400, 7}), fresh->ScreenToWorldPoint({300, 400, 7}), 1e-3f, change.label);
        }
        // Compared exactly: the projection comes from the lens and the screen, which are the same
        // numbers on both sides, and not from the copied pose.
        EXPECT_EQ(cam->projectionMatrix(), fresh->projectionMatrix()) << change.label;
    }
}

TEST(Camera, EachRuntimeReadsItsOwnScreen) {
    {
        Engine::Runtime first;
        Engine::Screen::SetResolution(640, 480);
        EXPECT_EQ(Engine::Screen::width(), 640);
        {
            // While this runtime lives, the static Screen calls refer to it; when its block ends
            // they go back to the outer one, whose 640 x 480 must be untouched.
            Engine::Runtime inner;
            EXPECT_EQ(Engine::Screen::width(), 1080) << "a new runtime starts on the reference screen";
            Engine::Screen::SetResolution(320, 200);
            EXPECT_EQ(Engine::Screen::height(), 200);
        }
        EXPECT_EQ(Engine::Screen::width(), 640) << "back on the outer runtime";
        EXPECT_EQ(Engine::Screen::height(), 480);
    }
    Engine::Runtime later;  // may reuse the address of one that went
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::height(), 1920);
}
