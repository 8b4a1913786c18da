/*
 * Checks how SystemInfo::Open settles the device id: a valid id in the prefs folder is kept, and
 * otherwise a new one is made and stored if the folder allows it. Each test opens temporary
 * folders and looks at the static identifier that Open leaves behind. Damaged files, odd file
 * types and a full disk must still end in a valid id.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sdk/TempDir.h"

namespace {

// Returns the first line without its newline, so it compares directly with an id. An unreadable
// file gives an empty string.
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
    // A copy is needed because the next Open changes the static value.
    const std::string id = SystemInfo::deviceUniqueIdentifier;
    EXPECT_TRUE(SystemInfo::IsDeviceId(id)) << id;
    EXPECT_EQ(FileText(first.path() / SystemInfo::kDeviceIdFile), id);

    SystemInfo::Open(second.path());
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier, id) << "another data folder, another device";
    // The id must come back from the first folder's file, since the one in memory now belongs to
    // the second.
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
    // The upper-case text has 32 hexadecimal digits, so only its letter case is wrong. The folder
    // case contains an entry, so a plain remove cannot clear the path.
    const Case cases[] = {
        {"damaged file is replaced", [](const auto& file) { std::ofstream(file) << "not an id\n"; }, true},
        {"upper-case digits are not an id",
         [](const auto& file) { std::ofstream(file) << "0123456789ABCDEF0123456789ABCDEF\n"; }, true},
        {"a folder in its place", [](const auto& file) { std::filesystem::create_directories(file / "x"); },
         false},
        // Read without waiting for a writer, then replaced by a file.
        {"a FIFO in its place", [](const auto& file) { ::mkfifo(file.c_str(), 0644); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / SystemInfo::kDeviceIdFile;
        c.prepare(file);
        SystemInfo::Open(dir.path());
        EXPECT_TRUE(SystemInfo::IsDeviceId(SystemInfo::deviceUniqueIdentifier));
        if (c.storesId) {
            // After the FIFO case this needs a regular file at the path, as opening a FIFO that
            // has no writer would block.
            EXPECT_EQ(FileText(file), SystemInfo::deviceUniqueIdentifier);
        }
    }
}

TEST(SystemInfo, FullDiskLeavesNoPartialIdOrTempFile) {
    TempDir dir;
    // A tiny tmpfs gives a real full disk; only root may mount one.
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=4k") != 0) {
        GTEST_SKIP() << "a full disk needs a small tmpfs, which only root may mount";
    }
    {
        std::ofstream filler(dir.path() / "filler", std::ios::binary);
        const std::string chunk(512, 'f');
        // Flushing each chunk makes the failed write show at once instead of staying in the
        // stream's buffer.
        while (filler.write(chunk.data(), chunk.size()) && filler.flush()) {
        }
    }
    SystemInfo::Open(dir.path());
    EXPECT_TRUE(SystemInfo::IsDeviceId(SystemInfo::deviceUniqueIdentifier));
    std::vector<std::string> names;
    // The names are gathered while the tmpfs is mounted, because unmounting uncovers the folder
    // beneath it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    ::umount2(dir.path().c_str(), MNT_DETACH);
    EXPECT_EQ(names, std::vector<std::string>{"filler"});
}

}  // namespace
