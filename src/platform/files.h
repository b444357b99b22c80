#pragma once
// The one way the game reads its own files. Everything goes through SDL's RWops, which reads plain
// files on a desktop and the assets packed into an Android package alike, so no reader of
// pictures, sounds, fonts, texts or atlas descriptions needs to know which it is.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// True when the file can be opened for reading.
bool fileReadable(const std::filesystem::path& path);
// The whole file, or nothing when it cannot be opened or read to its end.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// At most `count` bytes from the start (fewer for a shorter file), or nothing when it can't be read.
std::optional<std::string> readFileStart(const std::filesystem::path& path, std::size_t count);

}  // namespace engine
