// zorvel-contact-sheet: lays the PNGs of a directory out as a grid of thumbnails, each captioned
// with its file name, into one PNG, so a whole screenshot tour can be looked over at a glance.
//
//   zorvel-contact-sheet OUT.png FONT.ttf DIR [COLUMNS]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The width is fixed and the height follows from the first picture.
constexpr int kThumbWidth = 216;
constexpr int kGap = 12;
constexpr int kCaptionHeight = 26;

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "zorvel-contact-sheet: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) return fail("usage: zorvel-contact-sheet OUT.png FONT.ttf DIR [COLUMNS]");
    const std::filesystem::path out = argv[1], fontFile = argv[2], dir = argv[3];
    // atoi gives 0 for text that is not a number; raising it to 1 keeps the divisions by columns
    // valid.
    const int columns = argc == 5 ? std::max(1, std::atoi(argv[4])) : 6;

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Leaves out OUT itself, or a second run into the same directory would picture the previous
    // sheet.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png" && entry.path() != out) files.push_back(entry.path());
    // Tested before the empty list, because an unreadable directory also yields no files.
    if (ec) return fail("cannot read " + dir.string() + ": " + ec.message());
    if (files.empty()) return fail("no pictures in " + dir.string());
    // Directory order is unspecified; sorting fixes both the grid order and which picture sets the
    // height.
    std::sort(files.begin(), files.end());

    // The two libraries report differently: IMG_Init returns the formats it started, TTF_Init
    // returns 0 on success.
    if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) return fail("cannot start SDL_image or SDL_ttf");
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 15);
    if (!font) return fail("cannot open " + fontFile.string() + ": " + TTF_GetError());

    // Every screenshot of one tour has the same shape; the first one sets the thumbnail height.
    SDL_Surface* probe = IMG_Load(files.front().c_str());
    if (!probe) return fail("cannot read " + files.front().string() + ": " + IMG_GetError());
    // Multiplies first to keep the integer division exact enough: 1080 by 1920 gives 216 * 1920 /
    // 1080 = 384.
    const int thumbHeight = kThumbWidth * probe->h / probe->w;
    SDL_FreeSurface(probe);

    // Rounds up so a part-filled last row counts: 13 files in 6 columns give 18 / 6 = 3.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    const int cellW = kThumbWidth + kGap, cellH = thumbHeight + kCaptionHeight + kGap;
    // Each cell carries one gap, and the extra kGap closes the far edge: 6 columns make 6 * 228 +
    // 12 = 1380 pixels.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW + kGap, rows * cellH + kGap, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return fail(std::string("cannot make the sheet: ") + SDL_GetError());
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 48, 48, 56));

    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // With 6 columns, file 7 lands in column 1 of row 1, so x is 12 + 228 = 240.
        const int x = kGap + static_cast<int>(i % columns) * cellW;
        const int y = kGap + static_cast<int>(i / columns) * cellH;
        SDL_Surface* picture = IMG_Load(files[i].c_str());
        if (!picture) {
            std::fprintf(stderr, "zorvel-contact-sheet: cannot read %s: %s\n", files[i].c_str(),
                         IMG_GetError());
            // An unreadable picture leaves its cell blank, the others keep their places, and the
            // exit code becomes 1.
            ++failures;
            continue;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture);
        if (!converted) {
            ++failures;
            continue;
        }
        SDL_Rect place{x, y, kThumbWidth, kThumbWidth * converted->h / converted->w};
        // Copies pixels as they are, alpha included, instead of blending them with the background.
        SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(converted, nullptr, sheet, &place);
        SDL_FreeSurface(converted);

        const std::string caption = files[i].stem().string();
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, caption.c_str(), SDL_Color{235, 235, 235, 255});
        if (text) {
            // Centres the caption under the thumbnail: 100 pixels of text start 58 in. Text wider
            // than the thumbnail starts at its left edge.
            SDL_Rect at{x + std::max(0, (kThumbWidth - text->w) / 2), y + thumbHeight + 4, text->w, text->h};
            SDL_BlitSurface(text, nullptr, sheet, &at);
            SDL_FreeSurface(text);
        }
    }
    const bool written = IMG_SavePNG(sheet, out.c_str()) == 0;
    if (!written)
        std::fprintf(stderr, "zorvel-contact-sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(sheet);
    TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    // The sheet is saved even when some pictures failed, but success needs both a written file and
    // no failures.
    return written && failures == 0 ? 0 : 1;
}
