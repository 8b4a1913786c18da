/*
 * Checks level layouts at three depths: in memory, from small JSON files in a temporary assets
 * folder, and as shipped. Placements pass from a level file through TemplateLoader into a
 * LevelBuilder, which can list their problems or clone a template for each entry.
 * LevelLoader::LoadAll gathers the level files into records and collects faults as lines of text.
 * The loader is reached through static calls, so a fixture that reads files prepares its assets in
 * SetUp before any test loads a template.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "gameplay/Coin.h"
#include "gameplay/LevelBuilder.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelLoader.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/data/DataError.h"
#include "platform/data/TempAssets.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/render/Renderer.h"

namespace {

using Kind = LevelBuilder::Kind;
using ::testing::HasSubstr;

// A stretch starts at z and runs forward by its length: Road(-20, 80) ends at z 60.
LevelBuilder::Placement Road(float z, float length) {
    return {Kind::Road, z, 0.0f, 1, 4.0f, length};
}
// The first pickup stands at z and the last at z + (amount - 1) * spacing. Parts(140, 4, 5)
// therefore reaches 155.
LevelBuilder::Placement Parts(float z, int amount, float spacing, float x = 0.0f) {
    return {Kind::Parts, z, x, amount, spacing, 0.0f};
}
LevelBuilder::Placement Key(float z, float x = 0.0f) {
    return {Kind::Key, z, x, 1, 4.0f, 0.0f};
}
LevelBuilder::Placement Finish(float z) {
    return {Kind::Finish, z, 0.0f, 1, 4.0f, 0.0f};
}

/// A builder on an inactive object (it never builds), with stand-in templates for every kind.
LevelBuilder* Layout(Scene& scene, const std::string& name, std::vector<LevelBuilder::Placement> placements) {
    // Static because builders keep plain pointers to it: it has to outlive every scene whose
    // layouts use it.
    static Template piece("Piece", "test", std::make_unique<GameObject>("Piece"));
    GameObject* object = scene.CreateGameObject(name);
    // Must come before AddComponent. On an active object the builder would wake and start to clone
    // its placements.
    object->SetActive(false);
    auto* builder = object->AddComponent<LevelBuilder>();
    builder->roadPiece = builder->partPickup = builder->keyPickup = builder->finishLine = &piece;
    builder->placements = std::move(placements);
    return builder;
}

struct BrokenLayout {
    // Also becomes the test's name, with spaces turned into underscores, so it must be unique and
    // hold only letters, digits and spaces.
    const char* fault;
    std::vector<LevelBuilder::Placement> placements;
    /// The one problem line the layout must give.
    const char* line;
};

// GoogleTest finds this by its name and argument type, and prints the fault in place of the
// struct's raw bytes.
void PrintTo(const BrokenLayout& layout, std::ostream* out) {
    *out << layout.fault;
}

class LevelBuilderProblems : public ::testing::TestWithParam<BrokenLayout> {};

TEST_P(LevelBuilderProblems, NamesTheOneFaultOfTheLayout) {
    Scene scene;
    const std::vector<std::string> problems = Layout(scene, "Level99", GetParam().placements)->Problems();
    // Requires exactly one line. A layout in the table may have only its named fault, and the
    // checker must not report the same fault a second time in other words.
    EXPECT_THAT(problems, ::testing::ElementsAre(GetParam().line));
}

// Gives count + 2 entries that build count * amount + 2 objects. Rows start one metre apart from z
// 0 and end well before the finish at 850, so size is the only fault: Rows(499, 1) has 501
// entries, and Rows(20, 101) builds 2022 objects.
std::vector<LevelBuilder::Placement> Rows(int count, int amount) {
    std::vector<LevelBuilder::Placement> rows{Road(-20, 900), Finish(850)};
    for (int i = 0; i < count; ++i)
        rows.push_back(Parts(static_cast<float>(i), amount, 0.1f));
    return rows;
}

// The number in a line is the entry's zero-based place in the list. An entry outside the basic
// limits gets only that line: the key at z 5000 is also past the finish, the key at x -25 is also
// beyond the runner's reach, and the row of 200000000 would run far past the finish, yet each
// gives one problem. A new check that reports such entries twice would break these cases.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelBuilderProblems,
    ::testing::Values(
        BrokenLayout{"no finish",
                     {Road(-20, 200), Parts(10, 3, 4)},
                     "Level99: LevelBuilder/placements: the layout has no finish"},
        BrokenLayout{"two finishes",
                     {Road(-20, 200), Finish(100), Finish(150)},
                     "Level99: LevelBuilder/placements/2: a level has one finish"},
        BrokenLayout{"finish at the start",
                     {Road(-20, 200), Finish(0)},
                     "Level99: LevelBuilder/placements/1/z: 0 is not past the start line"},
        BrokenLayout{"gap",
                     {Road(-20, 80), Road(70, 100), Finish(160)},
                     "Level99: LevelBuilder/placements/1/z: the road has a gap from z 60 to 70"},
        BrokenLayout{"overlap",
                     {Road(-20, 80), Road(50, 100), Finish(140)},
                     "Level99: LevelBuilder/placements/1/z: road stretches overlap from z 50 to 60"},
        BrokenLayout{"late start",
                     {Road(5, 200), Finish(150)},
                     "Level99: LevelBuilder/placements/0/z: the road starts at z 5, after the start line"},
        BrokenLayout{"empty stretch",
                     {Road(-20, 200), Road(180, 0), Finish(150)},
                     "Level99: LevelBuilder/placements/1/length: 0 is not between 0 and 1100 m"},
        BrokenLayout{"row past the finish",
                     {Road(-20, 200), Parts(140, 4, 5), Finish(150)},
                     "Level99: LevelBuilder/placements/1/z: 140 to 155 is not between the start line and the "
                     "finish at 150"},
        BrokenLayout{"key off the centre",
                     {Road(-20, 200), Key(40, 1.5f), Finish(150)},
                     "Level99: LevelBuilder/placements/1/x: 1.5 is out of the runner's reach (0.5 m of the "
                     "centre line)"},
        BrokenLayout{"finish off the road",
                     {Road(-20, 100), Finish(150)},
                     "Level99: LevelBuilder/placements/1/z: 150 is off the road"},
        BrokenLayout{"empty row",
                     {Road(-20, 200), Parts(20, 0, 4), Finish(150)},
                     "Level99: LevelBuilder/placements/1/amount: 0 is not between 1 and 200 pickups"},
        BrokenLayout{"huge row",
                     {Road(-20, 200), Parts(20, 200000000, 4), Finish(150)},
                     "Level99: LevelBuilder/placements/1/amount: 200000000 is not between 1 and 200 pickups"},
        BrokenLayout{"row without spacing",
                     {Road(-20, 200), Parts(20, 3, 0), Finish(150)},
                     "Level99: LevelBuilder/placements/1/spacing: 0 is not between 0 and 100 m"},
        BrokenLayout{"far along",
                     {Road(-20, 200), Key(5000), Finish(150)},
                     "Level99: LevelBuilder/placements/1/z: 5000 is not between -100 and 1000 m"},
        BrokenLayout{"far aside",
                     {Road(-20, 200), Key(40, -25), Finish(150)},
                     "Level99: LevelBuilder/placements/1/x: -25 is more than 20 m off the centre line"},
        BrokenLayout{"too many entries", Rows(499, 1),
                     "Level99: LevelBuilder/placements: 501 entries, more than 500"},
        BrokenLayout{"too many objects", Rows(20, 101),
                     "Level99: LevelBuilder/placements: builds 2022 objects, more than 2000"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name.
        std::string name = info.param.fault;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(LevelBuilder, SoundLayoutHasNoProblems) {
    Scene scene;
    // Sits right on the limits. The first stretch ends at 80, where the second begins, which is
    // neither gap nor overlap, and the finish at 180 is on the very end of the road.
    LevelBuilder* builder =
        Layout(scene, "Level98", {Road(-20, 100), Road(80, 100), Parts(10, 5, 4), Key(60), Finish(180)});
    EXPECT_THAT(builder->Problems(), ::testing::IsEmpty());
    // The same layout now lacks only a template that its key needs. The line names the field and
    // no placement number, since the fault is not in an entry.
    builder->keyPickup = nullptr;
    EXPECT_THAT(builder->Problems(),
                ::testing::ElementsAre("Level98: LevelBuilder/keyPickup: names no template"));
}

// The base that the level files below extend. It names the four piece templates, and each level
// adds its own placements through overrides.
constexpr const char* kLayout = R"({
  "name": "LevelLayout",
  "components": [{"type": "LevelBuilder", "roadPiece": "RoadPiece", "partPickup": "Pickup",
                  "keyPickup": "Key", "finishLine": "Finish"}]
})";

// Writes a tiny set of templates for each test, so results depend on these few numbers and not on
// the shipped assets.
class LevelBuilderBuild : public ::testing::Test {
protected:
    // Declared before assets_, so it is built first and torn down last.
    FreshEngine engine_;

    void SetUp() override {
        assets_.Write("templates/LevelLayout.json", kLayout);
        assets_.Write("templates/RoadPiece.json", R"({"name": "Road", "tag": "Ground"})");
        // The height belongs to the template. A placement gives only x and z, so a built pickup
        // must still stand at 1.2.
        assets_.Write("templates/Pickup.json", R"({"name": "Pickup", "position": [0, 1.2, 0]})");
        assets_.Write("templates/Key.json", R"({"name": "Key", "tag": "Key", "position": [0, 1.5, 0],
                                               "children": [{"name": "Spinner", "position": [0, 0.5, 0]}]})");
        assets_.Write("templates/Finish.json", R"({"name": "Finish", "tag": "Finish"})");
    }

    TempAssets assets_;
};

TEST_F(LevelBuilderBuild, ClonesEveryPlacementIntoTheLayoutAndMovesTheLevelEndToTheFinish) {
    assets_.Write("levels/Level01.json", R"({"template": "LevelLayout", "name": "Level01",
        "overrides": {"LevelBuilder": {"placements": [
            {"kind": "road", "z": -20, "length": 150},
            {"kind": "parts", "z": 10, "amount": 3, "spacing": 5},
            {"kind": "key", "z": 60, "x": 0.25},
            {"kind": "finish", "z": 120}]}}})");
    Scene scene;
    FrameLoop loop(scene);
    // Has to exist before the layout is built, since the builder moves this object to the finish.
    GameObject* levelEnd = scene.CreateGameObject("LevelEnd");
    GameObject* layout = Instantiate(*TemplateLoader::Load("Level01"));
    // Shifted before the first frame, so the check on the level end can tell local from world
    // space: the finish at 120 inside a layout at 5 gives 125.
    layout->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    loop.Frame(1.0f / 60.0f);

    std::vector<std::pair<std::string, Vector3>> built;
    // Children come in placement order. The row of three from z 10 with spacing 5 gives pickups at
    // 10, 15 and 20, so four entries make six children.
    for (Transform* child : layout->transform()->children())
        built.emplace_back(child->gameObject()->name, child->localPosition());
    const std::vector<std::pair<std::string, Vector3>> expected = {
        {"Road", {0.0f, 0.0f, -20.0f}},  {"Pickup", {0.0f, 1.2f, 10.0f}}, {"Pickup", {0.0f, 1.2f, 15.0f}},
        {"Pickup", {0.0f, 1.2f, 20.0f}}, {"Key", {0.25f, 1.5f, 60.0f}},   {"Finish", {0.0f, 0.0f, 120.0f}}};
    EXPECT_EQ(built, expected);
    // A stretch is one piece scaled along z by its length, not a chain of pieces.
    EXPECT_EQ(layout->transform()->GetChild(0)->localScale(), Vector3(1.0f, 1.0f, 150.0f))
        << "the road stretches";
    EXPECT_EQ(levelEnd->transform()->position(), Vector3(0.0f, 0.0f, 125.0f));

    // The key's spinner turns and floats about its place; once the key is taken the rest goes on.
    GameObject* key = layout->transform()->GetChild(4)->gameObject();
    Transform* spinner = key->transform()->Find("Spinner");
    // Both start on the wrong side of the spinner's resting height of 0.5, so the sampled heights
    // replace them.
    float lowest = 1.0f;
    float highest = 0.0f;
    // Covers 1.5 s, in which the spinner must come within 0.02 of both its lowest and its highest
    // point.
    for (int i = 0; i < 90; ++i) {
        loop.Frame(1.0f / 60.0f);
        lowest = std::min(lowest, spinner->localPosition().y);
        highest = std::max(highest, spinner->localPosition().y);
    }
    const auto* builder = layout->GetComponent<LevelBuilder>();
    // The product of two unit quaternions is near 1 or -1 when they stand for the same rotation,
    // hence the absolute value. Below 0.999 means a turn of more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(spinner->localRotation(), Rotation::Identity())), 0.999f) << "it turned";
    EXPECT_NEAR(lowest, 0.5f - builder->floatHeight, 0.02f);
    EXPECT_NEAR(highest, 0.5f + builder->floatHeight, 0.02f);
    // The builder animates the spinner on every frame. The frames after this must pass without it
    // touching the key that is gone.
    Destroy(key);
    loop.Frames(3, 1.0f / 60.0f);
}

TEST_F(LevelBuilderBuild, UnknownKindIsALoadErrorNamingFileAndEntry) {
    assets_.Write("levels/Level02.json", R"({"template": "LevelLayout", "name": "Level02",
        "overrides": {"LevelBuilder": {"placements": [
            {"kind": "road", "z": -20, "length": 150},
            {"kind": "hollow", "z": 40, "length": 20}]}}})");
    try {
        TemplateLoader::Load("Level02");
        // Reached only if Load did not throw.
        FAIL() << "loaded a layout with an unknown kind";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("assets/levels/Level02.json"));
        // Counts from zero, so the second entry is number 1.
        EXPECT_THAT(e.what(), HasSubstr("/placements/1/kind"));
        // The file has no finish entry, so this word can come only from the list of accepted kinds
        // in the message.
        EXPECT_THAT(e.what(), HasSubstr("\"finish\""));
    }
}

TEST_F(LevelBuilderBuild, LevelFilesGiveTheRecordsInNumberOrderAndNameEveryStrayFile) {
    const std::string sound = R"({"kind": "road", "z": -20, "length": 150}, {"kind": "finish", "z": 120})";
    // Writes a sound level file. The extra text goes in after the name, as further fields of the
    // level's root such as its position.
    const auto level = [&](const std::string& name, const std::string& extra) {
        assets_.Write("levels/" + name + ".json", R"({"template": "LevelLayout", "name": ")" + name + "\"" +
                                                      extra + R"(, "overrides": {"LevelBuilder": {
            "levelName": "Title )" + name + R"(", "placements": [)" +
                                                      sound + "]}}}");
    };
    // Written before Level01, so that the order of the records has to come from the number in the
    // name.
    level("Level02", R"(, "position": [0, 0, 7])");
    level("Level01", "");
    // Level03 is left out, so the run of numbers ends at 2 and this otherwise sound file counts as
    // stray.
    level("Level04", "");
    assets_.Write("levels/Notes.json", "{}");

    std::vector<std::string> errors;
    // Asks for at least three levels. The missing one is reported as a line of text, and the two
    // good ones are still returned.
    const auto records = LevelLoader::LoadAll("levels", 3, errors);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].LevelInspectorName, "Level01");
    EXPECT_EQ(records[1].LevelName, "Title Level02");
    // The start point is the position of the level's root. Level01 gives none.
    EXPECT_EQ(records[1].LevelStartPoint, Vector3(0.0f, 0.0f, 7.0f));
    // The same pointer, not just an equal template: loading a name twice gives one shared object.
    EXPECT_EQ(records[1].LevelPrefab, TemplateLoader::Load("Level02"));
    EXPECT_THAT(errors,
                ::testing::ElementsAre(
                    "assets/levels/Level03.json: /: missing: the game has 3 designed levels at least",
                    "assets/levels/Level04.json: /: not a level: level files are named Level01, Level02... "
                    "without gaps",
                    "assets/levels/Notes.json: /: not a level: level files are named Level01, Level02... "
                    "without gaps"));
}

// ---- the shipped levels ----

/// What a shipped level holds, read from its layout.
struct ShippedLevel {
    int number = 0;
    std::string name;
    // Points into the loaded template and is not a copy. Load's records are gone when it returns,
    // so the template has to live on outside them.
    const LevelBuilder* builder = nullptr;
    int partPickups = 0;
    int keys = 0;
};

// Reads the real asset folder, so an edit to a shipped level can fail these tests with no change
// to the code.
class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the first Load, which looks names up under this root.
        TemplateLoader::SetAssetsRoot(RINGROLL_ASSETS_DIR);
        Renderer::InstallAssetLoaders();
    }

    FreshEngine engine_;

    /// Every shipped level, read as the game reads it; a fault fails the test naming the file.
    static std::vector<ShippedLevel> Load() {
        std::vector<std::string> errors;
        const std::vector<LevelController::LevelDatas> records =
            LevelLoader::LoadAll("levels", LevelController::DesignedLevels, errors);
        // Does not stop the test, so the levels that did load are still checked.
        EXPECT_THAT(errors, ::testing::IsEmpty());
        std::vector<ShippedLevel> levels;
        for (size_t i = 0; i < records.size(); ++i) {
            ShippedLevel level;
            // Taken from the record's place and not from the size of the result, so a level
            // skipped below does not shift the numbers after it.
            level.number = static_cast<int>(i) + 1;
            level.name = records[i].LevelPrefab->name();
            level.builder = records[i].LevelPrefab->root().GetComponent<LevelBuilder>();
            if (!level.builder) {
                ADD_FAILURE() << level.name << " has no LevelBuilder";
                // Leaves the level out, so the tests can use builder without a null check.
                continue;
            }
            for (const LevelBuilder::Placement& p : level.builder->placements) {
                // A row counts as its amount, so three pickups in one entry add 3. A key entry
                // adds just one.
                if (p.kind == Kind::Parts) level.partPickups += p.amount;
                if (p.kind == Kind::Key) ++level.keys;
            }
            levels.push_back(level);
        }
        return levels;
    }
};

TEST_F(ShippedLevels, ThirtyOrMoreLevelFilesLoadSound) {
    const std::vector<ShippedLevel> levels = Load();
    // Ends the test if levels are missing, since the loop would pass on an empty list.
    ASSERT_GE(levels.size(), 30u);
    for (const ShippedLevel& level : levels) {
        EXPECT_EQ(level.name, LevelLoader::FileName(level.number));
        const bool hasFinish = std::any_of(level.builder->placements.begin(), level.builder->placements.end(),
                                           [](const auto& p) { return p.kind == Kind::Finish; });
        EXPECT_TRUE(hasFinish) << level.name;
    }
}

TEST_F(ShippedLevels, PaceGrowsGentlyAndBonusLevelsGiveMore) {
    const std::vector<ShippedLevel> levels = Load();
    ASSERT_GE(levels.size(), 30u);
    constexpr float RunSpeed = 9.0f;
    int keys = 0;
    for (const ShippedLevel& level : levels) {
        // Time to the finish at a steady 9 m/s. The limits of 25 and 45 s put the finish between
        // 225 and 405 m.
        const float seconds = level.builder->FinishZ() / RunSpeed;
        EXPECT_GE(seconds, 25.0f) << level.name;
        EXPECT_LE(seconds, 45.0f) << level.name;
        // On a bonus level a clean run fills the ring: each pickup adds CoinAmount parts to both halves.
        const Coin* pickup = level.builder->partPickup->root().GetComponent<Coin>();
        ASSERT_NE(pickup, nullptr) << level.name;
        if (level.number % 5 == 0) {
            // Counts the parts added to each half if nothing is missed: with a CoinAmount of 1 the
            // level needs 29 pickups, with 2 it needs 15.
            EXPECT_GE(level.partPickups * pickup->CoinAmount, 29) << level.name << " cannot close the ring";
        }
        // A key on two levels of three: three keys, and the chest, every four or five levels.
        EXPECT_EQ(level.keys, level.number % 3 == 0 ? 0 : 1) << level.name;
        keys += level.keys;
    }
    // Levels 5, 10, ... have no kick; they make up for it with more pickups than their neighbours.
    for (size_t i = 4; i + 1 < levels.size(); i += 5) {
        EXPECT_GT(levels[i].partPickups, levels[i - 1].partPickups) << levels[i].name;
        EXPECT_GT(levels[i].partPickups, levels[i + 1].partPickups) << levels[i].name;
    }
    EXPECT_EQ(keys, static_cast<int>(levels.size()) * 2 / 3);
    // Compares only the first level with the last. Levels in between may be shorter than the one
    // before.
    EXPECT_LT(levels.front().builder->FinishZ(), levels.back().builder->FinishZ());
}

TEST_F(ShippedLevels, EveryLayoutBuildsItsPickupsKeysAndOneFinish) {
    for (const ShippedLevel& level : Load()) {
        // A new scene for each level, so the tag searches below find only that level's objects.
        Scene scene;
        // Stands in for the object that the builder moves to the finish.
        scene.CreateGameObject("LevelEnd");
        GameObject* layout = Instantiate(*TemplateLoader::Load(level.name));
        // Read straight after Instantiate with no frame run, so the pieces must be built by the
        // time that call returns.
        EXPECT_EQ(layout->GetComponentsInChildren<Coin>().size(), static_cast<size_t>(level.partPickups))
            << level.name;
        // Keys and finishes are found by the tag of their template and pickups by their Coin
        // component, so a piece that loses either one fails here.
        EXPECT_EQ(scene.FindGameObjectsWithTag("Key").size(), static_cast<size_t>(level.keys)) << level.name;
        EXPECT_EQ(scene.FindGameObjectsWithTag("Finish").size(), 1u) << level.name;
    }
}

}  // namespace
