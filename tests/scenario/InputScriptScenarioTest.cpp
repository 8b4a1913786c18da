// Bad --input scripts, through the real binary: each is refused before the game starts with exit code 2
// and one line naming the file and the JSON path of the bad entry; special files never hang the game.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/app/ScriptedInput.h"
#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A press, a drag between `from` and `to` and a release, at the given x coordinates.
std::string Drag(const std::string& from, const std::string& to) {
    return R"([{"t": 0.1, "type": "down", "x": )" + from + R"(, "y": 400},
               {"t": 0.2, "type": "move", "x": )" +
           to + R"(, "y": 400},
               {"t": 0.3, "type": "up", "x": )" +
           to + R"(, "y": 400}])";
}

}  // namespace

TEST(InputScriptScenario, BadScriptsAreRefusedWithOneLineNamingTheFileAndEntry) {
    const fs::path dir = FreshDir("input-script");
    struct Case {
        const char* name;
        // Makes the script at the given path; none plays /dev/zero itself.
        std::function<void(const fs::path&)> make;
        int exitCode;
        // The expected line, after "ringroll: --input: <script path>".
        std::string line;
    };
    auto text = [](std::string content) {
        return [content](const fs::path& path) { std::ofstream(path) << content; };
    };
    const Case cases[] = {
        {"good drag", text(Drag("300", "420")), 0, ""},
        {"unknown type", text(R"([{"t": 0.1, "type": "press", "x": 1, "y": 2}])"), 2,
         ": /0/type: expected \"down\", \"move\" or \"up\""},
        {"x past float range", text(Drag("1e39", "0")), 2, ": /0/x: 1e+39 pixels is outside -100000..100000"},
        // Each end fits a float, but the drag between them does not.
        {"drag wider than a float", text(Drag("-3e38", "3e38")), 2,
         ": /0/x: -3e+38 pixels is outside -100000..100000"},
        {"y off any screen", text(R"([{"t": 0.1, "type": "down", "x": 1, "y": 100001}])"), 2,
         ": /0/y: 100001 pixels is outside -100000..100000"},
        {"number past double range", text(Drag("1e400", "0")), 2, ": not valid JSON"},
        {"not a list", text(R"({"t": 0.1})"), 2, ": expected a list of pointer events"},
        {"fifo", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }, 2, " is not a regular file"},
        {"dev zero", nullptr, 2, " is not a regular file"},
        {"link to dev zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, 2,
         " is not a regular file"},
        {"larger than the cap",
         [](const fs::path& path) {
             std::ofstream(path) << "[" << std::string(ScriptedInput::kMaxFileBytes, ' ') << "]";
         },
         2, " is larger than " + std::to_string(ScriptedInput::kMaxFileBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.name;
        std::replace(file.begin(), file.end(), ' ', '-');
        const fs::path script = c.make ? dir / (file + ".json") : fs::path("/dev/zero");
        if (c.make) c.make(script);
        const GameRun run = RunGame("--no-render --seconds 0.5 --fixed-dt 0.02 --input " + script.string() +
                                    " --prefs-dir " + (dir / "prefs").string());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.line.empty() ? "" : "ringroll: --input: " + script.string() + c.line + "\n");
    }
}
