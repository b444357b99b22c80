#pragma once
// A pack's cover: the pack's whole picture under a 5 x 6 grid of cover pieces that are taken away
// in a fixed order, one piece for each thirtieth of the pack's levels completed, so that the
// picture shows whole when the pack is finished. Pack selection and the level-end screen show it.

#include <array>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class packImage {
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 6;
    static constexpr int kPieces = kRows * kColumns;

    struct Options {
        int pack = 1;  // 1 to 8
        // Drawn as one picture while no piece flies (the level end's cover, still behind its
        // turning rays): 31 pictures scaled one by one cost a frame more than the rays.
        bool bakedAtRest = false;
    };
    explicit packImage(Options options);
    ~packImage();
    packImage(const packImage&) = delete;
    packImage& operator=(const packImage&) = delete;

    // Takes away at once the pieces of the first completed / total of the opening order.
    void openRects(int completed, int total);
    // Takes away the pieces of `before` at once, then lets those up to `after` fly off the screen
    // for `time` ms after a short pause.
    void openRectsWithTransition(int before, int after, int total, double time);
    // The cover, centred on its picture; the owner sets its size.
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // How many pieces `completed` of `total` levels take away: the nearest whole number of
    // thirtieths, halves going up; 0 for nothing completed or no levels.
    static int piecesFor(int completed, int total);
    // The opening rank of the piece at row and column (both from 1) of a pack's cover.
    static int openingRank(int pack, int row, int column);
    // The piece of opening rank `rank` (1 to 30), null once it has flown off.
    std::shared_ptr<engine::Image> piece(int rank) const;
    const std::shared_ptr<engine::Image>& picture() const { return picture_; }

private:
    int pack_ = 1;
    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> picture_;
    std::array<std::shared_ptr<engine::Image>, kPieces> byRank_{};  // index rank - 1
    engine::Lifetime lifetime_;
    bool bakedAtRest_ = false;
    int flying_ = 0;  // pieces on their way off the picture
};

}  // namespace zorvel
