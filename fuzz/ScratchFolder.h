#pragma once
// Folders the fuzz entries write their inputs into, one set per process, made on first use.

#include <filesystem>

namespace fuzz {

/// An empty folder `name` under this process's scratch folder (emptied again on every call).
std::filesystem::path FreshFolder(const char* name);
/// An assets folder whose templates, scene, materials and screens are the shipped ones, seen through
/// links, with room for the entry's own files: templates/ and levels/ are real folders.
const std::filesystem::path& AssetsWithShippedTemplates();

}  // namespace fuzz
