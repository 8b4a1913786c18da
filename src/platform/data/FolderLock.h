#pragma once
// An exclusive claim on a folder by one process: a lock (flock) on a lock file inside it. The system
// drops the lock when the holder exits, however it exits, so a killed game never leaves its folder
// locked. Two games on one data folder would otherwise interleave their saves.

#include <filesystem>

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { Release(); }

    enum class Result { Taken, InUse, NoLockFile };
    /// Takes the lock on `lockFile` (created if missing) without waiting. NoLockFile: the file cannot
    /// be opened (a read-only folder) or is not a regular file (a FIFO), so nothing can be claimed.
    Result Acquire(const std::filesystem::path& lockFile);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
