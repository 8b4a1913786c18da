#pragma once
// Where designer data set a component's fields, so that a check made later (at start-up, on a
// level's layout) can name the file and the JSON path a designer has to open.

#include <string>

struct DataOrigin {
    /// The file as error lines show it: "assets/levels/Level07.json".
    std::string file;
    /// The JSON path of the node that set the fields: "/objects/1/components/0", "/overrides/LevelBuilder".
    std::string jsonPath;
};
