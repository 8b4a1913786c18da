#include "scenario/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

GameRun RunGame(const std::string& args) {
    // Mesa's software driver is unloaded at exit and leaves allocations that the leak checker cannot
    // attribute to it, so runs that draw skip the leak check; they still get every other sanitizer
    // check, and the game code's leaks are checked by the runs that do not draw and by the in-process
    // tests.
    const bool draws = args.find("--headless") != std::string::npos;
    const std::string environment = draws ? "LSAN_OPTIONS=\"$LSAN_OPTIONS:detect_leaks=0\" " : "";
    const std::filesystem::path outputs = FreshDir("run");
    const std::filesystem::path out = outputs / "out.txt";
    const std::filesystem::path err = outputs / "err.txt";
    const std::string command =
        environment + std::string(RINGROLL_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    GameRun run;
    const int status = std::system(command.c_str());
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    std::filesystem::remove_all(outputs);
    return run;
}

std::filesystem::path FreshDir(const std::string& name) {
    // The process id keeps test runs of other checkouts on this machine out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() /
               ("ringroll-scenario-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int CountLines(const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(needle) != std::string::npos;
    return count;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
