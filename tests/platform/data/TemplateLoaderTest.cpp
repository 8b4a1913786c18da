/*
 * Checks that JSON asset files become prototype trees, independent clones and live scene objects,
 * and that bad files fail with an exact message. The fixture writes its JSON into a throwaway
 * assets folder, the tests load it by bare name, then compare fields, references and pointer
 * identity. Two components defined here serve as the data under test; one of them logs its
 * wake-ups in a static list that has to be emptied before each test. Loading alone must wake
 * nothing, while Instantiate and LoadScene must wake the movers with their references already in
 * place.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/TempAssets.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"

enum class LoaderTestMode { Walk, Run };
// These strings are what a template writes for the field. The bad-data test expects the error
// message to quote them in this order.
ENUM_NAMES(LoaderTestMode, {LoaderTestMode::Walk, "Walk"}, {LoaderTestMode::Run, "Run"});

namespace {

class LoaderTestBox : public Component {
public:
    Vector3 size{1.0f};
    bool isTrigger = false;
};
// The quoted names are the keys a JSON component entry may use, and the class name is what its
// "type" is matched against. A misspelt key such as "sped" must be reported as an error, not
// skipped.
REGISTER_COMPONENT(LoaderTestBox, Field("size", &LoaderTestBox::size),
                   Field("isTrigger", &LoaderTestBox::isTrigger));

// Carries one field of each kind the loader has to read: a number, an enum, an object, a
// transform, another component and a template.
class LoaderTestMover : public Component {
public:
    float speed = 1.0f;
    LoaderTestMode mode = LoaderTestMode::Walk;
    // The three Ref fields are written in JSON as object paths and have to be redirected into each
    // clone, so a copy never points back at the prototype's tree.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<LoaderTestBox> box;
    // Written in JSON as an asset name. It points at the loaded template itself, so clones share
    // it where they would get their own copy of a child object.
    Template* spawns = nullptr;

    /// Each awakened mover's object name, marked when its target already lives in the scene.
    static inline std::vector<std::string> awakened;
    void Awake() override {
        // The mark tests that the target is set and already in a scene, so a mover woken too early
        // would log its bare name and fail the comparison in the scene test.
        awakened.push_back(gameObject()->name + (target && target->scene() ? " wired" : ""));
    }
};
REGISTER_COMPONENT(LoaderTestMover, Field("speed", &LoaderTestMover::speed),
                   Field("mode", &LoaderTestMover::mode), Field("target", &LoaderTestMover::target),
                   Field("anchor", &LoaderTestMover::anchor), Field("box", &LoaderTestMover::box),
                   Field("spawns", &LoaderTestMover::spawns));

// The target path starts at the object that holds the component, so "Wheel" is the Car's own
// child. Runner includes this file, and several tests compare against its speed of 3 and box size
// of 0.5.
constexpr const char* kCar = R"({
  "name": "Car", "tag": "Vehicle",
  "components": [ { "type": "LoaderTestMover", "speed": 3, "target": "Wheel" } ],
  "children": [ { "name": "Wheel", "position": [1, 0, 0],
                  "components": [ { "type": "LoaderTestBox", "size": [0.5, 0.5, 0.5] } ] } ]
})";

// The first line of the text is a JSON comment, so loading it at all shows that comments are
// accepted. An override key is a component type, with a child path in front when the component
// sits deeper, as in "Wheel/LoaderTestBox". The Ride's "anchor" names Body, which exists in Runner
// and not in Car, so it can be resolved only against the including file.
constexpr const char* kRunner = R"(// Designer files may carry comments.
{
  "name": "Runner", "tag": "Player",
  "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [
    { "type": "LoaderTestMover", "speed": 8.5, "mode": "Run",
      "target": "Body/Head", "anchor": "Body", "box": "", "spawns": "Car" },
    { "type": "LoaderTestBox", "size": [1, 2, 1], "isTrigger": true } ],
  "children": [
    { "name": "Body", "children": [ { "name": "Head", "position": [0, 0.5, 0] } ] },
    { "template": "Car", "name": "Ride", "position": [0, -1, 0],
      "overrides": { "LoaderTestMover": { "speed": 2, "anchor": "Body" },
                     "Wheel/LoaderTestBox": { "isTrigger": true, "enabled": false } },
      "children": [ { "name": "Trailer", "active": false } ] } ]
})";

// Compares axis by axis with a small tolerance, because rotated and composed transforms carry
// rounding error.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Follows a slash-separated path below root and gives null when nothing is there, which lets a
// test assert that a child is absent. Callers that dereference the result at once rely on the
// child existing.
GameObject* Child(const GameObject& root, const char* path) {
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Gives each test a fresh assets folder, an empty scene and a frame loop driving that scene.
class TemplateLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets member has already cleared the loader and pointed it at the new folder by the
        // time this runs, so the files written here are the ones found.
        assets.Write("templates/Car.json", kCar);
        assets.Write("templates/Runner.json", kRunner);
        // The list is static and outlives a test, so entries left by an earlier one would upset
        // the counts.
        LoaderTestMover::awakened.clear();
    }

    // Members are destroyed in reverse order, so the loop goes before the scene it refers to, and
    // the scene goes before the folder and the template cache. Components that point at templates
    // are therefore gone before the cache is cleared.
    TempAssets assets;
    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(TemplateLoaderTest, PrototypeHoldsTheTreeTheFieldsAndTheReferences) {
    const Template* runner = TemplateLoader::Load("Runner");
    const GameObject& root = runner->root();
    EXPECT_EQ(root.name, "Runner");
    EXPECT_EQ(root.tag, "Player");
    // A prototype belongs to no scene; only its clones do.
    EXPECT_EQ(root.scene(), nullptr);
    ExpectNear(root.transform()->localPosition(), {0, 1, 0});
    // A quarter turn about y carries forward onto right, which checks both the unit (degrees) and
    // the direction of the file's 90.
    ExpectNear(root.transform()->localRotation() * Vec3::Forward, Vec3::Right);
    ExpectNear(root.transform()->localScale(), {2, 2, 2});

    const auto* mover = root.GetComponent<LoaderTestMover>();
    const auto* box = root.GetComponent<LoaderTestBox>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 8.5f);
    EXPECT_EQ(mover->mode, LoaderTestMode::Run);
    EXPECT_EQ(mover->target, Child(root, "Body/Head"));
    EXPECT_EQ(mover->anchor, Child(root, "Body")->transform());
    EXPECT_EQ(mover->box, box);
    // Compares addresses: loading Car again must give the very template the field was pointed at,
    // not an equal copy.
    EXPECT_EQ(mover->spawns, TemplateLoader::Load("Car"));
    ExpectNear(box->size, {1, 2, 1});
    EXPECT_TRUE(box->isTrigger);
    ExpectNear(Child(root, "Body/Head")->transform()->localPosition(), {0, 0.5f, 0});
    // Runner holds two movers, its own and the Ride's, and neither may wake while the file is
    // being read.
    EXPECT_TRUE(LoaderTestMover::awakened.empty());
}

// Follows the Car included in Runner as "Ride". Values come from the Car unless the including file
// states its own: the tag and the wheel's position are kept, while the name, position and speed
// are replaced.
TEST_F(TemplateLoaderTest, NestedTemplateIsACloneWithItsOverridesAndAdditions) {
    const GameObject& root = TemplateLoader::Load("Runner")->root();
    const GameObject* ride = Child(root, "Ride");
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->tag, "Vehicle");
    ExpectNear(ride->transform()->localPosition(), {0, -1, 0});
    ExpectNear(Child(*ride, "Wheel")->transform()->localPosition(), {1, 0, 0});

    // Its own references land in the clone; override references follow the outer file.
    const auto* mover = ride->GetComponent<LoaderTestMover>();
    EXPECT_FLOAT_EQ(mover->speed, 2.0f);
    EXPECT_EQ(mover->target, Child(*ride, "Wheel"));
    // Body is a sibling of the Ride, outside the cloned Car, so this reference crosses out of the
    // included tree.
    EXPECT_EQ(mover->anchor, Child(root, "Body")->transform());
    const auto* wheelBox = Child(*ride, "Wheel")->GetComponent<LoaderTestBox>();
    EXPECT_TRUE(wheelBox->isTrigger);
    // The "enabled" key is not among the box's registered fields, yet an override may set it.
    EXPECT_FALSE(wheelBox->enabled());
    // The override names only two keys of this box, so its size must stay as the Car gave it.
    ExpectNear(wheelBox->size, {0.5f, 0.5f, 0.5f});
    ASSERT_NE(Child(*ride, "Trailer"), nullptr);
    EXPECT_FALSE(Child(*ride, "Trailer")->activeSelf());

    // The included template itself is untouched.
    const GameObject& car = TemplateLoader::Load("Car")->root();
    // Had the overrides been written to the shared Car and not to its clone, the speed here would
    // be 2.
    EXPECT_FLOAT_EQ(car.GetComponent<LoaderTestMover>()->speed, 3.0f);
    EXPECT_EQ(car.GetComponent<LoaderTestMover>()->anchor, nullptr);
    EXPECT_TRUE(Child(car, "Wheel")->GetComponent<LoaderTestBox>()->enabled());
    EXPECT_EQ(Child(car, "Trailer"), nullptr);
}

TEST_F(TemplateLoaderTest, EachInstanceIsAnIndependentCloneWiredToItself) {
    const Template* runner = TemplateLoader::Load("Runner");
    GameObject* a = Instantiate(*runner);
    // The position passed in replaces the one in the file, so b stands at (5, 0, 0) and not at the
    // file's (0, 1, 0).
    GameObject* b = Instantiate(*runner, {5, 0, 0}, Rotation::Euler(0, 0, 0));
    ASSERT_NE(a, b);
    // Instantiate is given no scene, yet the clone has to land in the fixture's.
    EXPECT_EQ(a->scene(), &scene);
    ExpectNear(b->transform()->position(), {5, 0, 0});

    // Each reference is looked up again inside the same clone, so one that still led to the
    // prototype or to the other clone would fail.
    for (GameObject* clone : {a, b}) {
        auto* mover = clone->GetComponent<LoaderTestMover>();
        EXPECT_EQ(mover->target, Child(*clone, "Body/Head"));
        EXPECT_EQ(mover->anchor, Child(*clone, "Body")->transform());
        EXPECT_EQ(mover->box, clone->GetComponent<LoaderTestBox>());
        EXPECT_EQ(mover->spawns, TemplateLoader::Load("Car"));
        auto* rideMover = Child(*clone, "Ride")->GetComponent<LoaderTestMover>();
        EXPECT_EQ(rideMover->target, Child(*clone, "Ride/Wheel"));
        EXPECT_EQ(rideMover->anchor, Child(*clone, "Body")->transform());
    }
    // Changing one copy must show neither in the other clone nor in the prototype.
    a->GetComponent<LoaderTestMover>()->speed = 1.0f;
    EXPECT_FLOAT_EQ(b->GetComponent<LoaderTestMover>()->speed, 8.5f);
    EXPECT_FLOAT_EQ(runner->root().GetComponent<LoaderTestMover>()->speed, 8.5f);
    // Two movers per clone woke up inside Instantiate; the prototype's never do.
    EXPECT_EQ(LoaderTestMover::awakened.size(), 4u);
}

// Naming a template in a field needs just its address, so such names may form a circle. Including
// a template needs its whole content, and a circle of includes is an error, as the bad-data test
// shows.
TEST_F(TemplateLoaderTest, FieldMayNameATemplateThatIncludesTheOneBeingRead) {
    // A road piece names its coin variant, which is the same piece with one field changed.
    assets.Write("templates/Piece.json",
                 R"({"components": [{"type": "LoaderTestMover", "spawns": "PieceWithCoins"}]})");
    // Piece's clone arrives here with "spawns" naming PieceWithCoins; the override turns it back
    // to Piece, which closes the circle.
    assets.Write("templates/PieceWithCoins.json",
                 R"({"template": "Piece", "name": "PieceWithCoins",
                     "overrides": {"LoaderTestMover": {"spawns": "Piece"}}})");
    assets.Write("templates/Loop.json", R"({"components": [{"type": "LoaderTestMover", "spawns": "Loop"}]})");

    // Starting with Piece matters: reading its field calls for PieceWithCoins, which includes
    // Piece while Piece is still being read.
    const Template* piece = TemplateLoader::Load("Piece");
    const Template* withCoins = TemplateLoader::Load("PieceWithCoins");
    EXPECT_EQ(piece->root().GetComponent<LoaderTestMover>()->spawns, withCoins);
    EXPECT_EQ(withCoins->root().name, "PieceWithCoins");
    EXPECT_EQ(withCoins->root().GetComponent<LoaderTestMover>()->spawns, piece);
    const Template* loop = TemplateLoader::Load("Loop");
    EXPECT_EQ(loop->root().GetComponent<LoaderTestMover>()->spawns, loop);
    // The asset lookup by name must yield the same object as the loader, not a second copy.
    EXPECT_EQ(AssetDatabase::Find<Template>("PieceWithCoins"), withCoins);
}

// Runs a table of faulty files, each written under the name "Bad", and checks the file, the JSON
// path and the reason in the message. When an included file is at fault, the message names that
// file and not the one that was asked for.
TEST_F(TemplateLoaderTest, BadDataNamesTheFileAndTheJsonPath) {
    assets.Write("templates/Plain.json", "{}");
    // Together with a Bad that includes Loop this makes the chain Bad -> Loop -> Bad. The error is
    // expected in Loop.json, where the chain closes.
    assets.Write("templates/Loop.json", R"({"children": [{"template": "Bad"}]})");
    assets.Write("templates/Broken.json", R"({"components": [{"type": "LoaderTestBox", "size": [1, 2]}]})");
    // Objects nested one level deeper than a file may nest them.
    std::string tooDeep = "{}";
    std::string tooDeepAt;
    // Each pass wraps the text in one more object, so 64 passes around the first "{}" give 65
    // nested objects. The path gains one step per pass and ends at the innermost, the first one
    // over the limit.
    for (int level = 0; level < 64; ++level) {
        tooDeep = R"({"children": [)" + tooDeep + "]}";
        tooDeepAt += "/children/0";
    }
    const std::string tooDeepLine =
        "assets/templates/Bad.json: " + tooDeepAt + ": objects nested more than 64 deep";
    enum class As { Template, Scene };
    // The members are plain pointers, so the strings built above for the nesting case must stay
    // alive and unchanged while the table is in use.
    struct Case {
        const char* file;
        As as;
        const char* text;
        const char* expected;
    };
    // Positions in syntax errors count from 1: in the second line of the case with a missing
    // value, the closing brace is the ninth character, hence column 9. The number 1e400 is valid
    // JSON but exceeds what a double can hold, so it must be refused rather than become infinity.
    const Case cases[] = {
        {"templates/Bad.json", As::Template,
         R"({"children": [{}, {"components": [{"type": "LoaderTestMovr"}]}]})",
         "assets/templates/Bad.json: /children/1/components/0: unknown component type \"LoaderTestMovr\""},
        {"templates/Bad.json", As::Template, R"({"components": [{"type": "LoaderTestMover", "sped": 1}]})",
         "assets/templates/Bad.json: /components/0/sped: unknown field \"sped\" of LoaderTestMover"},
        {"templates/Bad.json", As::Template,
         R"({"components": [{"type": "LoaderTestMover", "speed": "fast"}]})",
         "assets/templates/Bad.json: /components/0/speed: expected a number"},
        {"templates/Bad.json", As::Template,
         R"({"components": [{"type": "LoaderTestMover", "mode": "Fly"}]})",
         "assets/templates/Bad.json: /components/0/mode: expected one of \"Walk\", \"Run\""},
        {"templates/Bad.json", As::Template, R"({"position": [0, "x", 0]})",
         "assets/templates/Bad.json: /position/1: expected a number"},
        {"templates/Bad.json", As::Template, R"({"colour": "red"})",
         "assets/templates/Bad.json: /colour: unknown key \"colour\""},
        {"templates/Bad.json", As::Template,
         R"({"children": [{"name": "Body"}], "components": [{"type": "LoaderTestMover", "target": "Body/Hed"}]})",
         "assets/templates/Bad.json: /components/0/target: no object at \"Body/Hed\""},
        {"templates/Bad.json", As::Template,
         R"({"children": [{"name": "Body"}], "components": [{"type": "LoaderTestMover", "box": "Body"}]})",
         "assets/templates/Bad.json: /components/0/box: \"Body\" has no component of the field's type"},
        {"templates/Bad.json", As::Template,
         R"({"components": [{"type": "LoaderTestMover", "spawns": "Nowhere"}]})",
         "assets/templates/Bad.json: /components/0/spawns: unknown asset \"Nowhere\""},
        {"templates/Bad.json", As::Template, R"({"children": [{"template": "Carr"}]})",
         "assets/templates/Bad.json: /children/0/template: unknown template \"Carr\""},
        {"templates/Bad.json", As::Template, R"({"overrides": {}})",
         "assets/templates/Bad.json: /overrides: overrides need a \"template\" to apply to"},
        {"templates/Bad.json", As::Template, R"({"template": "Plain", "overrides": {"LoaderTestBox": {}}})",
         "assets/templates/Bad.json: /overrides/LoaderTestBox: \"Plain\" has no LoaderTestBox to override"},
        {"templates/Bad.json", As::Template, "{\"name\": \"Bad\",\n \"tag\": }",
         "assets/templates/Bad.json: line 2, column 9: syntax error"},
        {"templates/Bad.json", As::Template,
         R"({"children": [{}, {"components": [{"type": "LoaderTestMover", "speed": 1e400}]}]})",
         "assets/templates/Bad.json: /children/1/components/0/speed: number out of range (1e400)"},
        {"templates/Bad.json", As::Template, R"({"position": [0, -1e999, 0]})",
         "assets/templates/Bad.json: /position/1: number out of range (-1e999)"},
        {"templates/Bad.json", As::Template, R"({"children": [{"template": "Loop"}]})",
         "assets/templates/Loop.json: /children/0/template: template \"Bad\" includes itself (Bad -> Loop -> "
         "Bad)"},
        {"templates/Bad.json", As::Template, R"({"children": [{"template": "Broken"}]})",
         "assets/templates/Broken.json: /components/0/size: expected [x, y, z]"},
        {"templates/Bad.json", As::Template, tooDeep.c_str(), tooDeepLine.c_str()},
        {"scene/Bad.json", As::Template, R"({"objects": []})",
         "assets/scene/Bad.json: /objects: a scene file cannot be used as a template"},
        {"scene/Bad.json", As::Scene, R"({"things": []})",
         "assets/scene/Bad.json: /things: unknown key \"things\""},
        {"scene/Bad.json", As::Scene,
         R"({"objects": [{"components": [{"type": "LoaderTestMover", "target": "Ghost/Body"}]}]})",
         "assets/scene/Bad.json: /objects/0/components/0/target: no object at \"Ghost/Body\" "
         "(scene paths start with a root object's name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        assets.Write(c.file, c.text);
        // A failed load keeps nothing, so asking again reports the same line.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (c.as == As::Scene) {
                    LoadScene("Bad", scene);
                } else {
                    TemplateLoader::Load("Bad");
                }
                // Reached only when the load did not throw, which would otherwise pass unnoticed.
                ADD_FAILURE() << "loaded without an error";
            } catch (const DataError& e) {
                // Compares just the beginning, so a message may go on with further detail.
                EXPECT_THAT(e.what(), ::testing::StartsWith(c.expected));
            }
        }
        // Both "templates/Bad.json" and "scene/Bad.json" can answer to the name "Bad", so each
        // case removes its file before the next one writes its own.
        std::filesystem::remove(assets.root() / c.file);
    }
    // A scene file that fails must leave no half-built objects behind.
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(TemplateLoaderTest, SceneObjectsArriveInFileOrderWiredToEachOther) {
    // The camera's target begins with "Player", the name given to a root in this file, because
    // scene paths start from the roots and not from the object holding the component.
    assets.Write("scene/Game.json", R"({"objects": [
        {"template": "Runner", "name": "Player", "position": [0, 0, 3]},
        {"name": "Camera", "components": [{"type": "LoaderTestMover", "target": "Player/Body"}]}
    ]})");
    const std::vector<GameObject*> roots = LoadScene("Game", scene);
    ASSERT_EQ(roots.size(), 2u);
    GameObject* player = scene.Find("Player");
    GameObject* camera = scene.Find("Camera");
    EXPECT_EQ(roots[0], player);
    EXPECT_EQ(roots[1], camera);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    // The position in the scene file replaces the (0, 1, 0) of the template.
    ExpectNear(player->transform()->position(), {0, 0, 3});
    EXPECT_EQ(camera->GetComponent<LoaderTestMover>()->target, Child(*player, "Body"));
    // The player's movers wake first; the camera's reference is already live at its Awake.
    EXPECT_EQ(LoaderTestMover::awakened,
              (std::vector<std::string>{"Player wired", "Ride wired", "Camera wired"}));

    // Running one frame must neither drop nor duplicate the loaded objects.
    loop.Frame(1.0f / 60.0f);
    EXPECT_EQ(scene.roots().size(), 2u);
}

}  // namespace
