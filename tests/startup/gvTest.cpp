// The game-wide values from the system services: the resolution bucket and its atlases, the
// display metrics, the device fields and the game-services wrapper.

#include <gtest/gtest.h>

#include "common/atlasDescription.h"
#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {
namespace {

void configure(int w, int h, const std::string& platform = "desktop", std::optional<int> versionCode = {},
               engine::SafeArea safePixels = {}) {
    engine::System::Config c;
    c.platform = platform;
    c.model = "Test phone";
    c.platformVersion = "14";
    c.appVersion = "1.32";
    c.versionCode = versionCode;
    c.environment = "simulator";
    c.pixelWidth = w;
    c.pixelHeight = h;
    c.safeAreaPixels = safePixels;
    c.resourceDir = ZORVEL_ASSETS_DIR;
    c.headless = true;
    engine::sys().configure(c);
    rebuildGv();
}

TEST(Gv, BucketMetricsAndAtlasesFollowTheScreen) {
    struct Row {
        int w, h;
        const char* bucket;
        int mult;
        double W, H;
    };
    const Row rows[] = {
        {1080, 1920, "1536_2048", 3, 320, 568.888889}, {1536, 2048, "1536_2048", 3, 360, 480},
        {750, 1334, "720_1280", 2, 320, 569.173333},   {720, 1280, "720_1280", 2, 320, 568.888889},
        {640, 960, "720_1280", 2, 320, 480},           {480, 854, "480_800", 1, 320, 569.333333},
        {780, 1500, "480_800", 1, 320, 615.384615},    {781, 1401, "1536_2048", 3, 320, 574.033291},
        {780, 1400, "720_1280", 2, 320, 574.358974},   {1920, 1080, "1536_2048", 3, 853.333333, 480},
    };
    for (const Row& r : rows) {
        const std::string where = std::to_string(r.w) + " x " + std::to_string(r.h);
        EXPECT_EQ(chooseBucket(r.w, r.h).name, r.bucket) << where;
        configure(r.w, r.h);
        const GameValues& v = gv();
        EXPECT_EQ(v.bucket, r.bucket) << where;
        EXPECT_EQ(v.mult, r.mult) << where;
        EXPECT_NEAR(v.W, r.W, 1e-5) << where;
        EXPECT_NEAR(v.H, r.H, 1e-5) << where;
        EXPECT_DOUBLE_EQ(v.HW, v.W / 2) << where;
        EXPECT_DOUBLE_EQ(v.HH, v.H / 2) << where;
        EXPECT_DOUBLE_EQ(v.sideStep, v.W * 0.0125 + v.H * 0.0125) << where;
        EXPECT_DOUBLE_EQ(v.toolBarH, v.H * 0.06) << where;

        // The nine atlases, of this bucket, in registry order.
        const GameValues::Sheet sheets[] = {
            v.gameSpritesSprSheet,  v.menuSpritesSprSheet,       v.dialogSpritesSprSheet,
            v.packsSpritesSprSheet, v.packsWholeSpritesSprSheet, v.tutorialSpritesSprSheet,
            v.promoSpritesSprSheet, v.animationsSpritesSprSheet, v.themesSprSheet};
        for (size_t i = 0; i < std::size(sheets); ++i) {
            ASSERT_TRUE(sheets[i]) << where << " atlas " << i;
            EXPECT_EQ(sheets[i]->file(), atlas::imagePath(r.bucket, atlas::atlasNames()[i])) << where;
        }
        EXPECT_EQ(v.gameSpriteInfo, &v.gameSpritesSprSheet->description());
        EXPECT_EQ(v.themesInfo, &v.themesSprSheet->description());
    }
}

TEST(Gv, DeviceFieldsAndSafeArea) {
    configure(1080, 1920, "android", 45, {.top = 90, .bottom = 45});
    EXPECT_EQ(gv().appVersion, "1.32.45") << "Android appends its version code";
    EXPECT_EQ(gv().platform, "android");
    EXPECT_EQ(gv().model, "Test phone");
    EXPECT_EQ(gv().platformVersion, "14");
    EXPECT_EQ(gv().enviroment, "simulator");
    EXPECT_NEAR(gv().safeAreaTop, 90 / 3.375, 1e-9);
    EXPECT_NEAR(gv().safeAreaBot, 45 / 3.375, 1e-9);
    configure(1080, 1920, "ios", 45);
    EXPECT_EQ(gv().appVersion, "1.32") << "only Android has a version code";
    EXPECT_EQ(gv().safeAreaTop, 0);
}

TEST(Gv, StartValuesAndConstants) {
    configure(640, 960);
    const GameValues& v = gv();
    EXPECT_EQ(v.playSound, 0);
    EXPECT_EQ(v.playMusic, 0);
    EXPECT_EQ(v.adsShow, 1);
    EXPECT_EQ(v.neSkif, "9527.ttf");
    EXPECT_EQ(v.carterOne, "13477.otf");
    EXPECT_EQ(v.ach1to5Max, (std::array<int, 5>{10, 50, 100, 500, 1000}));
}

TEST(Gv, GameServicesByPlatform) {
    struct Row {
        const char* platform;
        const char* wrapperOf;
    };
    const Row rows[] = {{"android", "android"}, {"ios", "ios"}, {"desktop", "ios"}, {"linux", "ios"}};
    for (const Row& r : rows) {
        configure(640, 960, r.platform);
        ASSERT_NE(gv().gn, nullptr) << r.platform;
        EXPECT_EQ(gv().gn, gameNetworkFor(r.wrapperOf)) << r.platform;
    }
    EXPECT_NE(gameNetworkFor("android"), gameNetworkFor("ios"));
}

}  // namespace
}  // namespace zorvel
