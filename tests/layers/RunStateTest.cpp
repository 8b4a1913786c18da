// Keeps the run's state where a run starts it fresh: every mutable static under src/ is either a
// part of the engine context (which the Runtime resets as it opens and closes), bound to one, or
// one of the caches and registries listed here with why it may outlive a run. A new static fails
// until it moves into the context or is listed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// `text` with comments, string and character literals blanked out (newlines kept), so that braces
/// and semicolons in them (a shader's source, a JSON example) are not read as code.
std::string CodeOnly(const std::string& text) {
    // Edits go to a copy of the same length while the searches read the untouched original, so an
    // index means the same place in both and line numbers still hold in the result.
    std::string out = text;
    size_t i = 0;
    // The end position is exclusive and may be npos, as for a line comment on a last line without
    // a newline, because the loop also stops at the end of the copy.
    auto blank = [&out](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    // Each branch moves i past the whole construct it recognised, so a quote inside a comment, or
    // two slashes inside a string, does not open a construct of its own.
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            const size_t end = text.find('\n', i);
            blank(i, end);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 2, "/*") == 0) {
            // The search starts past the two opening characters, so that their star cannot also
            // serve to close the comment. An unclosed comment runs to the end of the text.
            const size_t end = text.find("*/", i + 2);
            blank(i, end == std::string::npos ? text.size() : end + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text[i] == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            // A raw string ends only at its own delimiter, which stands between the quote and the
            // parenthesis. For R"x(a)x" the delimiter is x, so the closing text is )x" and a plain
            // quote in the body ends nothing.
            const size_t open = text.find('(', i);
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open);
            const size_t stop = end == std::string::npos ? text.size() : end + close.size();
            blank(i + 1, stop);
            i = stop;
        } else if (text[i] == '"' ||
                   (text[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // An apostrophe straight after a hexadecimal digit does not get here: in 1'000 it
            // separates digits and opens no character literal.
            const char quote = text[i];
            size_t k = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. A newline does end it, which keeps an unpaired quote from swallowing the
            // lines that follow.
            while (k < text.size() && text[k] != quote && text[k] != '\n')
                k += text[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

/// `text` without what lies between matching angle brackets (template arguments).
std::string WithoutTemplateArguments(const std::string& text) {
    // The words in template arguments would mislead the callers: in static std::vector<const
    // char*> names the const belongs to the element, and keeping it would make the variable look
    // constant. Depth handles nesting, so std::map<int, std::vector<int>> m becomes std::map m.
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '<') ++depth;
        // The depth rises before this test and falls after it, so both the opening and the closing
        // bracket are left out. A closing bracket met at depth zero, as in an arrow, is kept.
        if (depth == 0) out += c;
        if (c == '>' && depth > 0) --depth;
    }
    return out;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space closes a word that reaches the end of the text; without it the last word,
    // which is the one MutableStaticName returns, would be lost.
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Compares whole words, so a variable called constant is not taken for const.
bool Has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

/// The variable a statement declares when it is a mutable static one (`static` at any scope, or any
/// variable at namespace scope); empty otherwise.
std::string MutableStaticName(const std::string& statement, bool atNamespaceScope) {
    // The whole statement is searched, because the binding to a context part stands after the
    // equals sign, where the next step cuts.
    if (statement.find("EngineContext::Part") != std::string::npos) return {};
    // Only what comes before the first equals sign is judged, so static int n = F() still reads as
    // a variable despite the parentheses. Without an equals sign find gives npos and substr keeps
    // everything.
    const std::string head = WithoutTemplateArguments(statement.substr(0, statement.find('=')));
    std::vector<std::string> words = Words(head);
    // An access label ends where the declaration begins.
    while (!words.empty() &&
           (words.front() == "public" || words.front() == "private" || words.front() == "protected"))
        words.erase(words.begin());
    // A declaration needs at least a type and a name. This also drops the empty statement left by
    // the semicolon after a class's closing brace, and makes front and back valid below.
    if (words.size() < 2) return {};
    for (const char* skip :
         {"using", "typedef", "template", "extern", "friend", "static_assert", "class", "struct", "union",
          "enum", "namespace", "return", "operator", "const", "constexpr", "consteval"})
        if (Has(words, skip)) return {};
    // Inside a class or a block only a statement that begins with static counts, so plain members
    // and locals stop here. At namespace scope a variable lives as long as the program with or
    // without the word.
    if (!atNamespaceScope && words.front() != "static") return {};
    if (head.find('(') != std::string::npos) return {};  // a function
    return words.back();
}

struct Found {
    std::string where;  // path relative to src/, then ":" and the name
    // Counted from 1, at the start of the statement; an access label left in front of a member
    // counts as its start.
    int line = 0;
};

/// Every mutable static of one file.
void Scan(const std::string& path, const std::string& text, std::vector<Found>& found) {
    const std::string code = CodeOnly(text);
    enum class Scope { Namespace, Class, Block };
    // The braces open around the current position, innermost last. Those of initialisers are
    // skipped whole and never pushed.
    std::vector<Scope> scopes;
    std::string statement;
    int line = 1;
    int statementLine = 1;
    auto atNamespaceScope = [&scopes] {
        // all_of is true for an empty stack, so file scope counts as namespace scope. One class or
        // block anywhere in the stack makes the answer false.
        return std::all_of(scopes.begin(), scopes.end(), [](Scope s) { return s == Scope::Namespace; });
    };
    // Judges the statement gathered so far and starts the next. One that holds a #, because a
    // directive stood in its middle, is dropped without a report.
    auto finish = [&] {
        const bool inClassOrBlock = !atNamespaceScope();
        const std::string name = MutableStaticName(statement, !inClassOrBlock);
        if (!name.empty() && statement.find('#') == std::string::npos)
            found.push_back({path + ":" + name, statementLine});
        statement.clear();
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') ++line;
        // While the statement is still blank its start moves along, so it settles on the line of
        // the first visible character.
        if (statement.find_first_not_of(" \t\n") == std::string::npos) statementLine = line;
        if (c == '#' && statement.find_first_not_of(" \t\n") == std::string::npos) {
            // A preprocessor line, continued by backslashes.
            while (i < code.size() && !(code[i] == '\n' && code[i - 1] != '\\'))
                ++i;
            ++line;
            statement.clear();
            continue;
        }
        if (c == '{') {
            // Template arguments are removed first, or the class in template <class T> T& Get()
            // would make a function body look like a class.
            const std::vector<std::string> words = Words(WithoutTemplateArguments(statement));
            // An equals sign settles it; otherwise it takes two or more words with no closing
            // parenthesis and no scope keyword. So static int next{1} is an initialiser, while the
            // brace after int& Next(), after do, or standing alone opens a scope.
            const bool initialiser =
                statement.find('=') != std::string::npos ||
                (!words.empty() && statement.find(')') == std::string::npos && !Has(words, "namespace") &&
                 !Has(words, "class") && !Has(words, "struct") && !Has(words, "union") &&
                 !Has(words, "enum") && !Has(words, "extern") && words.back() != "else" &&
                 words.back() != "do" && words.back() != "try" && words.size() >= 2);
            if (initialiser) {
                // A braced initialiser or a lambda: part of the statement, up to its matching brace.
                int depth = 0;
                // Newlines are counted here because the outer loop does not see these characters.
                // The loop stops on the matching brace, and the outer increment then steps past
                // it.
                for (; i < code.size(); ++i) {
                    if (code[i] == '\n') ++line;
                    if (code[i] == '{') ++depth;
                    if (code[i] == '}' && --depth == 0) break;
                }
                // The placeholder holds no word, so the variable's name stays last: static int
                // next{1} is judged as static int next {}. The statement goes on until its
                // semicolon.
                statement += " {} ";
                continue;
            }
            // What is neither a namespace nor a class, such as a function body, a loop or a plain
            // enum, counts as a block. The head is then cleared so that it does not run into the
            // first statement inside.
            scopes.push_back(Has(words, "namespace") ? Scope::Namespace
                             : Has(words, "class") || Has(words, "struct") || Has(words, "union")
                                 ? Scope::Class
                                 : Scope::Block);
            statement.clear();
        } else if (c == '}') {
            // A surplus closing brace must not pop an empty stack, which would be undefined. Text
            // left without a semicolon, such as the last enumerator, is dropped unjudged.
            if (!scopes.empty()) scopes.pop_back();
            statement.clear();
        } else if (c == ';') {
            finish();
        } else {
            statement += c;
        }
    }
}

std::vector<Found> MutableStatics(const fs::path& src) {
    std::vector<Found> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The relative path with forward slashes is what the keys in Allowed are written with, on
        // Windows too. Scan appends, so one list collects the statics of all files.
        Scan(fs::relative(entry.path(), src).generic_string(), text.str(), found);
    }
    return found;
}

// The mutable statics that may outlive a run, each with why.
const std::map<std::string, std::string>& Allowed() {
    const std::string loaded = "loaded once, the same for every run";
    const std::string gpu = "GPU-side state and per-frame scratch of the open GL context";
    const std::string scratch = "a list reused every frame so that a frame allocates nothing";
    const std::string counter = "a counter that hands out unique ids";
    // Each key is the path under src/, a colon and the variable's name, exactly as Scan builds it.
    // It holds no line number, so moving a static within its file changes nothing, while renaming
    // it or its file needs a new key. The reason must not be empty, since WhyAllowed returns an
    // empty string for an unlisted static.
    static const std::map<std::string, std::string> allowed = {
        {"platform/core/EngineContext.cpp:context", "the engine context itself"},
        {"platform/core/EngineContext.h:state", "a part of the engine context"},
        {"platform/core/ComponentType.cpp:tables", "the component types, registered at program start"},
        {"platform/core/Scene.h:typeSlots_", "the type slots, numbered once per type"},
        {"platform/core/Scene.h:current_", "the open run's scene, set as it is made and put back as it goes"},
        {"platform/physics/PhysicsWorld.h:current_",
         "the open run's world, set as it is made and put back as it goes"},
        {"platform/core/Mesh.cpp:nextVersion", counter},
        {"platform/physics/Collider.cpp:nextSerial", counter},
        {"platform/render/Material.cpp:nextMaterialId", counter},
        {"platform/physics/HullCache.h:entries_", "hulls built from meshes: " + loaded},
        {"platform/physics/HullCache.h:oldest_", "hulls built from meshes: " + loaded},
        {"platform/render/RenderList.h:items_", "the enabled renderers; each takes itself out as it goes"},
        {"platform/data/AssetDatabase.cpp:tables", "assets by name: " + loaded},
        {"platform/data/TemplateLoader.cpp:state", "the loaded templates, which Runtime::StartFresh clears"},
        {"platform/data/PrefsStore.cpp:sections",
         "the game's keys and their kinds, set once at program start"},
        {"platform/data/JsonRecord.cpp:reader", "the JSON reader's settings"},
        {"platform/audio/AudioClipLibrary.cpp:library", "sound clips: " + loaded},
        {"platform/render/MeshLibrary.cpp:store", "built-in meshes: " + loaded},
        {"platform/render/Shader.cpp:properties", "shader property ids: " + loaded},
        {"platform/render/Shader.cpp:shaders", "built-in shaders: " + loaded},
        {"platform/render/MaterialLibrary.cpp:library", "materials: " + loaded},
        {"platform/render/TrailRenderer.cpp:material", "the built-in trail material: " + loaded},
        {"platform/render/ParticleSystem.cpp:material", "the built-in particle material: " + loaded},
        {"platform/render/Font.cpp:pending", "the default font: " + loaded},
        {"platform/render/Font.cpp:once", "the default font: " + loaded},
        {"platform/render/Font.cpp:font", "the default font: " + loaded},
        {"platform/render/ProgramCache.cpp:dir", "where linked GL programs are kept between starts"},
        {"platform/ui/Sprite.cpp:table", "sprites: " + loaded},
        {"platform/ui/Sprite.cpp:painted", "icons painted ahead: " + loaded},
        {"platform/ui/Sprite.cpp:once", "icons painted ahead: " + loaded},
        {"platform/ui/IconLibrary.cpp:paintings", "icon paintings: " + loaded},
        {"platform/render/Renderer.cpp:state", gpu},
        {"platform/render/GlContext.cpp:generation", gpu},
        {"platform/render/GlContext.cpp:current", gpu},
        {"platform/ui/UIRenderer.cpp:gpu", gpu},
        {"platform/ui/UIRenderer.cpp:counts", gpu},
        {"platform/ui/UIRenderer.cpp:batch", scratch},
        {"platform/ui/UIRenderer.cpp:canvases", scratch},
        {"platform/ui/UITree.cpp:canvases", scratch},
        {"platform/ui/UIEventSystem.cpp:canvases", scratch},
        {"platform/app/Interrupt.cpp:requested", "set from the signal handler"},
        {"platform/app/Interrupt.cpp:installed", "the signal handlers replaced"},
        {"platform/app/App.cpp:sequencesAsked", "set from the signal handler"},
        {"platform/app/MainLoop.cpp:runningFrame", "the browser's frame callback, which takes no argument"},
        {"platform/app/MainLoop.cpp:runningFinish", "the browser's frame callback, which takes no argument"},
        {"platform/app/MainLoop.cpp:runningUnpaced", "the browser's frame callback, which takes no argument"},
        {"platform/app/PageLifecycle.cpp:listener", "the browser's page callback, which takes no argument"},
        {"platform/app/PageInspector.cpp:text", "the reply handed to the page, alive until the next call"},
    };
    return allowed;
}

/// Why `found` may stay, or empty when it is run state outside the context.
std::string WhyAllowed(const std::string& found) {
    // The managers publish themselves as they wake and clear it as they go: a pointer into the open
    // run's scene, as Scene::Current is.
    if (found.size() > 9 && found.compare(found.size() - 9, 9, ":Instance") == 0 &&
        found.rfind("platform/", 0) != 0)
        return "a manager's pointer into the open run's scene";
    // An Instance under platform/ gets this far too and needs its own entry: the rule above lets
    // game/A.h:Instance through but not platform/core/A.h:Instance.
    const auto listed = Allowed().find(found);
    return listed == Allowed().end() ? std::string() : listed->second;
}

TEST(RunState, EveryMutableStaticUnderSrcIsInTheEngineContextOrAListedCache) {
    // Gathers all offenders before the one check, so a single run names them all. If src/ is
    // missing, the directory iterator throws instead of passing as an empty result.
    std::string unlisted;
    for (const Found& f : MutableStatics(fs::path(RINGROLL_SOURCE_DIR) / "src")) {
        // Splits the key at its colon to put the line in between: platform/core/A.h:count found at
        // 12 is printed as src/platform/core/A.h:12: count.
        const std::string where = f.where.substr(0, f.where.find(':'));
        if (WhyAllowed(f.where).empty())
            unlisted += "src/" + where + ":" + std::to_string(f.line) + ": " +
                        f.where.substr(f.where.find(':') + 1) + "\n";
    }
    EXPECT_TRUE(unlisted.empty())
        << "run state outside the engine context (make it an EngineContext part, or list "
           "the cache in RunStateTest with why it may outlive a run):\n"
        << unlisted;
}

}  // namespace

// Feeds short sources straight to Scan, so the rules are checked without reading src/. A change to
// how statements or braces are told apart should bring a new row here.
TEST(RunState, TheScanFindsEachKindOfMutableStaticAndNothingElse) {
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"at namespace scope", "namespace {\nint count = 0;\n}\n", {"F.cpp:count"}},
        {"a class's static inline member",
         "class A {\npublic:\n    static inline A* Instance = nullptr;\n};\n",
         {"F.cpp:Instance"}},
        {"a function's static",
         "int& Next() {\n    static int next{1};\n    return next;\n}\n",
         {"F.cpp:next"}},
        {"one made by a lambda",
         "auto& Get() {\n    static auto value = [] { return 1; }();\n    return value;\n}\n",
         {"F.cpp:value"}},
        {"constants, functions, members and locals",
         "constexpr int A = 1;\nconst char* const B = \"x\";\nstatic int F(int);\nstruct S {\n    int member "
         "= 0;\n    "
         "static constexpr int C = 2;\n    static void G();\n};\nvoid H() {\n    int local = 0;\n}\n",
         {}},
        {"a part of the engine context",
         "static inline float& deltaTime = EngineContext::Part<T>().deltaTime;\n",
         {}},
        {"code in a string or a comment",
         "const char* kShader = R\"(uniform vec4 _Color; out vec4 o;)\";\n// int x;\n",
         {}},
    };
    for (const auto& c : cases) {
        std::vector<Found> found;
        Scan("F.cpp", c.text, found);
        std::vector<std::string> names;
        for (const Found& f : found)
            names.push_back(f.where);
        // Compares names and their order; the line numbers in Found are not checked.
        EXPECT_EQ(names, c.found) << c.what;
    }
}
