// Models from prefab and scene files: parts, palette colours, paint, fills, copies, and bad data.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/boot/component_catalog.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_loader.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/model.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using Engine::Model;

Engine::RuntimeOptions AssetsAt(const std::filesystem::path& dir) {
    Engine::RuntimeOptions o;
    o.assetsDir = dir;
    return o;
}

// The name must exist in the palette: the lookup result is dereferenced without a check, so this
// helper is for known names only.
glm::vec4 Palette(const char* name) { return *Engine::PaletteColor(name); }

TEST(Model, TheCarPrefabIsABodyACabinAndFourWheels) {
    Engine::Runtime rt(AssetsAt(FORECOURT_TEST_ASSETS));
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::GameObject* car = rt.Instantiate("prefabs/car_model.json");
    ASSERT_NE(car, nullptr);
    Model* body = car->GetComponent<Model>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->blobShadow());
    ASSERT_NE(body->FindPart("body"), nullptr);
    ASSERT_NE(body->FindPart("cabin"), nullptr);
    EXPECT_EQ(body->FindPart("body")->shape, Engine::PrimitiveShape::Box);
    EXPECT_EQ(body->PartMaterial("body")->color, Palette("car_red"));
    // There is one material for each part, which lets a part be recoloured on its own.
    EXPECT_EQ(body->materials().size(), body->parts().size());

    int wheels = 0;
    // Every direct child has to be a wheel with its own Model; a child added for another purpose
    // would fail here.
    for (Engine::Transform* child : car->transform().children()) {
        auto* wheel = child->gameObject().GetComponent<Model>();
        ASSERT_NE(wheel, nullptr) << child->gameObject().name();
        EXPECT_EQ(wheel->FindPart("tyre")->shape, Engine::PrimitiveShape::Cylinder);
        ++wheels;
    }
    EXPECT_EQ(wheels, 4);
    // The prefab's template never wakes: only the instance's five models draw.
    EXPECT_EQ(Engine::Renderer::ActiveRenderers().size(), 5u);

    // Paint recolours only the painted parts; the prefab itself keeps its colour.
    body->SetPaint(Palette("car_blue"));
    // The painted "body" changes while "cabin" keeps its white, because paint reaches only the
    // parts marked for it.
    EXPECT_EQ(body->PartMaterial("body")->color, Palette("car_blue"));
    EXPECT_EQ(body->PartMaterial("cabin")->color, Palette("car_white"));
    // The second car is made after the first was painted. If instances shared materials with the
    // template, this one would come out blue.
    Engine::GameObject* second = rt.Instantiate("prefabs/car_model.json");
    EXPECT_EQ(second->GetComponent<Model>()->PartMaterial("body")->color, Palette("car_red"));
}

