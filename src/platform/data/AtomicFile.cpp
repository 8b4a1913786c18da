#include "platform/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>

namespace {

std::string Describe(const char* action, const std::filesystem::path& path, int err) {
    return std::string(action) + " " + path.string() + ": " + std::system_category().message(err);
}

int Inject(const AtomicFile::WriteFault& fault, AtomicFile::WriteStage stage,
           const std::filesystem::path& file) {
    return fault ? fault(stage, file) : 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// The file a write replaces. A link the player made to a regular file (say, into a synced folder) is
// written through, so it stays a link and its target gets the data; the temp file goes beside the
// target, where the rename stays atomic. Any other link is replaced like a file.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

}  // namespace

int AtomicFile::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A zero-byte write on a regular file only happens when the device is out of room.
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int AtomicFile::OpenRegular(const std::filesystem::path& path, int flags, std::string& error) {
    // Opening a FIFO waits for its other end, and opening a device may do anything, so the type is
    // checked first; non-blocking mode covers a swap between the check and the open.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        error = Describe("cannot open", path, err);
        errno = err;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path.string() + " is not a regular file";
        errno = EINVAL;
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; blocking mode keeps their results plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int AtomicFile::SyncDir(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is as durable as they make it.
    return err == EINVAL ? 0 : err;
}

bool AtomicFile::Write(const std::filesystem::path& destination, std::string_view bytes, std::string& error,
                       const WriteFault& fault) {
    const std::filesystem::path path = WriteTarget(destination);
    std::filesystem::path temp = path;
    temp += ".tmp";

    // A fresh temp file: whatever stands under its name (a leftover, or a link planted there) is
    // removed, never written through.
    int err = Inject(fault, WriteStage::Create, temp);
    if (!err) ::unlink(temp.c_str());
    const int fd =
        err ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (!err && fd < 0) err = errno;
    if (err) {
        error = Describe("cannot create", temp, err);
        return false;
    }

    const char* action = "cannot write";
    const std::filesystem::path* failed = &temp;
    err = Inject(fault, WriteStage::Write, temp);
    if (!err) err = WriteAll(fd, bytes);
    if (!err) {
        action = "cannot sync";
        err = Inject(fault, WriteStage::Sync, temp);
        if (!err && ::fsync(fd) != 0) err = errno;
    }
    // close() can report a deferred write error (network and some flash file systems).
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) {
        action = "cannot replace";
        failed = &path;
        err = Inject(fault, WriteStage::Rename, path);
        if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    }
    if (err) {
        ::unlink(temp.c_str());
        error = Describe(action, *failed, err);
        return false;
    }

    err = Inject(fault, WriteStage::SyncDir, path);
    if (!err) err = SyncDir(FolderOf(path));
    if (err) {
        error = Describe("cannot sync the folder of", path, err);
        return false;
    }
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string& out, std::string& error) {
    out.clear();
    const int fd = OpenRegular(path, O_RDONLY, error);
    if (fd < 0) {
        if (errno != ENOENT) return ReadStatus::Failed;
        error.clear();
        return ReadStatus::Missing;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        error = Describe("cannot read", path, err);
        return ReadStatus::Failed;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return ReadStatus::TooLarge;
    }

    // Read to the cap rather than trusting st_size, in case the file grows while it is read.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        const ssize_t got = ::read(fd, out.data() + filled, out.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            error = Describe("cannot read", path, err);
            return ReadStatus::Failed;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    out.resize(filled);
    if (filled > maxBytes) {
        out.clear();
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path,
                                                           std::string& error) {
    const std::string base = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = Describe("cannot move aside", path, errno);
            return std::nullopt;
        }
        SyncDir(FolderOf(path));
        return aside;
    }
    error = "cannot move aside " + path.string() + ": too many damaged copies already";
    return std::nullopt;
}
