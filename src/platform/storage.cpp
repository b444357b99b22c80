/*
 * Reads, replaces and locks files through POSIX calls so that a crash or a bad file does not cost
 * the player good data. A write goes to a temporary file that is flushed and then renamed over the
 * target, so a reader meets either the old content or the new. A read accepts regular files up to
 * a size limit, and one it refuses is renamed aside rather than deleted. The probe marks the steps
 * of a write, and the held locks are shared by the whole process.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Built on first use, so it is ready even for code that runs before main.
std::function<void(const char*)>& probeSlot() {
    static std::function<void(const char*)> probe;
    return probe;
}

std::string errnoText(const char* what, const std::filesystem::path& file, int err) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(err);
}

}  // namespace

bool syncDirectory(const std::filesystem::path& dir) {
    // A rename is recorded in the directory, so the directory itself must be flushed for the new
    // name to outlast a power cut. The parent of a bare file name is empty, which stands for the
    // current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

const char* describeFault(StorageFault fault) {
    switch (fault) {
        case StorageFault::none:
            return "no fault";
        case StorageFault::corrupt:
            return "the file is damaged or not a database";
        case StorageFault::busy:
            return "the file is locked by another process";
        case StorageFault::full:
            return "the disk is full";
        case StorageFault::readOnly:
            return "the directory cannot be written";
        case StorageFault::io:
            return "the device failed to read or write";
        case StorageFault::cannotOpen:
            return "the file cannot be opened";
    }
    return "unknown fault";
}

// Damage and a lock held inside a database have no errno of their own, so corrupt is never
// returned here. An exhausted quota counts as a full disk, and codes not listed fall to
// cannotOpen.
StorageFault faultFromErrno(int err) {
    switch (err) {
        case 0:
            return StorageFault::none;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return StorageFault::full;
        case EROFS:
        case EACCES:
        case EPERM:
            return StorageFault::readOnly;
        case EIO:
            return StorageFault::io;
        case EAGAIN:
            return StorageFault::busy;
        default:
            return StorageFault::cannotOpen;
    }
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // A name of its own for every write, so two writers never share a half-written file.
    std::string pattern = file.string() + ".tmp-XXXXXX";
    // mkostemp writes the chosen name into its argument, so it needs a writable copy ending in a
    // zero. The name lies beside the target because rename cannot cross file systems.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(errnoText("cannot create a file beside", file, errno));
    const std::filesystem::path temp(name.data());
    // Callers build the message before this runs, so errno is read before close and unlink can
    // change it.
    auto discard = [&](std::string message) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(std::move(message));
    };
    // One write may take only part of the bytes: if 4096 of 10000 go through, the next starts at
    // 4096 with 5904 left.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk.
        if (w <= 0) return discard(errnoText("cannot write", temp, w < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(w);
    }
    // mkostemp makes the file readable by its owner alone, hence the change of mode. The flush
    // must come before the rename, or a crash could leave the final name on incomplete data.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return discard(errnoText("cannot flush", temp, errno));
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(errnoText("cannot close", temp, err));
    }
    // At this point the new content is complete but the old file still has its name; the "rename"
    // probe comes after the swap.
    storageProbe("write");
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(errnoText("cannot rename over", file, err));
    }
    syncDirectory(file.parent_path());
    storageProbe("rename");
    return true;
}

// An empty result has two forms: a file that is missing or fails to open or read stays where it
// is, while one of the wrong kind or size is set aside.
std::optional<std::string> readPlayerFile(const std::filesystem::path& file, std::size_t limit) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        setDamagedFileAside(file, why);
        return std::nullopt;
    };
    // Looked at before it is opened, so that opening has no effect of its own (a device's, a
    // pipe's); and again once open, in case the name was replaced in between.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) return std::nullopt;
    if (!S_ISREG(named.st_mode)) return refuse("it is not a regular file");
    if (static_cast<std::uint64_t>(named.st_size) > limit) return refuse("it is far too large");
    // Non-blocking, so the open does not wait for a writer if the name has become a pipe since the
    // first look.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse("it is not a regular file");
    }
    std::string bytes;
    char buffer[16 * 1024];
    bool failed = false;
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        // The file may have grown since its size was taken, so the limit is checked again while
        // reading. Memory use stays within the limit plus one buffer, and a file of exactly the
        // limit is accepted.
        if (bytes.size() > limit) break;
    }
    ::close(fd);
    if (failed) return std::nullopt;
    if (bytes.size() > limit) return refuse("it is far too large");
    return bytes;
}

bool setDamagedFileAside(const std::filesystem::path& file, const std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path target(file.string() + ".broken-" + std::to_string(n));
        struct stat taken {};
        // rename would silently replace an earlier broken file, so the first free number is
        // sought: with 1 and 2 taken, 3 is used. lstat also counts a dangling link as taken.
        if (::lstat(target.c_str(), &taken) == 0) continue;
        if (std::rename(file.c_str(), target.c_str()) != 0) break;
        syncDirectory(file.parent_path());
        std::fprintf(stderr, "zorvel: %s cannot be used (%s); set aside as %s, starting afresh\n",
                     file.c_str(), why.c_str(), target.filename().c_str());
        return true;
    }
    std::fprintf(stderr, "zorvel: %s cannot be used (%s) nor set aside: %s\n", file.c_str(), why.c_str(),
                 std::strerror(errno));
    return false;
}

LockResult lockDirectory(const std::filesystem::path& lockFile, int* err) {
    // One descriptor per lock file for the whole process: flock would refuse a second one.
    static std::mutex guard;
    static std::map<std::string, int> held;
    std::lock_guard<std::mutex> lock(guard);
    // Different spellings of one path must give the same key: "a/../b" and "b" both find the lock
    // already held.
    const std::string key = std::filesystem::absolute(lockFile).lexically_normal().string();
    if (held.count(key)) return LockResult::held;
    // Closed on exec, so a program started from here does not inherit the descriptor and keep the
    // lock alive after this process ends.
    int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) *err = errno;
        return LockResult::failed;
    }
    // Returns at once instead of waiting; a lock held elsewhere gives EWOULDBLOCK, which is told
    // apart from real failures below.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (err) *err = e;
        return e == EWOULDBLOCK ? LockResult::heldByOther : LockResult::failed;
    }
    held[key] = fd;  // never closed: the lock lasts as long as the process
    return LockResult::held;
}

void setStorageProbe(std::function<void(const char*)> probe) {
    probeSlot() = std::move(probe);
}

void storageProbe(const char* what) {
    // An empty function counts as no probe, so installing one switches probing off.
    if (auto& p = probeSlot()) p(what);
}

}  // namespace engine
