/*
 * Covers a whole picture with a grid of pieces and uncovers it as levels are completed. The
 * constructor files each piece in byRank_ under its opening rank, so opening n pieces means
 * handling ranks 1 to n. piecesFor() turns progress into that n; openRects() hides the pieces at
 * once, while openRectsWithTransition() hides the earlier ones and lets the new ones fly off. The
 * flights belong to lifetime_, and flying_ counts them so that the group is baked again only after
 * the last.
 */
#include "scripts/packSlider/packImage.h"

#include <algorithm>
#include <string>

#include "platform/system.h"
#include "scripts/core/atlases.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
using Order = std::array<std::array<int, packImage::kColumns>, packImage::kRows>;

// For each pack, the opening rank of every piece, rows top to bottom, each left to right: the
// piece of rank 1 goes first. The orders scatter the openings over the picture, so that every
// completed level shows a new part of it.
constexpr std::array<Order, 8> kOpeningOrder{{
    {{{24, 11, 6, 14, 8, 1},
      {30, 29, 9, 3, 7, 2},
      {18, 26, 15, 21, 19, 16},
      {4, 25, 23, 22, 28, 20},
      {5, 17, 10, 12, 27, 13}}},
    {{{29, 24, 17, 2, 18, 6},
      {14, 21, 5, 15, 23, 27},
      {11, 26, 13, 12, 28, 19},
      {30, 1, 4, 3, 22, 20},
      {8, 10, 9, 7, 16, 25}}},
    {{{26, 12, 27, 10, 29, 6},
      {14, 4, 13, 1, 19, 7},
      {9, 22, 2, 5, 17, 15},
      {16, 18, 11, 23, 21, 3},
      {28, 24, 20, 25, 8, 30}}},
    {{{11, 12, 17, 9, 2, 10},
      {22, 14, 19, 27, 4, 1},
      {8, 26, 13, 30, 28, 15},
      {3, 21, 18, 16, 7, 6},
      {5, 29, 20, 24, 25, 23}}},
    {{{17, 29, 20, 1, 22, 6},
      {21, 3, 12, 19, 25, 2},
      {10, 26, 5, 15, 28, 14},
      {18, 13, 4, 30, 23, 24},
      {11, 8, 16, 27, 9, 7}}},
    {{{17, 14, 29, 11, 21, 26},
      {19, 30, 1, 13, 24, 16},
      {27, 5, 4, 25, 28, 2},
      {7, 23, 15, 3, 10, 8},
      {9, 6, 18, 22, 12, 20}}},
    {{{2, 13, 25, 8, 21, 23},
      {17, 20, 18, 1, 22, 12},
      {15, 26, 16, 6, 28, 4},
      {24, 14, 29, 10, 7, 3},
      {27, 11, 30, 5, 19, 9}}},
    {{{21, 1, 27, 25, 3, 5},
      {2, 19, 23, 20, 4, 7},
      {29, 24, 6, 22, 14, 9},
      {15, 13, 16, 18, 28, 30},
      {8, 12, 26, 17, 11, 10}}},
}};

constexpr double kFlightDelay = 300;

int clampPack(int pack) {
    // Pack 0 opens as pack 1 and pack 12 as pack 8, so the table is never read out of bounds.
    return std::clamp(pack, 1, static_cast<int>(kOpeningOrder.size()));
}
}  // namespace

int packImage::openingRank(int pack, int row, int column) {
    // Rows and columns count from 1, and 0 means no such piece; a pack out of range is clamped
    // instead. Pack 1, row 1, column 6 gives rank 1.
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
    return kOpeningOrder[clampPack(pack) - 1][row - 1][column - 1];
}

int packImage::piecesFor(int completed, int total) {
    if (completed <= 0 || total <= 0) return 0;
    // completed / total x 30 rounded half up, in whole numbers so that 12 of 30 is exactly 12.
    const long long n = (2LL * completed * kPieces + total) / (2LL * total);
    // More completed levels than the total still opens no more than the full grid.
    return static_cast<int>(std::min<long long>(n, kPieces));
}

