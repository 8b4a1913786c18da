// Keeps the folder tree the architecture: every #include "..." under src/ must follow an edge
// that cmake/Modules.txt allows, the same table the build makes its libraries from, and between
// the game's folders one that its folder table allows, with every two-way pair declared.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdk/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Reads a module table into maps, then scans a source tree and judges each quoted include as an
// allowed edge or a one-line problem. The checker's constructor reads the whole table, so Check
// works on finished maps; both add to one problem list, the table's entries first. An include must
// pass the module rule before the folder rule is tried. One test runs the check on the real tree,
// the other on small trees written to a temporary folder.
struct Module {
    std::vector<std::string> folders;
    std::set<std::string> reach;  // itself and every module it builds on, directly or not
};

/// The module table and the checks made against it. Every problem is one line naming where.
class IncludeChecker {
public:
    // ReadTable runs in the constructor's body because it fills the maps and problems_, which are
    // constructed after src_.
    IncludeChecker(const fs::path& table, fs::path src) : src_(std::move(src)) { ReadTable(table); }

    /// Every include under src/ that the table does not allow, then every problem of the table.
    std::vector<std::string> Check() {
        // Adds to problems_ without clearing it, so call Check once per checker: a second call
        // would list the files' problems again. The directory iterator promises no order between
        // files.
        for (const auto& entry : fs::recursive_directory_iterator(src_)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) CheckFile(entry.path());
        }
        return problems_;
    }

