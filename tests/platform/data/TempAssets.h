#pragma once
// A throwaway assets folder for loader tests: the test writes its files into it,
// the template cache reads from it for the test's duration, and it is removed after.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"

class TempAssets {
public:
    TempAssets() {
        static int made = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("ringroll-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(root());
        TemplateLoader::Clear();
        TemplateLoader::SetAssetsRoot(root().string());
    }
    ~TempAssets() {
        Resources::CancelAll();
        TemplateLoader::Clear();
        TemplateLoader::SetAssetsRoot(RINGROLL_ASSETS_DIR);
        std::filesystem::remove_all(dir_);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// The folder standing in for assets/; error lines show its files as "assets/...".
    std::filesystem::path root() const { return dir_ / "assets"; }

    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path dir_;
};
