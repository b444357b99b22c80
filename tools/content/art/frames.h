#pragma once
// The frame tables of the nine atlases: for every frame its name, its size in the largest bucket
// and the code that draws it. Everything else (numbering, sizes per bucket, packing) derives from it.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "content/art/packer.h"

namespace art {

// The buckets, smallest first, and their scale against "1536_2048".
struct Bucket {
    std::string name;
    double scale;
    int index;  // 0, 1, 2
};
const std::vector<Bucket>& buckets();

// Rounds a largest-bucket length to a smaller bucket: the nearest pixel, halves rounding down.
int scaledLength(int length, double scale);

// What a frame's drawing code gets: a context whose user space is the frame in largest-bucket
// pixels (w x h), already scaled to the bucket's resolution and clipped to the frame.
struct FrameCanvas {
    cairo_t* cr;
    double w, h;         // the frame's largest-bucket size
    int pixelW, pixelH;  // its size in this bucket
    const Bucket& bucket;
};

struct FrameSpec {
    std::string name;
    int width = 0, height = 0;  // in "1536_2048"
    std::function<void(const FrameCanvas&)> draw;
    // Bucket sizes that differ from plain scaling (cut pieces, fixed-size icons); empty: scaled.
    std::function<Size(const Bucket&)> sizeIn;
};

struct AtlasSpec {
    std::string name;
    std::vector<Size> sheetSizes;  // wanted image size per bucket (smallest first); 0 x 0: smallest that fits
    std::vector<FrameSpec> frames;  // in any order: numbering sorts them by name
};

// All nine atlases in registry order. Built once.
const std::vector<AtlasSpec>& atlasSpecs();

// The frame's pixel size in a bucket.
Size frameSize(const FrameSpec& f, const Bucket& b);

// The pack covers (557 x 520 in the largest bucket), rendered once per bucket for the whole-picture
// atlas; the cover pieces are cut to the same pixel edges, so that laid edge to edge they cover it.
constexpr int kPackCount = 8, kPieceRows = 5, kPieceCols = 6, kCoverW = 557, kCoverH = 520;
cairo_surface_t* packCover(int pack, const Bucket& b);
// The pixel edge of piece column c (0..6) or row r (0..5) of a cover `length` pixels long.
int pieceEdge(int length, int index, int count);
// Draws a cover into any context at a given size (also used for the pack-selection pictures).
void drawPackCover(cairo_t* cr, int pack, double w, double h);
// One of the pieces that hide a pack's cover until its levels are done: a leaf-green card of its own
// (row and column from 1), opaque, so that an opened piece shows the picture where a card was.
void drawCoverPiece(cairo_t* cr, int pack, int row, int column, double w, double h);
// The distance between the pupils of the moving-eyes frame `level_select_eyes` (199 x 30): the
// pictures they move over place their eye whites by it.
constexpr double kEyesApart = 91.8;
// The emoji that stands for daily theme 1..14, and the alarm clock drawn at any size.
const char* themeEmoji(int theme);
void drawClock(cairo_t* cr, double w, double h);
// The dialog pictures of a closed level and of a daily puzzle not there yet (894 x 353, loose
// pictures beside the dialog atlas, whose sheet is full).
void drawLockedPicture(cairo_t* cr, double w, double h);
void drawClockPicture(cairo_t* cr, double w, double h);

}  // namespace art
