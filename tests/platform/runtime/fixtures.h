#pragma once
// Small files the runtime tests make for themselves: pictures, sounds, a scratch directory.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fixtures {

// A fresh empty directory under the system's temporary directory, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A PNG whose pixel (x, y) has the colour `pixel` returns (0xRRGGBBAA).
void writePng(const std::string& file, int width, int height,
              const std::function<std::uint32_t(int, int)>& pixel);

// A sine tone of `ms` milliseconds: 16-bit mono PCM WAV, an MP3 (LAME) and an OGG Vorbis.
void writeWav(const std::string& file, double ms, int rate = 22050);
void writeMp3(const std::string& file, double ms, int rate = 44100);
void writeOgg(const std::string& file, double ms, int rate = 44100);

// Reads back one pixel of a surface as 0xRRGGBBAA.
std::uint32_t pixelAt(SDL_Surface* surface, int x, int y);

inline const char* dejaVuSans() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
inline const char* carlito() {
    return "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
}

}  // namespace fixtures
