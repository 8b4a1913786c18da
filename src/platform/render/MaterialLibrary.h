#pragma once
// Designer materials: one JSON file per material, assets/materials/NAME.json, found by
// NAME through AssetDatabase::Find<Material> and loaded on first ask:
//   {
//     "shader": "Lit",                 // Lit, Dissolve, Unlit, Particle, Text or Sky
//     "blend": "Opaque",               // Opaque (default), Alpha or Additive
//     "cull": "Back",                  // Back (default), Front or Off
//     "renderQueue": 2000,             // default 2000, or 3000 when blended
//     "colors":  {"_Color": "#FF9EB5"},             // "#RRGGBB(AA)" or [r, g, b(, a)] in 0..1
//     "floats":  {"_Wrap": 0.5},
//     "vectors": {"_Dissolve_ObjectWorldPos": [0, 0, 0, 0]}   // 2 to 4 numbers
//   }
// A bad file is one line naming the file and JSON path, recorded with DesignerCheck (the start
// is refused on it), and Get finds nothing; templates that name it get a stand-in, so the file is
// blamed once and not the templates too. A missing file is the fault of whoever names it: the
// template loader's "unknown asset" line.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Material;

class MaterialLibrary {
public:
    /// Where material files are read from; the game's assets/materials (GameFolders) unless changed.
    static void SetDirectory(std::string directory);
    static const std::string& directory();
    /// The named material, loaded from its file on first ask; null when missing or bad.
    static Material* Get(const std::string& name);
    /// Reads a material from parsed JSON into `out`; false + `error` ("/colors/_Color: expected ...").
    static bool Parse(const nlohmann::json& json, Material& out, std::string& error);
    /// Loads every file in the directory; the lines of those that fail.
    static std::vector<std::string> LoadAll();
    /// Makes AssetDatabase::Find<Material> ask this library.
    static void Install();
};
