#pragma once
// Whole-file reads and crash-safe replacement of small data files (POSIX). A replaced file holds
// either its old or its new content after a crash or power loss, never a mix: the bytes go to a
// temp file beside it, which is synced, renamed over the target, and the folder synced.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace AtomicFile {

/// The steps of Write, in order, as seen by a write fault.
enum class WriteStage { Create, Write, Sync, Rename, SyncDir };

/// Asked before each step with the file being written (the temp file, or the target for Rename and
/// SyncDir); a nonzero errno makes that step fail as if the system had returned it.
using WriteFault = std::function<int(WriteStage stage, const std::filesystem::path& file)>;

/// Replaces `path` with `bytes` through `path` + ".tmp". On failure `error` tells what went wrong,
/// the temp file is gone and, unless only the final folder sync failed, `path` is untouched. When
/// `path` is a symbolic link to a regular file, that file is replaced and the link stays.
bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error,
           const WriteFault& fault = {});

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

/// Reads all of a regular file of at most `maxBytes`; `error` is set unless the status is Ok. Anything
/// else (a FIFO, a device, a folder, or a link to one) is Failed without being read.
ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                std::string& error);

/// Opens `path` with the open(2) `flags` (O_CREAT makes it 0644) and gives the descriptor only when it
/// is a regular file, or a link to one: a FIFO, a device or a folder in its place is refused without
/// being waited on. -1 on failure, with errno set (ENOENT when absent) and `error` telling why.
int OpenRegular(const std::filesystem::path& path, int flags, std::string& error);

/// Writes all of `bytes` to `fd`, going on after interrupted or partial writes; 0 or the errno.
int WriteAll(int fd, std::string_view bytes);

/// Renames `path` to `path` + ".damaged-<unix time>" (with "-N" added while that name is taken) so it
/// is kept rather than deleted; the new name, or nothing (with `error` set) when it could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error);

/// Flushes the folder's entries (renames, new files) to disk; 0 or the errno of the failure.
int SyncDir(const std::filesystem::path& dir);

}  // namespace AtomicFile
