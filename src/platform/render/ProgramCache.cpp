#include "platform/render/ProgramCache.h"

#include <GLES3/gl3.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/data/AtomicFile.h"

namespace {

// Held inside a function so that it is constructed on first use, whatever the order of static
// initialisation. Empty means no cache.
std::filesystem::path& Directory() {
    static std::filesystem::path dir;
    return dir;
}

bool Linked(GLuint program) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

#ifndef __EMSCRIPTEN__
/// Larger than any program the game links (the biggest is tens of kilobytes).
constexpr std::uintmax_t kMaxBinaryBytes = 16u << 20;

/// Written first in every file, so that a file of something else is never handed to the driver.
constexpr std::string_view Magic = "ringroll program 1\n";

/// 64-bit FNV-1a, the same on every platform and in every build.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        // Plain char is signed on some platforms, where a byte of 0x80 or more would be
        // sign-extended and give another hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string_view GlString(GLenum name) {
    // glGetString returns null on an error, and a string_view must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string_view(text) : std::string_view();
}

/// The file of these sources' program for the current driver.
std::filesystem::path FileFor(const std::string& vertex, const std::string& fragment) {
    uint64_t hash = Fnv1a(vertex);
    // The zero byte marks where the vertex source ends; without it "ab" with "c" would hash the
    // same as "a" with "bc".
    hash = Fnv1a(std::string_view("\0", 1), hash);
    hash = Fnv1a(fragment, hash);
    // A binary fits only the driver that made it, so a different renderer or version string leads
    // to a different file.
    hash = Fnv1a(GlString(GL_RENDERER), hash);
    hash = Fnv1a(GlString(GL_VERSION), hash);
    char name[32];
    // Sixteen hex digits, the extension and the final zero take 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
    return Directory() / name;
}

bool BinariesSupported() {
    GLint formats = 0;
    // A driver may support the calls and still report zero formats, in which case nothing could be
    // stored.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

/// The program from its stored binary, or 0 when there is none the driver takes.
GLuint FromBinary(const std::filesystem::path& file) {
    // Only a plain file of a program's size is read: a pipe or a device put in its place would
    // hold the start forever.
    std::string bytes;
    std::string error;
    if (AtomicFile::Read(file, kMaxBinaryBytes, bytes, error) != AtomicFile::ReadStatus::Ok) return 0;
    if (bytes.size() <= Magic.size() + sizeof(uint32_t) || bytes.compare(0, Magic.size(), Magic) != 0)
        return 0;
    uint32_t format = 0;
    std::memcpy(&format, bytes.data() + Magic.size(), sizeof format);
    const size_t offset = Magic.size() + sizeof format;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + offset, static_cast<GLsizei>(bytes.size() - offset));
    if (Linked(program)) return program;
    glDeleteProgram(program);
    return 0;
}

/// Stores the linked program's binary; a file that cannot be written only costs the next start a
/// compile.
void StoreBinary(GLuint program, const std::filesystem::path& file) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.data());
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temp = file;
    temp += ".tmp";
    const auto format32 = static_cast<uint32_t>(format);
    std::string bytes(Magic.begin(), Magic.end());
    bytes.append(reinterpret_cast<const char*>(&format32), sizeof format32);
    bytes.append(binary.data(), binary.size());
    // Opened as a plain file only, so that a pipe left in its place cannot hold the game.
    std::string openError;
    const int fd = AtomicFile::OpenRegular(temp, O_WRONLY | O_CREAT | O_TRUNC, openError);
    const int err = fd < 0 ? errno : AtomicFile::WriteAll(fd, bytes);
    if (fd >= 0) ::close(fd);
    if (err) {
        spdlog::debug("program cache: cannot write {}", temp.string());
        std::filesystem::remove(temp, error);
        return;
    }
    std::filesystem::rename(temp, file, error);
    if (error) std::filesystem::remove(temp, error);
}
#endif

// Returns a shader the caller must delete, or 0 with the error filled in and nothing left to free.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage does not compile: " + log;
    glDeleteShader(shader);
    return 0;
}

GLuint FromSource(const std::string& vertex, const std::string& fragment, bool retrievable,
                  std::string& error) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    // The fragment stage is compiled only after the vertex stage succeeds, so the error names the
    // first stage that failed.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)retrievable;
#endif
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (Linked(program)) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

}  // namespace

void ProgramCache::SetDirectory(const std::filesystem::path& dir) {
    Directory() = dir;
}

unsigned int ProgramCache::Link(const std::string& vertex, const std::string& fragment, std::string& error) {
#ifndef __EMSCRIPTEN__
    if (!Directory().empty() && BinariesSupported()) {
        const std::filesystem::path file = FileFor(vertex, fragment);
        // A hit returns before any GLSL is compiled and leaves the error untouched.
        if (const GLuint program = FromBinary(file)) return program;
        const GLuint program = FromSource(vertex, fragment, true, error);
        // The program is returned whether or not storing it worked.
        if (program) StoreBinary(program, file);
        return program;
    }
#endif
    return FromSource(vertex, fragment, false, error);
}
