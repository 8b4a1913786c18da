// Bad designer data, through the real binary on a copy of the game's assets with one fault each:
// every fault stops the start with its exit code and one line on stderr naming the file and the JSON
// path, whatever level the player is on (a fresh player is on level 1; the faults are in level 17).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A copy of the game's assets to damage, and the edits a case makes to it.
class AssetCopy {
public:
    explicit AssetCopy(const fs::path& dir) : root_(dir / "assets") {
        fs::copy(RINGROLL_ASSETS_DIR, root_, fs::copy_options::recursive);
    }
    const fs::path& root() const { return root_; }

    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    json ReadScene() const {
        return json::parse(ReadFile(root_ / "scene/game.json"), nullptr, true, /*ignore_comments=*/true);
    }
    void WriteScene(const json& scene) const { Write("scene/game.json", scene.dump(2)); }

private:
    fs::path root_;
};

/// Level 17 as the test writes it: a sound layout unless a case changes one of its entries.
std::string Level17(const std::string& entries) {
    return R"({"template": "LevelLayout", "name": "Level17", "overrides": {"LevelBuilder": {"placements": [
        {"kind": "road", "z": -20, "length": 240},
        {"kind": "parts", "z": 20, "amount": 3, "spacing": 4},
        )" +
           entries + "]}}}";
}

/// Removes the object named `name` from the tree under `node`; true when it was there.
bool RemoveObject(json& node, const std::string& name) {
    for (const char* list : {"objects", "children"}) {
        if (!node.contains(list)) continue;
        json& objects = node[list];
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].value("name", "") == name) {
                objects.erase(i);
                return true;
            }
            if (RemoveObject(objects[i], name)) return true;
        }
    }
    return false;
}

/// The JSON path of the first component of `type` in the scene: "/objects/1/components/0".
std::string ComponentPath(const json& scene, const std::string& type) {
    const json& objects = scene.at("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        const json components = objects[i].value("components", json::array());
        for (size_t k = 0; k < components.size(); ++k) {
            if (components[k].at("type") == type)
                return "/objects/" + std::to_string(i) + "/components/" + std::to_string(k);
        }
    }
    ADD_FAILURE() << "the scene has no " << type;
    return "";
}

}  // namespace

