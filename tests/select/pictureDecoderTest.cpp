// Pictures decoded ahead: a few each frame until the list is through, and pack selection pointing
// the decoder at the level pictures of the pack the carousel rests on.

#include "platform/app.h"
#include "platform/timeline.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scripts/core/pictureDecoder.h"
#include "scripts/kit/levelCell.h"
#include "scripts/packSlider/packSlider.h"
#include "selectFixture.h"

namespace select_test {
namespace {

using PictureDecoder = SelectTest;

TEST_F(PictureDecoder, DecodesAFewAFrameUntilThrough) {
    zorvel::pictureDecoder decoder({.perFrame = 2});
    std::vector<std::string> files;
    for (int k = 1; k <= 4; ++k) files.push_back(zorvel::levelCell::thumbnailFile(1, k));
    files.push_back("images/no_such_picture.png");  // reported by the renderer, skipped here
    decoder.decode(files);
    EXPECT_EQ(decoder.decodedCount(), 0u);
    advance(17);
    EXPECT_EQ(decoder.decodedCount(), 2u);
    advance(17 * 3);
    EXPECT_TRUE(decoder.done());
    EXPECT_EQ(decoder.decodedCount(), 5u);
    // A new list starts over; a decoder that goes away mid-list leaves nothing behind.
    auto early = std::make_unique<zorvel::pictureDecoder>();
    early->decode(files);
    advance(17);
    early.reset();
    advance(100);
}

TEST_F(PictureDecoder, PackSelectionDecodesThePackItRestsOn) {
    progress(1, 30);
    progress(2, 3);
    setSetting("lastPackPlayed", 2);
    run("goto selectPack");
    advance(20);
    auto* s = dynamic_cast<zorvel::selectPack*>(engine::scenes().findScene("selectPack"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->decodingPack(), 2);
    advance(400);
    EXPECT_TRUE(s->decoder().done());
    EXPECT_EQ(s->decoder().decodedCount(),
              zorvel::selectLevel::picturesOfLevelSelection(2, levelsOf(2)).size());
    // A closed pack cannot be entered, so its pictures are not worth decoding.
    run("tapName rightArrow");
    advance(250);
    ASSERT_EQ(s->slider()->getCurPageNmbr(), 3);
    EXPECT_EQ(s->decodingPack(), 2);
    run("tapName leftArrow");
    advance(250);
    run("tapName leftArrow");
    advance(250);
    EXPECT_EQ(s->decodingPack(), 1);
    // Once the pack's pictures are through, a carousel at rest has nothing to do until touched:
    // nothing due, so the window's loop sleeps.
    advance(400);
    EXPECT_TRUE(s->decoder().done());
    EXPECT_FALSE(engine::timeline().idleFor().has_value()) << engine::timeline().nextDue();
}

}  // namespace
}  // namespace select_test
