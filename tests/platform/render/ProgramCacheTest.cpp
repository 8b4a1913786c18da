// Linked programs kept as driver binaries: a later link loads the stored file, and a file the driver
// refuses is compiled again and replaced, never handed back as a broken program.

#include <GLES3/gl3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderTestScene.h"
#include "platform/render/ProgramCache.h"

using namespace render_test;

namespace {

const std::string Vertex =
    "#version 300 es\nlayout(location = 0) in vec2 a_p;\n"
    "void main() { gl_Position = vec4(a_p, 0.0, 1.0); }\n";
const std::string Fragment =
    "#version 300 es\nprecision mediump float;\nuniform vec4 u_tint;\n"
    "out vec4 colour;\nvoid main() { colour = u_tint; }\n";

class ProgramCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("ringroll-programs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        ProgramCache::SetDirectory(dir_);
    }
    void TearDown() override {
        ProgramCache::SetDirectory({});
        std::filesystem::remove_all(dir_);
    }

    /// The one file in the folder, or an empty path.
    std::filesystem::path StoredFile() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ignored))
            return entry.path();
        return {};
    }

    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// The program is linked and usable: its uniform is there.
    static void ExpectUsable(GLuint program) {
        ASSERT_NE(program, 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_GE(glGetUniformLocation(program, "u_tint"), 0);
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(ProgramCacheTest, ALaterLinkLoadsTheStoredBinaryAndARefusedOneIsCompiledAgain) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
    std::string error;
    const GLuint first = ProgramCache::Link(Vertex, Fragment, error);
    ExpectUsable(first);
    const std::filesystem::path file = StoredFile();
    ASSERT_FALSE(file.empty()) << "no binary stored";
    const std::string stored = Contents(file);

    const GLuint again = ProgramCache::Link(Vertex, Fragment, error);
    ExpectUsable(again);
    EXPECT_EQ(Contents(file), stored);

    // Damaged past its header: the driver refuses it, the program is compiled, the file replaced.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << stored.substr(0, stored.size() / 3) << "not a program";
    }
    const GLuint rebuilt = ProgramCache::Link(Vertex, Fragment, error);
    ExpectUsable(rebuilt);
    EXPECT_EQ(Contents(file).size(), stored.size());

    // A pipe in its place is never opened (that would wait for a writer forever): compiled again.
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const GLuint besidePipe = ProgramCache::Link(Vertex, Fragment, error);
    ExpectUsable(besidePipe);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the binary stored over the pipe";

    // A pipe where the new binary is written first is not written into (that would wait for a reader).
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
    const GLuint besideTempPipe = ProgramCache::Link(Vertex, Fragment, error);
    ExpectUsable(besideTempPipe);
    std::filesystem::remove(temp);
    for (const GLuint program : {first, again, rebuilt, besidePipe, besideTempPipe})
        glDeleteProgram(program);
}

TEST_F(ProgramCacheTest, AStageThatDoesNotCompileIsAnErrorAndStoresNothing) {
    std::string error;
    EXPECT_EQ(ProgramCache::Link(Vertex, "#version 300 es\nvoid main() { nonsense; }\n", error), 0u);
    EXPECT_NE(error.find("fragment stage does not compile"), std::string::npos) << error;
    EXPECT_TRUE(StoredFile().empty());
}
