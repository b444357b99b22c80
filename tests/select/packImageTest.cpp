// The pack cover: which pieces each count of completed levels takes away, in each pack's own
// order, and the pieces that fly off when a level is completed.

#include <algorithm>
#include <set>

#include "../play/playFixture.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/packSlider/packImage.h"

namespace select_test {
namespace {

using PackCover = play_test::PlayTest;

std::set<int> takenAway(const zorvel::packImage& cover) {
    std::set<int> ranks;
    for (int rank = 1; rank <= zorvel::packImage::kPieces; ++rank) {
        auto p = cover.piece(rank);
        if (!p || p->alpha == 0) ranks.insert(rank);
    }
    return ranks;
}

std::set<int> ranksUpTo(int n) {
    std::set<int> ranks;
    for (int r = 1; r <= n; ++r) ranks.insert(r);
    return ranks;
}

TEST(PackImageOrder, EachPackOpensInItsOwnFixedOrder) {
    // Every pack's order is a permutation of the 30 ranks, and the first pieces of two packs are
    // where the covers' own tables put them.
    for (int pack = 1; pack <= 8; ++pack) {
        std::set<int> ranks;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 6; ++c) ranks.insert(zorvel::packImage::openingRank(pack, r, c));
        EXPECT_EQ(ranks, ranksUpTo(30)) << "pack " << pack;
    }
    EXPECT_EQ(zorvel::packImage::openingRank(1, 1, 6), 1);
    EXPECT_EQ(zorvel::packImage::openingRank(1, 2, 6), 2);
    EXPECT_EQ(zorvel::packImage::openingRank(8, 1, 2), 1);
    EXPECT_EQ(zorvel::packImage::openingRank(8, 4, 6), 30);
}

TEST(PackImageOrder, PiecesAreThirtiethsRoundedHalfUp) {
    struct Case {
        int completed, total, pieces;
    } cases[] = {
        {0, 30, 0}, {1, 30, 1}, {12, 30, 12}, {30, 30, 30}, {1, 1, 30}, {1, 4, 8},  // 7.5 goes up
        {1, 60, 1},                                                                 // 0.5 goes up
        {1, 61, 0}, {5, 20, 8}, {3, 20, 5},   {0, 0, 0},    {3, 0, 0},  {40, 30, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zorvel::packImage::piecesFor(c.completed, c.total), c.pieces)
            << c.completed << "/" << c.total;
}

TEST_F(PackCover, OpenRectsTakesAwayTheFirstRanksOfThatPack) {
    for (int pack = 1; pack <= 8; ++pack) {
        zorvel::packImage cover({.pack = pack});
        EXPECT_TRUE(takenAway(cover).empty());
        cover.openRects(12, 30);
        EXPECT_EQ(takenAway(cover), ranksUpTo(12)) << "pack " << pack;
        // The piece of rank 1 is the one the pack's order names: its frame is that row and column.
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 6; ++c) {
                auto p = cover.piece(zorvel::packImage::openingRank(pack, r, c));
                const auto name =
                    "pic" + std::to_string(pack) + "_" + std::to_string(r) + "_" + std::to_string(c);
                ASSERT_EQ(p->frame, zorvel::getFrameIndex(*zorvel::gv().packsSpriteInfo, name).value_or(-1))
                    << name;
            }
        cover.openRects(1, 1);
        EXPECT_EQ(takenAway(cover), ranksUpTo(30));
        cover.deleteSelf();
    }
}

TEST_F(PackCover, PiecesCoverTheWholePictureEdgeToEdge) {
    zorvel::packImage cover({.pack = 3});
    const auto& pic = *cover.picture();
    ASSERT_GT(pic.width, 0);
    double area = 0, minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int rank = 1; rank <= 30; ++rank) {
        const auto& p = *cover.piece(rank);
        area += p.width * p.height;
        minX = std::min(minX, p.x - p.width / 2), maxX = std::max(maxX, p.x + p.width / 2);
        minY = std::min(minY, p.y - p.height / 2), maxY = std::max(maxY, p.y + p.height / 2);
    }
    EXPECT_NEAR(area, pic.width * pic.height, 1e-6 * area);
    EXPECT_NEAR(minX, -pic.width / 2, 1e-9);
    EXPECT_NEAR(maxX, pic.width / 2, 1e-9);
    EXPECT_NEAR(minY, -pic.height / 2, 1e-9);
    EXPECT_NEAR(maxY, pic.height / 2, 1e-9);
    cover.deleteSelf();
}

TEST_F(PackCover, NewPiecesFlyOffAndAreDeleted) {
    auto cover = std::make_unique<zorvel::packImage>(zorvel::packImage::Options{.pack = 2});
    engine::stage().insert(cover->getImgGroup());
    // From 4 of 30 to 6 of 30: ranks 1 to 4 go at once, 5 and 6 fly for 1000 ms after 300 ms.
    cover->openRectsWithTransition(4, 6, 30, 1000);
    EXPECT_EQ(takenAway(*cover), ranksUpTo(4));
    const double startY = cover->piece(5)->y;
    advance(800);
    ASSERT_TRUE(cover->piece(5));
    EXPECT_GT(cover->piece(5)->y, startY);
    EXPECT_EQ(cover->piece(5)->alpha, 1);
    advance(600);
    EXPECT_FALSE(cover->piece(5));
    EXPECT_FALSE(cover->piece(6));
    EXPECT_EQ(takenAway(*cover), ranksUpTo(6));
    EXPECT_EQ(cover->getImgGroup()->numChildren(), 1u + 30u - 2u);
    // Deleting the cover mid-flight stops the flights without touching freed pieces.
    cover->openRectsWithTransition(6, 9, 30, 1000);
    advance(500);
    cover->deleteSelf();
    cover.reset();
    advance(2000);
}

// The level end's cover is one picture while it is still, its pieces while some fly (a picture
// of pieces in flight would be drawn anew every frame); the pack pages' covers never are.
TEST_F(PackCover, ACoverBakedAtRestIsDrawnByItsPiecesOnlyWhileTheyFly) {
    zorvel::packImage page(zorvel::packImage::Options{.pack = 2});
    EXPECT_FALSE(page.getImgGroup()->baked);
    zorvel::packImage cover(zorvel::packImage::Options{.pack = 2, .bakedAtRest = true});
    engine::stage().insert(cover.getImgGroup());
    EXPECT_TRUE(cover.getImgGroup()->baked);
    cover.openRectsWithTransition(4, 6, 30, 1000);
    EXPECT_FALSE(cover.getImgGroup()->baked) << "two pieces on their way";
    advance(800);
    EXPECT_FALSE(cover.getImgGroup()->baked);
    advance(600);
    EXPECT_TRUE(cover.getImgGroup()->baked) << "both gone";
    cover.openRectsWithTransition(6, 6, 30, 1000);
    EXPECT_TRUE(cover.getImgGroup()->baked) << "nothing flies";
    cover.deleteSelf();
    page.deleteSelf();
}

}  // namespace
}  // namespace select_test
