#pragma once
// Runs the real game binary the way a player or CI would, keeping what it prints on stdout (results)
// apart from what it logs on stderr.

#include <filesystem>
#include <string>

struct GameRun {
    int exitCode = -1;
    /// Result lines (the autopilot's).
    std::string out;
    /// Log lines and errors.
    std::string err;
};

/// Runs the game with `args` (shell words) and waits for it to end.
GameRun RunGame(const std::string& args);

/// An empty folder of its own under the system's temp folder.
std::filesystem::path FreshDir(const std::string& name);

/// Lines of `text` that contain `needle` (every line for an empty needle).
int CountLines(const std::string& text, const std::string& needle);

std::string ReadFile(const std::filesystem::path& path);