TEST(Model, ScenePartsTakePaletteNamesHexAndNumbersAndReportBadOnes) {
    Testing::TempDir dir;
    dir.Write("scenes/index.json", R"({ "scenes": ["look"] })");
    // The four parts of "Good" each write their look in a different way: palette name, hex, number
    // list and nested material. Each of the other objects carries one bad value, and "BadShape"
    // has a second component after it to show that loading goes on.
    dir.Write("scenes/look.json", R"({ "name": "look", "objects": [
      { "id": 1, "name": "Good", "components": [ { "type": "Model", "fields": { "_paint": "pump_blue", "_parts": [
          { "name": "a", "shape": "cylinder", "position": [1, 2, 3], "scale": 2, "color": "grass" },
          { "name": "b", "shape": "cone", "color": "#FF000080", "emission": [0.5, 0.25, 0] },
          { "name": "c", "shape": "sphere", "color": [0.1, 0.2, 0.3], "alpha": 0.5, "paint": true },
          { "name": "d", "material": { "color": "white", "fillProperty": "_level", "floats": { "_level": 0.25 } } } ] } } ] },
      { "id": 2, "name": "BadShape", "components": [
          { "type": "Model", "fields": { "_parts": [ { "shape": "teapot" } ] } },
          { "type": "TextMesh", "fields": { "_text": "still here" } } ] },
      { "id": 3, "name": "BadColour", "components": [ { "type": "Model", "fields": { "_parts": [ { "color": "mauve-ish" } ] } } ] },
      { "id": 4, "name": "BadSprite", "components": [ { "type": "SpriteRenderer", "fields": { "_shape": "unicorn" } } ] }
    ] })");
    // The capture starts before the runtime so that messages logged while the scene loads are
    // caught.
    Testing::LogCapture log;
    Engine::Runtime rt(AssetsAt(dir.path()));
    Engine::RegisterGraphicsComponents(rt.registry());
    ASSERT_TRUE(rt.scenes().LoadScene("look"));

    Model* good = Engine::GameObject::Find("Good")->GetComponent<Model>();
    ASSERT_EQ(good->parts().size(), 4u);
    const auto& a = good->parts()[0];
    EXPECT_EQ(a.shape, Engine::PrimitiveShape::Cylinder);
    EXPECT_EQ(a.position, glm::vec3(1, 2, 3));
    // A single number for scale applies to all three axes.
    EXPECT_EQ(a.scale, glm::vec3(2));
    EXPECT_EQ(a.material.color, Palette("grass"));
    const auto& b = good->parts()[1];
    EXPECT_NEAR(b.material.color.r, 1.0f, 1e-6f);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.5. Being below 1, it also makes
    // the material transparent.
    EXPECT_NEAR(b.material.color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(b.material.transparent());
    EXPECT_EQ(b.material.emission, glm::vec3(0.5f, 0.25f, 0));
    const auto& c = good->parts()[2];
    // The part's own colour of 0.1, 0.2, 0.3 is replaced by the model's paint. Only red, green and
    // blue are compared, since alpha is checked separately.
    EXPECT_EQ(glm::vec3(c.material.color), glm::vec3(Palette("pump_blue")));  // painted at wake
    EXPECT_FLOAT_EQ(c.material.color.a, 0.5f);                                 // keeping its alpha
    const auto& d = good->parts()[3];
    EXPECT_EQ(d.shape, Engine::PrimitiveShape::Box);  // the default shape
    // fill() reads the float that fillProperty names, here _level at 0.25.
    EXPECT_FLOAT_EQ(d.material.fill(), 0.25f);

    // Bad values are reported with the object and field; the rest of the scene still loads.
    const auto& errors = rt.scenes().lastErrors();
    // Looks for one entry that matches the object, the exact field and part of the message. Other
    // entries and their order do not matter.
    auto reported = [&](const std::string& object, const std::string& reason) {
        for (const auto& e : errors) {
            if (e.object == object && e.field == "Model._parts" && e.ToString().find(reason) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(reported("BadShape", "unknown shape 'teapot'"));
    EXPECT_TRUE(reported("BadColour", "unknown palette name"));
    // The Model component still exists after the bad shape, but with an empty part list rather
    // than a part in some default shape.
    EXPECT_TRUE(Engine::GameObject::Find("BadShape")->GetComponent<Model>()->parts().empty());
    EXPECT_EQ(Engine::GameObject::Find("BadShape")->GetComponent<Engine::TextMesh>()->text(), "still here");
    // An unknown sprite shape leaves the renderer with a circle, and its message is looked for in
    // the log rather than among the scene's load errors.
    EXPECT_EQ(Engine::GameObject::Find("BadSprite")->GetComponent<Engine::SpriteRenderer>()->shape(),
              Engine::SpriteShape::Circle);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "unknown shape 'unicorn'"));
}

TEST(Model, FillShrinksAPartFromTheTopAndRefusesNaN) {
    Engine::ModelPart tank;
    tank.shape = Engine::PrimitiveShape::Cylinder;
    tank.position = {0, 2, 0};
    tank.scale = {1, 4, 1};  // from y = 0 to y = 4
    // The material finds its level through this name, so it must match the name passed to SetFloat
    // below.
    tank.material.fillProperty = "_doluluk_orani";

    struct Case {
        float set;
        float drawn;
    } cases[] = {{1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}, {0, 0}, {1.5f, 1}, {-2, 0}};
    // Levels outside 0 to 1 are clamped: 1.5 draws as 1 and -2 as 0. At 0.25 the top sits at y =
    // 1, so the centre has to drop from 2 to 0.5 to keep the bottom at 0.
    for (const Case& c : cases) {
        tank.material.SetFloat("_doluluk_orani", c.set);
        EXPECT_FLOAT_EQ(tank.material.fill(), c.drawn);
        const glm::mat4 m = tank.LocalMatrix();
        // The cylinder's ends are at local y = -0.5 and 0.5, so a scale of 4 is a height of 4.
        const float bottom = (m * glm::vec4(0, -0.5f, 0, 1)).y;
        const float top = (m * glm::vec4(0, 0.5f, 0, 1)).y;
        EXPECT_NEAR(bottom, 0.0f, 1e-5f) << c.set;     // the bottom stays on the floor
        EXPECT_NEAR(top, 4 * c.drawn, 1e-5f) << c.set;  // the level is the drawn fraction of the height
    }

    Testing::LogCapture log;
    // A known value is set first, so that the check after the NaN shows the old value was kept and
    // not replaced by a default.
    tank.material.SetFloat("_doluluk_orani", 0.5f);
    tank.material.SetFloat("_doluluk_orani", std::nanf(""));
    EXPECT_FLOAT_EQ(tank.material.GetFloat("_doluluk_orani"), 0.5f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "_doluluk_orani"));

    // A material without a level counts as full. With 0 as the fallback, ordinary parts and tanks
    // not yet given a level would shrink to nothing.
    Engine::Material plain;
    EXPECT_FLOAT_EQ(plain.fill(), 1.0f);  // no fill property: all of it
    plain.fillProperty = "_level";
    EXPECT_FLOAT_EQ(plain.fill(), 1.0f);  // not set yet: all of it
}

