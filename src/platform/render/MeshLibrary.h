#pragma once
// The built-in meshes, made in code on first ask and kept for the whole run. The names and
// their parameters are listed in Mesh.h.

#include <string>
#include <vector>

class Mesh;

class MeshLibrary {
public:
    /// The named mesh ("Box", "RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=6"); null, with one
    /// log line naming it, when the name or a parameter is unknown or out of range.
    static Mesh* Get(const std::string& name);
    /// Same, with the reason instead of a log line.
    static Mesh* Get(const std::string& name, std::string& error);
    /// The mesh names without parameters.
    static std::vector<std::string> Names();
    /// Makes AssetDatabase::Find<Mesh> ask this library.
    static void Install();
};
