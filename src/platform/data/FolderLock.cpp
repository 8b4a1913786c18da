/*
 * Holds the claim as an open descriptor in fd_: flock ties the lock to it, so closing it releases
 * the lock, and -1 means nothing is held.
 */
#include "platform/data/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/data/AtomicFile.h"

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& lockFile) {
    Release();
    std::string error;
    const int fd = AtomicFile::OpenRegular(lockFile, O_RDONLY | O_CREAT | O_NOFOLLOW, error);
    if (fd < 0) return Result::NoLockFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::InUse : Result::NoLockFile;
    }
    fd_ = fd;
    return Result::Taken;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}
