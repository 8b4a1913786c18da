#pragma once
// Reads templates and scenes from designer JSON (comments allowed) into
// prototype trees. An object node:
//   { "name": "Runner", "tag": "Player", "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],     local; rotation in Euler degrees
//     "components": [ { "type": "Mover", "enabled": true, "speed": 8.5, "target": "Body/Head" } ],
//     "children": [ ...object nodes... ] }
// Every key is optional; a node without "name" is called "GameObject" (the root: after its file).
// A node with "template": "Car" starts as a clone of that template; its own name, tag, active and
// transform replace the clone's, "overrides" sets fields on the clone's components and its
// "components" and "children" are added to the clone. An override key is a component type of the
// clone's root ("CarController") or a path to one of its objects and the type ("Wheels/Front/Spinner").
//
// References: a field pointing at an object, transform or component is a path from the root of the
// file being read ("" is the root, "Body/Head" a descendant by names); a component field takes the
// object's first component of that type. Override values follow the same rule, so a nested clone can
// be wired to its new surroundings. Pointers to assets are names found through the AssetDatabase;
// a Template field may name any template, including the one being read (a road piece that spawns
// the next). A file that includes itself through "template", directly or not, is an error.
//
// A scene file is {"objects": [...object nodes...]}; its references start with a root object's
// name ("Player/Body"), as Scene::Find paths do.
//
// Every error is a DataError naming the file and the JSON path. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameObject;
class Scene;
class Template;

class TemplateLoader {
public:
    /// The template `name` ("Car", "UIPrefabs/MainMenu"): the first `<dir>/<name>.json` of the
    /// search dirs under the assets root, else the one the build generated into Resources/templates
    /// (the scenery, see tools/gen_buildings.cpp). Loaded once and kept until Clear. Throws DataError.
    static Template* Load(const std::string& name);

    /// Where designer data is read from; GameFolders::Assets() unless set (--assets, tests).
    static void SetAssetsRoot(const std::string& path);
    static const std::string& assetsRoot();
    /// The folders under the assets root that Load searches, in order.
    static const std::vector<std::string>& searchDirs();
    /// The names of the templates in one folder under the assets root ("levels"), sorted; empty when
    /// the folder cannot be listed.
    static std::vector<std::string> NamesIn(const std::string& dir);
    /// `<dir>/<name>.json` under the assets root as error lines show it: "assets/levels/Level07.json".
    static std::string ShownFile(const std::string& dir, const std::string& name);

    /// Frees every loaded template and scene and forgets their names in the AssetDatabase
    /// (tests, shutdown); nothing may use them afterwards. Installs the AssetDatabase's template
    /// loader again, which AssetDatabase::Clear drops.
    static void Clear();

private:
    friend class Resources;
    friend class SceneLoader;
    friend std::vector<GameObject*> LoadScene(const std::string& name, Scene& scene);
    class TreeBuilder;
    enum class Kind { Template, Scene };

    /// The cached or newly read file. `pin` keeps it for good: Load, fields and nesting pin, since raw
    /// pointers to it may be anywhere; only Resources reads unpinned.
    static std::shared_ptr<Template> Acquire(const std::string& file, const std::string& name, Kind kind,
                                             bool pin);
    /// Builds a parsed file (unless cached); the outermost build also builds the templates its
    /// fields named, and on any error forgets everything it added.
    static std::shared_ptr<Template> Build(const std::string& file, const std::string& name, Kind kind,
                                           bool pin, const nlohmann::json& doc);
    static std::shared_ptr<Template> Cached(const std::string& file, Kind kind, bool pin);
    /// A template named by a field: cached, or an empty one built once the current build is done, so
    /// a field may name a template that includes the one being read.
    static Template* Refer(const std::string& file, const std::string& name);
    static std::shared_ptr<Template> AddEntry(const std::string& file, const std::string& name, Kind kind,
                                              bool pin);
    static void Fill(const std::string& file, Template& tmpl, Kind kind, const nlohmann::json& doc);
    static void BuildReferred();
    static void RollBackFailedLoad();
    /// Reads and parses a file; safe on any thread.
    static nlohmann::json ParseFile(const std::string& file, const std::string& shownAs);
    static std::optional<std::string> FindTemplateFile(const std::string& name);
    static std::string FileUnder(const std::string& dir, const std::string& name);
    /// `file` as error lines show it: from the assets folder's own name on, "assets/templates/Car.json".
    static std::string Shown(const std::string& file);
    static void InstallDatabaseLoader();
    /// Frees unpinned templates that nothing outside the cache holds; returns how many.
    static int ReleaseUnused();

    static const bool databaseLoaderInstalled_;
};

/// Clones every object of `assets/scene/<name>.json` into `scene` as roots (InstantiateScene).
/// Throws DataError.
std::vector<GameObject*> LoadScene(const std::string& name, Scene& scene);
/// Clones every object of a loaded scene file into `scene` as roots, in file order; each gets
/// Awake and OnEnable as it arrives, with references to the others already set. Returns the new
/// roots.
std::vector<GameObject*> InstantiateScene(const Template& sceneData, Scene& scene);
