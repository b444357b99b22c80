#pragma once
// Where the things of a level stand on its picture: varied sizes, none covering another, sky things
// up high and ground things below, with each word's mark on an opaque point of its thing. The same
// level always gets the same layout.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/db/contentSources.h"

namespace content {

// The shape of one emoji picture, read once from its pixels.
struct ThingShape {
    static constexpr int side = 256;                     // emoji pictures are square, this many pixels a side
    std::vector<uint8_t> alpha;                          // side x side opacity, row by row
    int left = 0, top = 0, right = side, bottom = side;  // the opaque part's box (right, bottom exclusive)
    double markX = side / 2.0, markY = side / 2.0;       // an opaque point near the shape's centre of mass

    // Fills box and mark from the alpha values.
    void measure();
    uint8_t alphaAt(double x, double y) const;
};

struct PlacedThing {
    std::string word;
    std::string picture;
    double x = 0, y = 0;          // top-left corner of the square the emoji is drawn into, picture pixels
    double size = 0;              // side of that square
    double markX = 0, markY = 0;  // the word's mark, picture pixels
    bool sky = false;
};

struct LevelLayout {
    int width = 0, height = 0;
    bool complete = false;            // every thing found a place
    std::vector<PlacedThing> things;  // in word order
};

// The picture size every level picture has (landscape; a zoom to a 1920-pixel-high screen needs
// about 1700 picture pixels of height to stay sharp).
constexpr int kPictureWidth = 2550;
constexpr int kPictureHeight = 1700;

// How big a thing is drawn beside the others of its level, by its size class (1 for "medium").
double sizeFactor(const LexiconEntry* entry);

// Things of a placed level drawn out of proportion: one of a smaller size class as big as or bigger
// than one of a larger class ("'улитка' (tiny) is drawn bigger than 'дерево' (large)").
std::vector<std::string> sizesOutOfClass(const ContentSet& content, const LevelLayout& layout);

// Places the level's words. `shapeOf` gives the shape of a picture code point.
LevelLayout layoutLevel(const ContentSet& content, const LevelSource& level,
                        const std::function<const ThingShape&(const std::string&)>& shapeOf,
                        int width = kPictureWidth, int height = kPictureHeight);

// Whether a backdrop is outdoors (has sky above a ground).
bool backdropHasSky(const std::string& backdrop);
// Where a backdrop's ground (or table top, or stage floor) begins, as a fraction of the height from
// the top; 0 when things may stand anywhere.
double backdropHorizon(const std::string& backdrop);

// A small deterministic random source, the same on every machine and library.
class StableRandom {
public:
    explicit StableRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform(double lo, double hi);  // [lo, hi)
private:
    uint64_t state_;
};
uint64_t stableHash(const std::string& text);

}  // namespace content
