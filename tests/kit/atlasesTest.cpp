// The atlases at run time: loading the chosen bucket into the game-wide values, failures that
// name their file, frame lookup, and the shipped atlases when the asset tree has been built.

#include <gtest/gtest.h>

#include "kitFixture.h"
#include "platform/core_testing.h"
#include "scripts/core/atlases.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

using namespace zorvel;

namespace {
// Checks that atlas loading fills a GameValues with sheets whose descriptions, paths and frame
// sizes fit the chosen bucket, and that a damaged file stops it with an error naming that file.
// The fixture builds a small resource tree, makes it the resource directory and deletes it
// afterwards, so `dir_` must name the tree in use throughout a test. The last test works without
// the fixture: it points the engine at the built asset tree and compares frame numbers between
// buckets.
class Atlases : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        dir_ = kit::buildFixtureTree("atlases");
        kit::useResources(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};
}  // namespace

TEST_F(Atlases, LoadsTheNineAtlasesOfTheChosenBucket) {
    GameValues values;
    values.bucket = "720_1280";
    loadAtlases(values);
    // The order has to follow atlas::atlasNames(), because the loop takes each slot's expected
    // name from the same index.
    const std::pair<const atlas::Description*, GameValues::Sheet> slots[] = {
        {values.gameSpriteInfo, values.gameSpritesSprSheet},
        {values.menuSpriteInfo, values.menuSpritesSprSheet},
        {values.dialogSpriteInfo, values.dialogSpritesSprSheet},
        {values.packsSpriteInfo, values.packsSpritesSprSheet},
        {values.packsWholeSpriteInfo, values.packsWholeSpritesSprSheet},
        {values.tutorialSpriteInfo, values.tutorialSpritesSprSheet},
        {values.promoSpriteInfo, values.promoSpritesSprSheet},
        {values.animationsSpriteInfo, values.animationsSpritesSprSheet},
        {values.themesInfo, values.themesSprSheet},
    };
    for (size_t i = 0; i < std::size(slots); ++i) {
        const auto& [info, sheet] = slots[i];
        const std::string& name = atlas::atlasNames()[i];
        ASSERT_TRUE(sheet) << name;
        // Compares addresses, not contents: the info pointer must lead into the sheet's own
        // description, so it is good only while that sheet lives.
        EXPECT_EQ(info, &sheet->description()) << name;
        EXPECT_EQ(sheet->file(), "spriteSheets/720_1280/" + name + ".png");
        EXPECT_EQ(f().getSpriteWH(*info, "dialog_box_1"), (SpriteSize{46, 46})) << name;
    }
}

TEST_F(Atlases, AMissingOrBrokenFileStopsTheStartNamingIt) {
    struct Case {
        std::string file;
        std::optional<std::string> content;  // nothing: the file is removed
    };
    const std::vector<Case> cases = {
        {"spriteSheets/480_800/tutorial_sprites.json", std::nullopt},
        {"spriteSheets/480_800/themes_sprites.png", std::nullopt},
        {"spriteSheets/480_800/promo_sprites.json", "{\"sheet\": 3"},
        {"spriteSheets/480_800/menu_sprites.json", "[]"},
    };
    for (const auto& c : cases) {
        // Each round builds the tree again, so the previous round's damage cannot be what stops
        // the load. The JSON removed in the first case, for example, must be back when the second
        // one expects the error to name a PNG.
        dir_ = kit::buildFixtureTree("atlases");
        std::filesystem::remove(dir_ / c.file);
        if (c.content) kit::writeFile(dir_ / c.file, *c.content);
        GameValues values;
        values.bucket = "480_800";
        try {
            loadAtlases(values);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const AtlasLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

TEST_F(Atlases, FrameLookupAndSprites) {
    auto sheet = loadAtlas("1536_2048", "themes_sprites");
    const atlas::Description& d = sheet->description();
    EXPECT_EQ(getFrameIndex(d, "no_such_frame"), std::nullopt);
    // theme9 is numbered before theme10.
    EXPECT_EQ(*getFrameIndex(d, "theme10"), *getFrameIndex(d, "theme9") + 1);
    EXPECT_EQ(&getSheet(d), &d.sheet);

    auto parent = engine::newGroup();
    // The 50 and 40 are the size in the layout, given by the caller and independent of the frame's
    // own size in the sheet.
    auto img = newSprite(parent.get(), sheet, "theme10", 50, 40);
    EXPECT_EQ(img->frame, *getFrameIndex(d, "theme10"));
    EXPECT_EQ(img->sheet, sheet);
    EXPECT_DOUBLE_EQ(img->width, 50);
    EXPECT_DOUBLE_EQ(img->height, 40);
    EXPECT_EQ(parent->numChildren(), 1u);
    // An unknown name keeps the layout and draws nothing rather than stopping the game.
    auto none = newSprite(parent.get(), sheet, "no_such_frame", 10, 10);
    // Frame 0 stands for no picture here, while getFrameIndex reports the same unknown name as
    // nullopt. The image is still added to the parent, so child counts stay the same.
    EXPECT_EQ(none->frame, 0);
    EXPECT_EQ(parent->numChildren(), 2u);
}

// The shipped atlases, once the content tool has built the asset tree.
TEST(ShippedAtlases, FrameNumbersAndSizesAcrossBuckets) {
    const std::filesystem::path assets = ZORVEL_ASSETS_DIR;
    // This one file stands for the whole tree. If it exists and another atlas is absent, the test
    // fails in loading instead of being skipped.
    if (!std::filesystem::exists(assets / "spriteSheets/1536_2048/dialog_sprites.json"))
        GTEST_SKIP() << "the asset tree has not been built at " << assets;
    engine::System::Config c;
    c.resourceDir = assets;
    c.headless = true;
    engine::sys().configure(c);

    struct SizeCase {
        std::string bucket;
        SpriteSize dialogBox1;
    };
    // The frame numbers of the first bucket loaded, per atlas. The later buckets are held to them,
    // so a frame number stays right whichever bucket is chosen.
    std::map<std::string, std::map<std::string, int>> numbersByAtlas;
    for (const SizeCase& s :
         {SizeCase{"1536_2048", {91, 91}}, SizeCase{"720_1280", {46, 45}}, SizeCase{"480_800", {23, 23}}}) {
        GameValues values;
        values.bucket = s.bucket;
        loadAtlases(values);
        EXPECT_EQ(f().getSpriteWH(*values.dialogSpriteInfo, "dialog_box_1"), s.dialogBox1) << s.bucket;
        EXPECT_EQ(getFrameIndex(*values.themesInfo, "theme10"), 27) << s.bucket;
        EXPECT_EQ(getFrameIndex(*values.themesInfo, "theme9"), 26) << s.bucket;
        EXPECT_EQ(getFrameIndex(*values.gameSpriteInfo, "arrow"), 4) << s.bucket;
        // A frame number means something only with its own atlas: "arrow" is 4 in the game sheet
        // and 1 in the themes sheet.
        EXPECT_EQ(getFrameIndex(*values.themesInfo, "arrow"), 1) << s.bucket;
        for (const auto& name : atlas::atlasNames()) {
            auto sheet = loadAtlas(s.bucket, name);
            auto& known = numbersByAtlas[name];
            if (known.empty())
                known = sheet->description().frameIndex;
            else
                EXPECT_EQ(sheet->description().frameIndex, known) << name << " in " << s.bucket;
        }
    }
}