packImage::packImage(Options o) : pack_(clampPack(o.pack)), group_(engine::newGroup()) {
    const auto& values = gv();
    group_->name = "packImage_" + std::to_string(pack_);
    bakedAtRest_ = o.bakedAtRest;
    group_->baked = bakedAtRest_;

    const std::string pictureName = "picture_" + std::to_string(pack_);
    SpriteSize whole;
    if (values.packsWholeSpriteInfo) whole = f().getSpriteWH(*values.packsWholeSpriteInfo, pictureName);
    // Added before the pieces, so that they lie over it.
    picture_ = newSprite(group_.get(), values.packsWholeSpritesSprSheet, pictureName, whole.width,
                         whole.height, values.packsWholeSpriteInfo);
    picture_->name = "packPicture";

    // The pieces' own sizes, laid edge to edge: column widths from the first row, row heights
    // from the first column.
    auto pieceName = [this](int r, int c) {
        return "pic" + std::to_string(pack_) + "_" + std::to_string(r) + "_" + std::to_string(c);
    };
    auto pieceSize = [&values](const std::string& name) {
        return values.packsSpriteInfo ? f().getSpriteWH(*values.packsSpriteInfo, name) : SpriteSize{};
    };
    std::array<double, kColumns + 1> left{};
    std::array<double, kRows + 1> top{};
    // Running sums: left[c - 1] is the left edge of column c and left[kColumns] the full width.
    // The row sums work the same way.
    for (int c = 1; c <= kColumns; ++c) left[c] = left[c - 1] + pieceSize(pieceName(1, c)).width;
    for (int r = 1; r <= kRows; ++r) top[r] = top[r - 1] + pieceSize(pieceName(r, 1)).height;
    // The grid is scaled to the whole picture and centred on it.
    const double sx = left[kColumns] > 0 ? whole.width / left[kColumns] : 0;
    // Missing sizes give a sum of 0; the scale is then 0 rather than the result of a division by
    // zero.
    const double sy = top[kRows] > 0 ? whole.height / top[kRows] : 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const double w = (left[c] - left[c - 1]) * sx, h = (top[r] - top[r - 1]) * sy;
            auto p = newSprite(group_.get(), values.packsSpritesSprSheet, pieceName(r, c), w, h,
                               values.packsSpriteInfo);
            p->name = "packPiece";
            // If the columns add up to 600 and the picture is 300 wide, a first column of 100
            // becomes 50 wide, centred at -150 + 25 = -125.
            p->x = -whole.width / 2 + left[c - 1] * sx + w / 2;
            p->y = -whole.height / 2 + top[r - 1] * sy + h / 2;
            // Each order must hold every rank from 1 to 30 once: a repeated rank would overwrite
            // one slot and leave another empty.
            byRank_[openingRank(pack_, r, c) - 1] = p;
        }
}

packImage::~packImage() {
    // The flights' completion handlers use this object, so they must not outlive it.
    lifetime_.end();
}

std::shared_ptr<engine::Image> packImage::piece(int rank) const {
    if (rank < 1 || rank > kPieces) return nullptr;
    return byRank_[rank - 1];
}

void packImage::openRects(int completed, int total) {
    const int n = piecesFor(completed, total);
    for (int rank = 1; rank <= n; ++rank)
        if (auto& p = byRank_[rank - 1]) p->alpha = 0;
}

void packImage::openRectsWithTransition(int before, int after, int total, double time) {
    const int a = piecesFor(before, total);
    const int b = piecesFor(after, total);
    // Brings the cover to its earlier state, so only ranks a + 1 to b fly. Of 30 levels, going
    // from 12 to 13 moves rank 13 alone; of 60, going from 1 to 2 moves none, as both round to 1.
    openRects(before, total);
    auto& random = engine::sys().random();
    const auto& values = gv();
    // The flight is measured on the screen; the cover may be shown at any scale.
    const engine::Point o = group_->localToContent({0, 0});
    const engine::Point ux = group_->localToContent({1, 0});
    const engine::Point uy = group_->localToContent({0, 1});
    // The length of a transformed unit step gives the scale even if the group is turned. The lower
    // bound keeps the divisions below finite when the group is scaled to nothing.
    const double scaleX = std::max(1e-6, std::hypot(ux.x - o.x, ux.y - o.y));
    const double scaleY = std::max(1e-6, std::hypot(uy.x - o.x, uy.y - o.y));
    for (int rank = a + 1; rank <= b; ++rank) {
        auto& p = byRank_[rank - 1];
        // Already gone or already transparent, so there is nothing to see flying.
        if (!p || p->alpha == 0) continue;
        p->toFront();
        ++flying_;
        // Unbaked while pieces move; the last completion puts the resting setting back.
        group_->baked = false;
        // Dividing by the scale turns a screen distance into a local one: at scale 0.5, 100 on the
        // screen is 200 here.
        const double dx = random.nextInt(-static_cast<int>(values.W), static_cast<int>(values.W)) / scaleX;
        const double angle = random.nextInt(0, 720);
        engine::timeline().to(p, {.time = time,
                                  .delay = kFlightDelay,
                                  .x = p->x + dx,
                                  .y = p->y + 3 * values.H / scaleY,
                                  .rotation = angle,
                                  .onComplete =
                                      [this, rank] {
                                          if (auto gone = byRank_[rank - 1]) {
                                              // The local pointer keeps the piece alive until it
                                              // is removed, and the empty slot makes piece()
                                              // return null for this rank.
                                              byRank_[rank - 1].reset();
                                              gone->removeSelf();
                                          }
                                          if (--flying_ == 0) group_->baked = bakedAtRest_;
                                      },
                                  .owner = &lifetime_});
    }
}

void packImage::deleteSelf() {
    // Ends the flights before the pieces they move are released.
    lifetime_.end();
    if (group_) group_->removeSelf();
    for (auto& p : byRank_) p.reset();
    picture_.reset();
}

}  // namespace zorvel
