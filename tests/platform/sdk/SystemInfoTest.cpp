#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Application.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sdk/TempDir.h"

namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string text;
    std::getline(stream, text);
    return text;
}

TEST(SystemInfo, DeviceIdIsMadeOnceAndKeptInThePrefsDir) {
    TempDir first;
    TempDir second;
    SystemInfo::Open(first.path());
    const std::string id = SystemInfo::deviceUniqueIdentifier;
    EXPECT_TRUE(SystemInfo::IsDeviceId(id)) << id;
    EXPECT_EQ(FileText(first.path() / SystemInfo::kDeviceIdFile), id);

    SystemInfo::Open(second.path());
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier, id) << "another data folder, another device";
    SystemInfo::Open(first.path());
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier, id);

    EXPECT_GT(SystemInfo::systemMemorySize, 0);
    EXPECT_EQ(Application::platform, RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isEditor);
}

TEST(SystemInfo, ABadOrUnusableIdFileStillGivesAnId) {
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& file);
        bool storesId;
    };
    const Case cases[] = {
        {"damaged file is replaced", [](const auto& file) { std::ofstream(file) << "not an id\n"; }, true},
        {"upper-case digits are not an id",
         [](const auto& file) { std::ofstream(file) << "0123456789ABCDEF0123456789ABCDEF\n"; }, true},
        {"a folder in its place", [](const auto& file) { std::filesystem::create_directories(file / "x"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / SystemInfo::kDeviceIdFile;
        c.prepare(file);
        SystemInfo::Open(dir.path());
        EXPECT_TRUE(SystemInfo::IsDeviceId(SystemInfo::deviceUniqueIdentifier));
        if (c.storesId) {
            EXPECT_EQ(FileText(file), SystemInfo::deviceUniqueIdentifier);
        }
    }
}

}  // namespace
