#pragma once
// The description of one texture atlas: the frame rectangles in frame-number order and the
// name -> frame-number map. Written by the content tool, read by the game. No SDL here.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace atlas {

struct FrameRect {
    int x = 0;  // top-left corner, pixels from the image's top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameRect&) const = default;
};

struct Sheet {
    std::vector<FrameRect> frames;  // frame 1 is frames[0]
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;
};

struct Description {
    Sheet sheet;
    std::map<std::string, int> frameIndex;  // frame name -> 1-based frame number

    // The frame number of a name, or nothing for a name the atlas does not have.
    std::optional<int> frameNumber(const std::string& name) const;
    // The rectangle of a named frame, or nothing.
    std::optional<FrameRect> frame(const std::string& name) const;
};

// The nine atlases in the order the game loads them.
inline const std::vector<std::string>& atlasNames() {
    static const std::vector<std::string> names = {"game_sprites",  "menu_sprites",        "dialog_sprites",
                                                   "packs_sprites", "packs_whole_sprites", "tutorial_sprites",
                                                   "promo_sprites", "animations_sprites",  "themes_sprites"};
    return names;
}

// The three resolution buckets, smallest first.
inline const std::vector<std::string>& bucketNames() {
    static const std::vector<std::string> names = {"480_800", "720_1280", "1536_2048"};
    return names;
}

// Orders frame names as the atlases number them: by name, with a trailing number compared
// numerically ("theme9" before "theme10").
bool frameNameLess(const std::string& a, const std::string& b);

// Serialises to and from the JSON text stored beside each atlas image. Parsing returns
// nothing (and fills `error`) for text that is not a well-formed description.
std::string toJson(const Description& d);
std::optional<Description> fromJson(const std::string& text, std::string* error = nullptr);

// Relative paths inside the asset tree.
std::string imagePath(const std::string& bucket, const std::string& atlasName);  // spriteSheets/<b>/<a>.png
std::string descriptionPath(const std::string& bucket,
                            const std::string& atlasName);  // spriteSheets/<b>/<a>.json

}  // namespace atlas
