#pragma once
// The saved data of a folder as JSON for people and scripts (--dump-prefs): which file was read,
// what was wrong with the files, and every value with its key and kind. Reading it changes nothing.

#include <filesystem>
#include <string>

/// The dump of `dir`'s saved data: {"file":..,"problems":[..],"values":[{"key","type","value"},..]}.
std::string DumpPrefs(const std::filesystem::path& dir);