TEST(Model, InstantiatedCopiesOwnTheirMaterials) {
    Engine::Runtime rt;
    Engine::RegisterGraphicsComponents(rt.registry());
    auto* go = Engine::GameObject::Create("Tank");
    Model* original = go->AddComponent<Model>();
    Engine::ModelPart liquid;
    // PartMaterial finds the part by this name, both in the original and in the copy.
    liquid.name = "liquid";
    liquid.shape = Engine::PrimitiveShape::Cylinder;
    liquid.material.color = Palette("liquid");
    liquid.material.fillProperty = "_level";
    liquid.material.SetFloat("_level", 0.3f);
    original->parts().push_back(liquid);
    original->SetBlobShadow(true);

    // This copies a live object built in code, not a prefab, so values set at run time, such as
    // the 0.3 level, must come along.
    Engine::GameObject* copy = Engine::Instantiate(*go);
    Model* m = copy->GetComponent<Model>();
    ASSERT_EQ(m->parts().size(), 1u);
    EXPECT_TRUE(m->blobShadow());
    EXPECT_EQ(m->parts()[0].shape, Engine::PrimitiveShape::Cylinder);
    EXPECT_FLOAT_EQ(m->PartMaterial("liquid")->fill(), 0.3f);
    // PartMaterial gives a pointer to the part's own material, so these writes change the copy in
    // place. The original still reading 0.3 and alpha 1 proves that nothing is shared.
    m->PartMaterial("liquid")->SetFloat("_level", 0.9f);
    m->PartMaterial("liquid")->color.a = 0.2f;
    EXPECT_FLOAT_EQ(original->PartMaterial("liquid")->fill(), 0.3f);
    EXPECT_FLOAT_EQ(original->PartMaterial("liquid")->color.a, 1.0f);
}

// Every model prefab the scenes build on loads cleanly, draws something and keeps the parts the
// game reaches by name.
TEST(Model, EveryModelPrefabLoadsWithoutErrorsAndHasItsNamedParts) {
    struct Case {
        const char* file;
        std::vector<const char*> parts;  // on the root model
    } cases[] = {
        {"prefabs/car_model.json", {"body", "cabin"}},
        {"prefabs/ev_model.json", {"body", "cabin"}},
        {"prefabs/truck_model.json", {"cab", "tank"}},
        {"prefabs/battery_truck_model.json", {"cab", "battery_box", "cable_box"}},
        {"prefabs/pump_model.json", {"body", "screen", "holder"}},
        {"prefabs/charger_model.json", {"post", "screen", "plug"}},
        {"prefabs/tank_model.json", {"shell", "lid"}},
        {"prefabs/battery_bank_model.json", {"cabinet"}},
        {"prefabs/customer_model.json", {"body", "head"}},
        {"prefabs/money_model.json", {"note"}},
        {"prefabs/tree_model.json", {"trunk"}},
    };
    // Counts the files on disk so that a new model prefab cannot be added without a row in the
    // table. Other files in the folder are ignored by their suffix.
    size_t listed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FORECOURT_TEST_ASSETS) / "prefabs")) {
        if (entry.path().filename().string().ends_with("_model.json")) ++listed;
    }
    // This compares only the numbers of files and rows. A renamed prefab is caught below instead,
    // when its old name fails to instantiate.
    EXPECT_EQ(listed, std::size(cases)) << "a model prefab without a case here";

    for (const Case& c : cases) {
        // Each case gets a fresh log and runtime, so an error is counted against the prefab that
        // caused it.
        Testing::LogCapture log;
        Engine::Runtime rt(AssetsAt(FORECOURT_TEST_ASSETS));
        // The prefabs are the game's: some carry game components beside their models.
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        Engine::GameObject* obj = rt.Instantiate(c.file);
        ASSERT_NE(obj, nullptr) << c.file;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << c.file << "\n" << log.Dump();
        Model* root = obj->GetComponent<Model>();
        ASSERT_NE(root, nullptr) << c.file;
        for (const char* part : c.parts) EXPECT_NE(root->FindPart(part), nullptr) << c.file << " " << part;
        // The names above are looked up on the root only; this loop goes on to the models of the
        // child objects, none of which may be without parts.
        for (Model* m : obj->GetComponentsInChildren<Model>(true)) {
            EXPECT_FALSE(m->parts().empty()) << c.file << " " << m->name();
        }
    }
}

TEST(Model, TheTankLiquidIsItsOwnRendererFilledByTheGamesParameter) {
    Engine::Runtime rt(AssetsAt(FORECOURT_TEST_ASSETS));
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::GameObject* tank = rt.Instantiate("prefabs/tank_model.json");
    ASSERT_NE(tank, nullptr);
    Engine::Transform* liquid = tank->transform().Find("Liquid");
    ASSERT_NE(liquid, nullptr);
    // Asking for the base Renderer keeps the test independent of which kind of renderer draws the
    // liquid.
    Engine::Renderer* renderer = liquid->gameObject().GetComponent<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    Engine::Material* m = renderer->material();
    EXPECT_EQ(m->fillProperty, "_doluluk_orani");
    // The level is set through the same pointer that the renderer hands out, and fill() follows
    // because fillProperty names this parameter.
    m->SetFloat("_doluluk_orani", 0.4f);
    EXPECT_FLOAT_EQ(m->fill(), 0.4f);
}

}  // namespace
