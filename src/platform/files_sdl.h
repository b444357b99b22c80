#pragma once
// For the platform's own readers (pictures, sounds, fonts): a file opened as SDL's RWops.

#include <SDL.h>

#include <filesystem>

namespace engine {

// Null when the file cannot be opened; the caller hands it to an SDL loader that closes it.
SDL_RWops* openForReading(const std::filesystem::path& path);

}  // namespace engine
