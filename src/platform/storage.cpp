/*
 * Sorts errno values into faults, replaces whole files and holds directory locks in a table shared
 * by the process. A file write goes through a fixed order: temporary file, data, flush, close,
 * rename, directory sync. The probe is called before and after the rename, so a test can stop the
 * process at either point.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// A static inside the function is built on first use, so the slot is ready even for calls made
// during static initialisation.
std::function<void(const char*)>& probeSlot() {
    static std::function<void(const char*)> probe;
    return probe;
}

// Takes the error number as a value, so a caller can save errno before its clean-up calls change
// it.
std::string errnoText(const char* what, const std::filesystem::path& file, int err) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(err);
}

// A bare file name has an empty parent path, which stands for the current directory. Syncing the
// directory is what makes a rename in it last through a power loss.
bool syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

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

// Codes not listed, such as ENOENT, become cannotOpen. The result is never corrupt, because an
// errno value tells nothing about a file's contents.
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
    // mkostemp overwrites the X characters with the name it picks, so it needs a writable buffer
    // with a closing null. The file sits beside the target because rename cannot cross file
    // systems.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(errnoText("cannot create a file beside", file, errno));
    const std::filesystem::path temp(name.data());
    auto discard = [&](std::string message) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(std::move(message));
    };
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round starts
    // at 4096. An interrupted call is repeated, and a result of 0, which sets no errno, is
    // reported as a full disk.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return discard(errnoText("cannot write", temp, w < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(w);
    }
    // mkostemp creates the file for its owner only, hence the wider mode. The flush must come
    // before the rename, or a crash could leave the final name on data that never reached the
    // disk.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return discard(errnoText("cannot flush", temp, errno));
    // A descriptor must not be closed twice, so this failure path removes the file itself instead
    // of calling discard.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(errnoText("cannot close", temp, err));
    }
    storageProbe("write");
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(errnoText("cannot rename over", file, err));
    }
    // The new file is already in place by now, so the outcome of this sync does not alter the
    // result.
    syncDirectory(file.parent_path());
    storageProbe("rename");
    return true;
}

// On failure or when another process has the lock, err receives the errno value; on success it is
// left untouched.
LockResult lockDirectory(const std::filesystem::path& lockFile, int* err) {
    // One descriptor per lock file for the whole process: flock would refuse a second one.
    static std::mutex guard;
    static std::map<std::string, int> held;
    std::lock_guard<std::mutex> lock(guard);
    // Normalising lets different spellings, such as data/lock and data/./lock, find the same
    // entry.
    const std::string key = std::filesystem::absolute(lockFile).lexically_normal().string();
    if (held.count(key)) return LockResult::held;
    int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) *err = errno;
        return LockResult::failed;
    }
    // LOCK_NB makes flock return at once instead of waiting, with EWOULDBLOCK when the lock is
    // taken elsewhere.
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
    // Does nothing while no probe is set.
    if (auto& p = probeSlot()) p(what);
}

}  // namespace engine
