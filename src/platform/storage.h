#pragma once
// Files that outlive kills, full disks and a second copy of the game: why a file operation
// failed, whole-file writes that leave the old file or the new one and never half of either, and
// the lock that keeps one game per data directory.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why stored data could not be read or written. Only `corrupt` says anything about the data
// itself; every other fault is the device's or another process's, and the data is left alone.
enum class StorageFault {
    none,
    corrupt,     // not a database, or a damaged one
    busy,        // locked by another process for longer than the game waits
    full,        // no space left (or a file-size limit reached)
    readOnly,    // the directory or the file cannot be written
    io,          // the device failed to read or write
    cannotOpen,  // missing, or not a file that can be opened
};
// A short English phrase for the log ("the disk is full").
const char* describeFault(StorageFault fault);
// The fault an errno value stands for.
StorageFault faultFromErrno(int err);

// Writes `bytes` to a fresh file beside `file`, checks every write and the flush, syncs it to
// disk and renames it over `file`. On any failure the old file stays as it was, the temporary
// file is removed, `error` (when given) says what went wrong, and the result is false.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

// The most a small file of the player's (a schedule, a profile: a few KB) may hold.
constexpr std::size_t kPlayerFileLimit = std::size_t{1} << 20;

// Reads one of the player's small files whole: nothing when there is none, or it cannot be read.
// A file that is not a regular file (a pipe would block the start for ever, a device may never
// end) or is larger than `limit` counts as damaged: it is set aside as below and nothing is read.
std::optional<std::string> readPlayerFile(const std::filesystem::path& file,
                                          std::size_t limit = kPlayerFileLimit);

// A player's file that cannot be used is kept for whoever wants to rescue it: renamed to the
// first free "<name>.broken-N" beside it, with one line on stderr saying why and where it went.
// The caller starts afresh. False when it could not be moved (it is then left as it was).
bool setDamagedFileAside(const std::filesystem::path& file, const std::string& why);

// Flushes a directory's entries (a new, renamed or removed name) to disk.
bool syncDirectory(const std::filesystem::path& dir);

// The exclusive lock of a data directory: a lock file in it, held with flock for the rest of the
// process's life. Taking it again in the same process (or in a child forked while it is held)
// succeeds at once.
enum class LockResult {
    held,         // this process holds the lock
    heldByOther,  // another process holds it
    failed,       // the lock file could not be created or locked
};
LockResult lockDirectory(const std::filesystem::path& lockFile, int* err = nullptr);

// Crash testing: called after every statement, transaction step and file operation with a short
// label of what has just happened. Empty to switch off.
void setStorageProbe(std::function<void(const char* what)> probe);
void storageProbe(const char* what);

}  // namespace engine
