#pragma once
// Links GL programs from GLSL sources, keeping each linked program as the driver's binary in a
// folder (a file per program, named by a hash of its sources and the driver), so that a later start
// loads the binary instead of compiling: compiling any GLSL makes the driver build its whole library
// of built-in functions first, milliseconds and megabytes that a start with every binary at hand
// never spends. A binary the driver refuses (a new driver, a damaged file) is compiled from source
// again and its file replaced. With no folder set, or where the platform has no program binaries
// (WebGL), programs are always compiled.

#include <filesystem>
#include <string>

class ProgramCache {
public:
    /// The folder binaries are read from and written to (made when first written); empty: none.
    static void SetDirectory(const std::filesystem::path& dir);
    /// A linked program of the two stages in the current context, or 0 with a one-line `error`
    /// naming the stage that does not compile or the link's log.
    static unsigned int Link(const std::string& vertex, const std::string& fragment, std::string& error);
};
