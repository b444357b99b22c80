#include "platform/files.h"

#include "platform/files_sdl.h"

namespace engine {

SDL_RWops* openForReading(const std::filesystem::path& path) {
    // A directory opens as a file on Linux and reads as nothing: refuse it up front. (Inside an
    // Android package nothing is a directory on the file system, so this check passes there.)
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    return SDL_RWFromFile(path.string().c_str(), "rb");
}

bool fileReadable(const std::filesystem::path& path) {
    SDL_RWops* rw = openForReading(path);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

namespace {
std::optional<std::string> readUpTo(const std::filesystem::path& path, std::size_t limit, bool wholeFile) {
    SDL_RWops* rw = openForReading(path);
    if (!rw) return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(std::min(static_cast<std::size_t>(size), limit));
    char buffer[64 * 1024];
    bool failed = false;
    while (data.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - data.size());
        const std::size_t got = SDL_RWread(rw, buffer, 1, want);
        if (got == 0) {
            // SDL reports an error and the end of the file alike; a short file is no error, but a
            // file whose size is known and was not reached is.
            failed = wholeFile && size >= 0 && data.size() < static_cast<std::size_t>(size);
            break;
        }
        data.append(buffer, got);
    }
    SDL_RWclose(rw);
    if (failed) return std::nullopt;
    return data;
}
}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    return readUpTo(path, static_cast<std::size_t>(-1), true);
}

std::optional<std::string> readFileStart(const std::filesystem::path& path, std::size_t count) {
    return readUpTo(path, count, false);
}

}  // namespace engine