private:
    // A line is a module (name, folders joined by commas, bases), a "folder" line (a folder, then
    // those it may include) or a "pair" line (two folders). For example "game gameplay,ring data"
    // makes module game with two folders and, if data builds on core, the reach {game, data,
    // core}.
    void ReadTable(const fs::path& table) {
        std::ifstream in(table);
        if (!in) problems_.push_back(table.string() + ": cannot read the module table");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Skipped lines still advance the number, so a reported line matches the one in the
            // table file.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string name, folders, base;
            fields >> name >> folders;
            // The first word picks the kind of line, so "folder" and "pair" cannot serve as module
            // names.
            if (name == "folder") {
                // The lookup creates the entry even when nothing follows the folder. That matters:
                // "folder ring" means ring may include no other listed folder, while having no
                // line at all leaves ring free of the folder rule.
                auto& allowed = folderIncludes_[folders];
                while (fields >> base)
                    allowed.insert(base);
                continue;
            }
            if (name == "pair") {
                fields >> base;
                // Pairs are stored in sorted order, so "pair ring gameplay" and "pair gameplay
                // ring" are the same entry.
                pairs_.insert(std::minmax(folders, base));
                continue;
            }
            Module module;
            module.reach.insert(name);
            std::istringstream folderList(folders);
            for (std::string folder; std::getline(folderList, folder, ',');)
                module.folders.push_back(folder);
            while (fields >> base) {
                const auto below = modules_.find(base);
                if (below == modules_.end()) {
                    // Only modules on earlier lines, so the table stays bottom-up and without cycles.
                    problems_.push_back(table.string() + ":" + std::to_string(number) + ": " + name +
                                        " builds on " + base + ", which is not a module listed above it");
                    continue;
                }
                // Copying the base's reach is enough to cover indirect bases, because an earlier
                // line has already completed it.
                module.reach.insert(below->second.reach.begin(), below->second.reach.end());
            }
            // Stored only after its bases are read, so a module that names itself as a base is
            // reported as not listed above.
            modules_[name] = module;
        }
        // Has to wait for the last line, since a pair line may come before the folder lines it
        // speaks of.
        CheckPairs(table);
    }

    /// Every two folders that may include each other have a pair line, and every pair line names two such.
    void CheckPairs(const fs::path& table) {
        // Each two-way couple is met twice, once from either folder; sorting the names lets the
        // set keep it once, in the same form as pairs_.
        std::set<std::pair<std::string, std::string>> twoWay;
        for (const auto& [folder, allowed] : folderIncludes_) {
            for (const std::string& other : allowed) {
                const auto back = folderIncludes_.find(other);
                if (back != folderIncludes_.end() && back->second.count(folder))
                    twoWay.insert(std::minmax(folder, other));
            }
        }
        for (const auto& [a, b] : twoWay) {
            if (!pairs_.count({a, b}))
                problems_.push_back(table.string() + ": " + a + " and " + b +
                                    " include each other, a two-way pair without a pair line");
        }
        for (const auto& [a, b] : pairs_) {
            if (!twoWay.count({a, b}))
                problems_.push_back(table.string() + ": the pair line of " + a + " and " + b +
                                    " names folders that do not include each other");
        }
    }

    /// The module holding `path` (relative to src/) and the folder of the table it lies in: the
    /// longest matching folder.
    std::pair<std::string, std::string> PlaceOf(const std::string& path) const {
        // Starts with an empty folder name, so a path that no folder holds gives two empty
        // strings. The slash added in the match keeps folder "ring" from claiming "ringtone/A.h",
        // and comparing with the whole path lets the table name a single file.
        std::pair<std::string, std::string> best;
        for (const auto& [name, module] : modules_) {
            for (const std::string& folder : module.folders) {
                const bool holds = path == folder || path.rfind(folder + "/", 0) == 0;
                if (holds && folder.size() > best.second.size()) best = {name, folder};
            }
        }
        return best;
    }
    std::string ModuleOf(const std::string& path) const { return PlaceOf(path).first; }

    /// Between two folders of the folder table, the including one's line must name the other.
    std::string FolderProblem(const std::string& path, const std::string& target) const {
        // An empty result means no objection. That is the answer within one folder, when either
        // folder has no folder line, or when the including folder's line names the target's. The
        // missing-line test must stay ahead of the last one, which reads through the iterator.
        const std::string from = PlaceOf(path).second;
        const std::string to = PlaceOf(target).second;
        const auto line = folderIncludes_.find(from);
        if (from == to || line == folderIncludes_.end() || !folderIncludes_.count(to) ||
            line->second.count(to))
            return {};
        return "the folder " + from + " may not include " + target + " of the folder " + to +
               " (add it to the folder line of " + from + ")";
    }

    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    static bool IsEngine(const std::string& path) { return path.rfind("platform/", 0) == 0; }

    void CheckFile(const fs::path& file) {
        // The generic form uses forward slashes on every platform, as the table's folders and
        // IsEngine's prefix do.
        const std::string path = fs::relative(file, src_).generic_string();
        const std::string from = ModuleOf(path);
        // Without a module there is no reach to judge by, so the file is reported once and its
        // includes are not looked at.
        if (from.empty()) {
            problems_.push_back("src/" + path + ": the file belongs to no module of the table");
            return;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string name = QuotedInclude(line);
            if (name.empty()) continue;
            const std::string where = "src/" + path + ":" + std::to_string(number) + ": ";
            const std::string target = Resolve(file, name);
            if (target.empty()) {
                problems_.push_back(where + "\"" + name + "\" is not a file under src/");
                continue;
            }
            // May be empty, for a file that exists but lies in no module's folder; the message
            // then says "(none)".
            const std::string to = ModuleOf(target);
            // The lookup cannot throw, because ModuleOf takes its names from modules_. A module's
            // reach holds the module itself, so includes inside one module pass here and only the
            // folder rule can still stop them.
            if (modules_.at(from).reach.count(to)) {
                if (const std::string problem = FolderProblem(path, target); !problem.empty())
                    problems_.push_back(where + problem);
                continue;
            }
            const std::string gameInEngine =
                IsEngine(path) && !IsEngine(target) ? " (a game header in the engine)" : "";
            problems_.push_back(where + from + " may not include " + target + " of module " +
                                (to.empty() ? "(none)" : to) + gameInEngine);
        }
    }

    /// The name in `#include "name"` on this line, or empty for any other line.
    static std::string QuotedInclude(const std::string& line) {
        // Works on the text of one line and does not evaluate conditions, so an include in either
        // branch of an #if counts. For two spaces, "#", two spaces and include "gameplay/G.h", the
        // hash is at 2, the word at 5 and the quotes at 13 and 26, which leaves the 12 characters
        // between them. An include in angle brackets gives an empty name.
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') return {};
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
        const size_t open = line.find_first_not_of(" \t", at + 7);
        if (open == std::string::npos || line[open] != '"') return {};
        const size_t close = line.find('"', open + 1);
        return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
    }

    /// The included file relative to src/, looked up as the compiler does: beside the including
    /// file first, then from src/. Empty if it is neither.
    std::string Resolve(const fs::path& file, const std::string& name) const {
        for (const fs::path& candidate : {file.parent_path() / name, src_ / name}) {
            // Making both paths canonical removes ".." and symbolic links, so "../ring/R.h"
            // included from gameplay/ becomes "ring/R.h", a form that PlaceOf can match.
            if (fs::is_regular_file(candidate))
                return fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(src_))
                    .generic_string();
        }
        return {};
    }

    fs::path src_;
    std::map<std::string, Module> modules_;
    /// The game folders each game folder may include, and the declared two-way pairs.
    std::map<std::string, std::set<std::string>> folderIncludes_;
    // Each pair is in sorted order, as std::minmax gives it; a lookup with the names the other way
    // round would miss.
    std::set<std::pair<std::string, std::string>> pairs_;
    // Filled by ReadTable and CheckPairs during construction and by CheckFile during Check.
    std::vector<std::string> problems_;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

