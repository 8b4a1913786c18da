#pragma once
// Reads the designed levels. Each level is one file, assets/levels/LevelNN.json, numbered from
// Level01 without gaps (level n is the file numbered n); the file is the level's whole record:
//
//   // Level 7 "Ring Rally": what the level is, in one line.
//   {"template": "LevelLayout", "name": "Level07",
//    "position": [0, 0, 0],
//    "overrides": {"LevelBuilder": {
//        "levelName": "Ring Rally",
//        "placements": [
//            {"kind": "road",   "z": -30, "length": 250},
//            {"kind": "parts",  "z": 15,  "amount": 4, "spacing": 5},
//            {"kind": "key",    "z": 120},
//            {"kind": "finish", "z": 215}]}}}
//
// "LevelLayout" (assets/templates) holds what every layout shares: the templates each kind clones.
// The record the level controller keeps is read from the file: the root's "name" is the inspector
// name, "levelName" the designer's title (neither is read by the game), the optional "position" the
// world point the layout is placed at (LevelStartPoint, default the origin), and the template itself
// the layout. The placements and what each kind reads are listed in LevelBuilder.h.
//
// Every level is read and checked when the game starts, whatever level the player is on: a file that
// does not load, a layout that LevelBuilder refuses, a missing or stray file is one line each,
// "assets/levels/Level07.json: /overrides/LevelBuilder/placements/2/z: ...", and the start is refused.
// Checking reads the layouts' records only; a layout is built when its level is played. The level the
// player is on is read before the first frame, the others once it has shown.

#include <optional>
#include <string>
#include <vector>

#include "gameplay/LevelController.h"

class LevelLoader {
public:
    /// The records of every level file in `folder` (under the assets root), level 1 first, with one
    /// line in `errors` per fault found (fewer than `needed` levels is one); faulty levels are left out.
    static std::vector<LevelController::LevelDatas> LoadAll(const std::string& folder, int needed,
                                                            std::vector<std::string>& errors);
    /// The record of level `number` alone, with one line in `errors` per fault found; none, and no
    /// line, when its file is missing (LoadAll names missing files).
    static std::optional<LevelController::LevelDatas> LoadOne(const std::string& folder, int number,
                                                              std::vector<std::string>& errors);
    /// The file name (without ".json") of level `number`: "Level07".
    static std::string FileName(int number);
};