TEST(DesignerDataScenario, EachFaultStopsTheStartWithOneLineNamingTheFileAndTheJsonPath) {
    const std::string finish = R"({"kind": "finish", "z": 200})";
    struct Case {
        std::string fault;
        std::function<void(const AssetCopy&)> damage;
        int exitCode;
        /// The one line on stderr; empty for the sound case. A function of the scene for lines that
        /// name a scene object's place.
        std::function<std::string(const json& scene)> line;
    };
    const auto fixed = [](std::string line) { return [line](const json&) { return line; }; };
    std::vector<Case> cases;

    // Level 17's entries after its road and first pickups, and where in the file the fault is.
    const struct {
        const char* fault;
        std::string entries;
        std::string where;
    } levelFaults[] = {
        {"a sound level 17", finish, ""},
        {"a number beyond double range", R"({"kind": "finish", "z": 1e400})",
         "/overrides/LevelBuilder/placements/2/z: number out of range (1e400)"},
        {"a finish without z", R"({"kind": "finish"})",
         "/overrides/LevelBuilder/placements/2: missing \"z\""},
        {"no finish", R"({"kind": "key", "z": 100})",
         "/overrides/LevelBuilder/placements: the layout has no finish"},
        {"an entry without kind", R"({"z": 200})", "/overrides/LevelBuilder/placements/2: missing \"kind\""},
        {"an unknown kind", R"({"kind": "goal", "z": 200})",
         "/overrides/LevelBuilder/placements/2/kind: expected one of \"road\", \"parts\", \"key\", "
         "\"finish\", "
         "\"section\", \"obstacle\", \"exit\", \"coins\""},
        {"a row of 200000000 pickups",
         R"({"kind": "parts", "z": 60, "amount": 200000000, "spacing": 1}, )" + finish,
         "/overrides/LevelBuilder/placements/2/amount: 200000000 is not between 1 and 200 pickups"},
        {"a level far beyond a sane length", R"({"kind": "finish", "z": 90000})",
         "/overrides/LevelBuilder/placements/2/z: 90000 is not between -100 and 1000 m"},
        {"a finish line placed as an obstacle",
         R"({"kind": "obstacle", "z": 100, "x": 2.6, "obstacle": "FinishLine"}, )" + finish,
         "/overrides/LevelBuilder/placements/2/obstacle: \"FinishLine\" is not an obstacle template"},
        {"a key placed as an obstacle",
         R"({"kind": "obstacle", "z": 100, "x": 2.6, "obstacle": "KeyPickup"}, )" + finish,
         "/overrides/LevelBuilder/placements/2/obstacle: \"KeyPickup\" is not an obstacle template"},
    };
    for (const auto& f : levelFaults) {
        cases.push_back(
            {f.fault,
             [entries = f.entries](const AssetCopy& a) { a.Write("levels/Level17.json", Level17(entries)); },
             f.where.empty() ? 0 : 1,
             fixed(f.where.empty() ? "" : "ringroll: assets/levels/Level17.json: " + f.where)});
    }

    // Whole files written over the game's own, and the line that names where each goes wrong.
    const struct {
        const char* fault;
        std::string file;
        std::string text;
        std::string where;
    } fileFaults[] = {
        {"a truncated level file", "levels/Level17.json", R"({"template": "LevelLayout", "name": )",
         "line 1, column 37: syntax error while parsing value - unexpected end of input; expected '[', '{', "
         "or "
         "a literal"},
        {"a stray level file", "levels/Level99.json", "{}",
         "/: not a level: level files are named Level01, Level02... without gaps"},
        {"a damaged template every level clones", "templates/RoadPiece.json",
         R"({"name": "RoadPiece", "components": [{"type": "Roda"}]})",
         "/components/0: unknown component type \"Roda\""},
        {"a damaged template the scene names", "templates/XFactorCube.json", R"({"position": [0, 1e400, 0]})",
         "/position/1: number out of range (1e400)"},
        {"a broken material", "materials/Sky.json", R"({"shader": "Sky", "colors": {"_Tint": 1e400}})",
         "/colors/_Tint: number out of range (1e400)"},
    };
    for (const auto& f : fileFaults) {
        cases.push_back({f.fault, [file = f.file, text = f.text](const AssetCopy& a) { a.Write(file, text); },
                         1, fixed("ringroll: assets/" + f.file + ": " + f.where)});
    }

    // Economy numbers past their bounds: a claim that takes coins, an unlock that pays, a debt to start.
    const struct {
        const char* field;
        int value;
        const char* bounds;
    } economyFaults[] = {
        {"AdsMoneyRewardOnLevelEndMultiplier", -2, "1 and 100"},
        {"HaveItemMoneyMultiplier", -3100, "0 and 1000000"},
        {"MONEY", -1000, "0 and 1000000"},
        {"FirstItemMoneyCost", 2000000000, "0 and 1000000"},
    };
    for (const auto& f : economyFaults) {
        cases.push_back(
            {f.field,
             [field = std::string(f.field), value = f.value](const AssetCopy& a) {
                 json profile = json::parse(ReadFile(a.root() / "templates/AppValueController.json"), nullptr,
                                            true, /*ignore_comments=*/true);
                 profile["components"][0][field] = value;
                 a.Write("templates/AppValueController.json", profile.dump(2));
             },
             1,
             fixed("ringroll: assets/templates/AppValueController.json: /components/0/" +
                   std::string(f.field) + ": " + std::to_string(f.value) + " is not between " + f.bounds)});
    }
    cases.push_back(
        {"a missing screen template",
         [](const AssetCopy& a) { fs::remove(a.root() / "Resources/UIPrefabs/UIShop.json"); }, 1,
         fixed("ringroll: assets/templates/UIManager.json: /components/2/UIPrefab/1/UIResourcesName: "
               "no screen template assets/Resources/UIPrefabs/UIShop.json")});
    cases.push_back({"a scene missing an object found by name",
                     [](const AssetCopy& a) {
                         json scene = a.ReadScene();
                         ASSERT_TRUE(RemoveObject(scene, "CirclePartsStackPoint"));
                         a.WriteScene(scene);
                     },
                     1,
                     fixed("ringroll: assets/scene/game.json: /objects: no object \"CirclePartsStackPoint\" "
                           "(GameManager needs it)")});
    cases.push_back({"a scene missing a required field",
                     [](const AssetCopy& a) {
                         json scene = a.ReadScene();
                         const std::string at = ComponentPath(scene, "LevelController") + "/LevelParent";
                         scene[json::json_pointer(at)] = nullptr;
                         a.WriteScene(scene);
                     },
                     1,
                     [](const json& scene) {
                         return "ringroll: assets/scene/game.json: " +
                                ComponentPath(scene, "LevelController") + "/LevelParent: is required";
                     }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const fs::path dir = FreshDir("designer-data");
        const AssetCopy assets(dir);
        c.damage(assets);
        const GameRun run = RunGame("--no-render --seconds 0.2 --fixed-dt 0.02 --prefs-dir " +
                                    (dir / "prefs").string() + " --assets " + assets.root().string());
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::string line = c.line(assets.ReadScene());
        EXPECT_EQ(run.err, line.empty() ? "" : line + "\n");
        EXPECT_EQ(run.out, "");
        fs::remove_all(dir);
    }
}

TEST(DesignerDataScenario, ADamagedLoadingOverlayStopsADrawnStartWithItsOneLine) {
    // A drawn start shows the overlay before the scene loads; its fault still stops the start once.
    const fs::path dir = FreshDir("designer-data-overlay");
    const AssetCopy assets(dir);
    assets.Write("templates/UILoadingCanvas.json", R"({"components": [{"type": "Canvs"}]})");
    const GameRun run = RunGame("--headless --window 180x320 --seconds 0.2 --fixed-dt 0.02 --prefs-dir " +
                                (dir / "prefs").string() + " --assets " + assets.root().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(CountLines(run.err, "ringroll: "), 1) << run.err;
    EXPECT_EQ(CountLines(run.err,
                         "ringroll: assets/templates/UILoadingCanvas.json: /components/0: unknown "
                         "component type \"Canvs\""),
              1)
        << run.err;
    fs::remove_all(dir);
}