TEST(IncludeEdges, EveryIncludeUnderSrcFollowsTheModuleTable) {
    const fs::path root = RINGROLL_SOURCE_DIR;
    const std::vector<std::string> problems =
        IncludeChecker(root / "cmake/Modules.txt", root / "src").Check();
    EXPECT_TRUE(problems.empty()) << "what cmake/Modules.txt does not allow:\n" << Lines(problems);
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// checker reads the full text.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(IncludeEdges, TheCheckNamesEachForbiddenEdgeAndEachFault) {
    // Here data and sdk both build on core but not on each other, which gives the sideways case.
    // The game module reaches core only through data.
    const std::string table =
        "core platform/core\ndata platform/data core\nsdk platform/sdk core\ngame gameplay,ring data\n";
    // Gameplay may include ring, while ring's line is empty. Cases append one more line to this
    // table to make the pair two-way or to declare a pair that is not.
    const std::string folders =
        "core platform/core\ndata platform/data core\ngame gameplay,ring data\nfolder gameplay ring\nfolder "
        "ring\n";
    struct Case {
        const char* what;
        std::string table;
        const char* file;
        const char* text;
        const char* problem;  // empty: allowed
    };
    const Case cases[] = {
        {"through a lower module", table, "gameplay/B.h", "#include \"platform/core/A.h\"\n", ""},
        {"beside the file", table, "gameplay/B.h", "#include \"G.h\"\n", ""},
        {"upwards", table, "platform/core/B.h", "\n#include \"gameplay/G.h\"\n",
         "src/platform/core/B.h:2: core may not include gameplay/G.h of module game (a game header in the "
         "engine)"},
        {"spaced out", table, "platform/core/B.h", "  #  include \"gameplay/G.h\" // note\n",
         "src/platform/core/B.h:1: core may not include gameplay/G.h of module game"},
        {"sideways", table, "platform/sdk/B.h", "#include \"platform/data/D.h\"\n",
         "src/platform/sdk/B.h:1: sdk may not include platform/data/D.h of module data"},
        {"a missing file", table, "platform/core/B.h", "#include \"platform/core/Gone.h\"\n",
         "src/platform/core/B.h:1: \"platform/core/Gone.h\" is not a file under src/"},
        {"a folder without a line", table, "progress/P.h", "\n",
         "src/progress/P.h: the file belongs to no module of the table"},
        {"between game folders the folder table allows", folders, "gameplay/B.h", "#include \"ring/R.h\"\n",
         ""},
        {"between game folders the folder table does not name", folders, "ring/B.h",
         "#include \"gameplay/G.h\"\n",
         "src/ring/B.h:1: the folder ring may not include gameplay/G.h of the folder gameplay"},
        {"a two-way pair without its pair line", folders + "folder ring gameplay\n", "ring/B.h", "\n",
         "Modules.txt: gameplay and ring include each other, a two-way pair without a pair line"},
        {"a pair line for folders that do not include each other", folders + "pair gameplay ring\n",
         "ring/B.h", "\n", "the pair line of gameplay and ring names folders that do not include each other"},
        {"a base listed later",
         "data platform/data core\ncore platform/core\nsdk platform/sdk core\ngame gameplay,ring data\n",
         "platform/core/B.h", "\n",
         "Modules.txt:1: data builds on core, which is not a module listed above it"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps one case's file out of the next case's scan.
        TempDir dir;
        Write(dir.path() / "Modules.txt", c.table);
        // These headers include nothing, so they add no problems of their own and serve as targets
        // for the case's file.
        Write(dir.path() / "src/platform/core/A.h", "\n");
        Write(dir.path() / "src/platform/data/D.h", "\n");
        Write(dir.path() / "src/gameplay/G.h", "\n");
        Write(dir.path() / "src/ring/R.h", "\n");
        Write(dir.path() / "src" / c.file, c.text);
        const std::vector<std::string> problems =
            IncludeChecker(dir.path() / "Modules.txt", dir.path() / "src").Check();
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << Lines(problems);
            continue;
        }
        // Exactly one problem is expected, so a fault that also set off follow-on reports would
        // fail. Stopping here also protects the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << Lines(problems);
        // Looks for a part of the message, because problems of the table begin with the temporary
        // folder's path.
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
    }
}

}  // namespace
