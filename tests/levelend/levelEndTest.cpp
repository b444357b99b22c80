// The level end through the headless driver: the timed sequence, the gift and its doubling, the
// rate prompt, the tutorial's last bubble, the interstitial on leaving, the next level through
// the relay and the main menu after the very last level.

#include <filesystem>
#include <fstream>

#include "../durability/holdingProcess.h"
#include "levelEndFixture.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/database.h"
#include "platform/render.h"
#include "platform/sdk/adMediation.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"

namespace play_test {
namespace {

using zorvel::gv;

// Drives the level end screen on a hand-stepped timeline. A test either plays a level through or
// opens the screen directly, advances time in milliseconds, taps nodes by name and then reads the
// stored coins, the visible nodes and the scene names. The gift has to be tapped before Continue
// or the double button can come up, about two seconds later, so most tests follow that order.
// Advert events are sent by hand through the fake SDK's listener, which lets a test choose exactly
// when a video ends or closes. Coins are read back from the settings, so the checks cover what was
// stored as well as what is drawn.
class LevelEnd : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        // The prompt's own test sets this flag again for each of its cases.
        setSetting("rateDialogDenied", 1);  // the rate prompt has its own tests
    }
    // Lets the sequence run to the gift and opens it.
    void openTheGift() {
        // The gift appears 1500 ms into the sequence, so this lands just past it if no time has
        // run since the screen opened. The coins are stored at the tap, but the box is still
        // opening on return; callers advance about 2000 ms more before looking for Continue.
        advance(1510);
        run("tapName present");
    }
    // The listener is called directly, so a test can check the coins on the next line without
    // advancing time. Of the phases used here, playbackEnded earns the reward and closed on its
    // own earns nothing.
    void videoEvent(const char* phase) {
        fakeAds->listener({phase, engine::sdk::AdType::Rewarded, std::nullopt});
    }
    // Matches by prefix: rfind with start position 0 can only find the placement at the very
    // beginning of an entry, so an entry with more text after the name still counts.
    int shownCount(const std::string& placement) const {
        int n = 0;
        for (const auto& s : fakeAds->shows) n += s.rfind(placement, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(LevelEnd, ALevelSolvedForTheFirstTimeEndsHereWithItsSequence) {
    startLevel(packLevel(1, 2));
    playWholeLevel();
    ASSERT_EQ(currentName(), "levelEnd");
    EXPECT_FALSE(engine::scenes().findScene("gameScene")) << "the game scene is gone";
    auto& e = end();
    EXPECT_TRUE(shown("lightsGroup"));
    EXPECT_TRUE(e.lights()->turning());
    for (const char* hidden : {"phrase", "present", "continueBtn", "doubleBtn", "check_mark"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    const double shownAt = end().shownAt();
    // Turns a time since the screen was shown into a step from now. If it was shown at 7000 and
    // the clock stands at 7020, until(990) advances 970, so time spent on the scene change does
    // not shift the checks. Calls must go in rising order, or the step would be negative.
    auto until = [&](double t) { advance(t - (engine::timeline().now() - shownAt)); };
    // Each event is checked 10 ms before and 10 ms after it is due: the phrase at 1000, the gift
    // at 1500. One that comes early fails the first check, one that comes late the second.
    until(990);
    EXPECT_FALSE(shown("phrase"));
    until(1010);
    EXPECT_TRUE(shown("phrase"));
    EXPECT_EQ(overlayName(), "") << "no tutorial bubble after level 2";
    until(1490);
    EXPECT_FALSE(shown("present"));
    until(1510);
    EXPECT_TRUE(shown("present"));
    // Past the two-second mark at which the last level of a pack gets its tick, so the level
    // decides its absence here and not the clock.
    until(2100);
    EXPECT_FALSE(shown("check_mark")) << "the pack goes on";
    EXPECT_FALSE(shown("continueBtn")) << "Continue waits for the gift";
}

// A tap while the database is held by another program stores nothing; the gift stays closed and
// tappable, and the tap after the fault has passed grants its coins once.
TEST_F(LevelEnd, AGiftTappedDuringAPassingFaultCanBeTappedAgain) {
    setSetting("coins", 50);
    openLevelEnd(1, 2);
    advance(1510);
    {
        if (auto* r = engine::app().renderer()) r->waitForDecodes();  // no fork while a decode runs
        const auto file = zorvel::db().workingPath();
        zorvel::testing::HoldingProcess holder([file] {
            // Static, so that the connection and its exclusive lock outlive the lambda; a local
            // one would close on return and let the database go.
            static std::unique_ptr<engine::Database> other;
            other = engine::Database::open(file, engine::Database::Mode::ReadWrite);
            return other && other->exec("BEGIN EXCLUSIVE");
        });
        // If the lock was not obtained, the tap below would simply succeed and the checks after it
        // would mean nothing.
        ASSERT_TRUE(holder.holds());
        run("tapName present");
        EXPECT_FALSE(end().gift()->opened());
        EXPECT_NE(end().gift()->rewardText()->text(), "+0") << "no empty heap shown as won";
    }
    // The holder ended with the block above, so the database is free again for this read and for
    // the second tap.
    EXPECT_EQ(setting("coins"), 50);
    // Longer than an opened gift needs to bring up Continue, so a gift that had begun to open
    // after all would show the button by now.
    advance(3000);
    EXPECT_FALSE(shown("continueBtn")) << "the gift is still to be opened";
    run("tapName present");
    ASSERT_TRUE(end().gift()->opened());
    const int n = end().gift()->amount();
    EXPECT_GE(n, 5);
    EXPECT_EQ(setting("coins"), 50 + n) << "stored once, at the tap that worked";
    tapNode("present");  // a tap on the opened gift
    advance(2020);
    EXPECT_TRUE(shown("continueBtn"));
    EXPECT_EQ(end().gift()->rewardText()->text(), "+" + std::to_string(n));
    EXPECT_EQ(setting("coins"), 50 + n);
}

TEST_F(LevelEnd, TheGiftGrantsFiveToFifteenOnceAndAWatchedVideoDoublesItOnce) {
    // The video must be ready before the level end opens: the offer is settled then, and a video
    // that loads later does not bring the button.
    startAds(true);
    setSetting("coins", 50);
    openLevelEnd(1, 2);
    ASSERT_TRUE(end().doublingOffered());
    openTheGift();
    const int n = end().gift()->amount();
    ASSERT_GE(n, 5);
    ASSERT_LE(n, 15);
    EXPECT_EQ(setting("coins"), 50 + n) << "stored at the tap";
    tapNode("present");  // a second tap
    EXPECT_EQ(setting("coins"), 50 + n);
    advance(2020);
    ASSERT_TRUE(shown("continueBtn"));
    ASSERT_TRUE(shown("doubleBtn"));
    advance(2000);
    // The tolerance admits 1.045 to 1.055, so a button resting at scale 1 fails.
    EXPECT_NEAR(end().doubleButton()->getImgGroup()->xScale, 1.05, 5e-3) << "the pulse swells first";
    advance(1000);
    EXPECT_NEAR(end().doubleButton()->getImgGroup()->xScale, 0.95, 5e-3);

    run("tapName doubleBtn");
    EXPECT_FALSE(shown("doubleBtn"));
    ASSERT_EQ(shownCount("RewardedBananaX2"), 1);
    videoEvent("playbackEnded");
    // With a gift of 8 the balance is 58 after the tap and 66 here; the repeated event below must
    // not make it 74.
    EXPECT_EQ(setting("coins"), 50 + 2 * n) << "stored when the video ends";
    videoEvent("playbackEnded");  // an SDK that reports twice
    videoEvent("closed");
    EXPECT_EQ(setting("coins"), 50 + 2 * n);
    // The balance is ahead of the picture: the figure beside the heap gets its time to change
    // before it is read.
    advance(1000);
    EXPECT_EQ(end().gift()->rewardText()->text(), "+" + std::to_string(2 * n));
    EXPECT_FALSE(shown("doubleBtn"));
}

TEST_F(LevelEnd, AVideoClosedEarlyGrantsNothingMore) {
    startAds(true);
    setSetting("coins", 0);
    openLevelEnd(1, 2);
    openTheGift();
    const int n = end().gift()->amount();
    advance(2010);
    run("tapName doubleBtn");
    // No playbackEnded comes before this, so the reward was not earned. The offer is spent all the
    // same, as the button stays hidden.
    videoEvent("closed");
    advance(3000);
    EXPECT_EQ(setting("coins"), n);
    EXPECT_FALSE(shown("doubleBtn"));
    EXPECT_EQ(end().gift()->rewardText()->text(), "+" + std::to_string(n));
}

TEST_F(LevelEnd, WithoutAVideoThereIsNoDoubleButton) {
    startAds(false);
    openLevelEnd(1, 2);
    EXPECT_FALSE(end().doublingOffered());
    openTheGift();
    fakeAds->videoLoaded = true;  // a video arriving later changes nothing
    advance(5000);
    EXPECT_TRUE(shown("continueBtn"));
    EXPECT_FALSE(shown("doubleBtn"));
}

TEST_F(LevelEnd, OnTheSimulatorTheDoublingIsOfferedWithoutAVideo) {
    auto& s = engine::sys();
    // Copies the current system values and replaces just the environment, so screen size, platform
    // and folders stay the same across both calls to configure.
    auto config = [&s](const std::string& environment) {
        engine::System::Config c;
        c.platform = s.platform();
        c.model = s.model();
        c.platformVersion = s.platformVersion();
        c.appVersion = s.appVersion();
        c.versionCode = s.androidVersionCode();
        c.environment = environment;
        c.pixelWidth = s.screen().pixelWidth;
        c.pixelHeight = s.screen().pixelHeight;
        c.dpi = s.dpi();
        c.resourceDir = s.resourceDir();
        c.documentsDir = s.documentsDir();
        c.headless = true;
        return c;
    };
    startAds(false);
    // Has to come before the level end opens, because the doubling offer is settled at that
    // moment.
    s.configure(config("simulator"));
    zorvel::gv().playMusic = 1;
    openLevelEnd(1, 2);
    EXPECT_TRUE(end().doublingOffered());
    openTheGift();
    advance(2020);
    EXPECT_TRUE(shown("doubleBtn"));
    // With no video to show, Double leaves the game's music playing.
    advance(1500);
    // Makes the pause check below meaningful: if no music were playing, finding the channel not
    // paused would prove nothing.
    ASSERT_TRUE(engine::audio().isChannelPlaying(zorvel::DAudio::kMusicChannel));
    run("tapName doubleBtn");
    advance(20);
    EXPECT_FALSE(shown("doubleBtn"));
    EXPECT_FALSE(engine::audio().isChannelPaused(zorvel::DAudio::kMusicChannel));
    EXPECT_TRUE(fakeAds->shows.empty());
    leave();
    // The system object is global, so the environment is put back here, once the level end has
    // been left.
    s.configure(config("device"));
}

TEST_F(LevelEnd, LeavingRightAfterTheTapKeepsTheCoinsAndNeverGrantsTwice) {
    setSetting("coins", 7);
    openLevelEnd(1, 2);
    openTheGift();
    const int n = end().gift()->amount();
    // No time has passed since the tap, so the box is still opening and Continue is not up yet.
    run("back");
    advance(20);
    EXPECT_EQ(currentName(), "gameScene");
    EXPECT_EQ(setting("coins"), 7 + n);
    // Runs well past the end of the opening, so a callback surviving from the closed screen would
    // show up as a second grant.
    advance(5000);
    EXPECT_EQ(setting("coins"), 7 + n);

    // The back key before the gift opens forgoes it.
    leave();
    openLevelEnd(1, 3);
    // Before the gift appears at 1500; the 3000 ms after the back key then cross that point with
    // the screen already left.
    advance(1200);
    run("back");
    advance(3000);
    EXPECT_EQ(setting("coins"), 7 + n);
}

TEST_F(LevelEnd, TheRatePromptComesAtTheFifthGiftAndLeavesTheCounterAtFour) {
    // A store page to rate on; the shipped table has none, and then no prompt comes at all.
    std::ifstream in(std::filesystem::path(ZORVEL_ASSETS_DIR) / "texts.json");
    nlohmann::json table = nlohmann::json::parse(in);
    // The link goes into the parsed copy in memory; the file on disk is not touched.
    table["RateLinkAndroid"] = {{"en", "https://play.example/zorvel"}, {"ru", "https://play.example/zorvel"}};
    ASSERT_TRUE(zorvel::translations().loadJson(table.dump()));
    // The first two fields are the settings before the level end, the last two what is expected
    // once the gift has opened.
    struct Case {
        int denied, count;
        bool prompt;
        int after;
    };
    // Below 4 the counter goes up by one without a prompt: 2 becomes 3 and 0 becomes 1. At 4 it
    // stays, and the denied flag decides: 0 brings the prompt, 1 suppresses it.
    for (const Case& c :
         {Case{0, 4, true, 4}, Case{0, 2, false, 3}, Case{1, 4, false, 4}, Case{0, 0, false, 1}}) {
        SCOPED_TRACE(std::to_string(c.denied) + " " + std::to_string(c.count));
        setSetting("rateDialogDenied", c.denied);
        setSetting("rateDialogCnt", c.count);
        openLevelEnd(1, 2);
        openTheGift();
        // The prompt is due 2000 ms after the tap: this stops 10 ms short, and the next step ends
        // 10 ms past it.
        advance(1990);
        EXPECT_EQ(overlayName(), "") << "not before the gift has opened";
        advance(20);
        EXPECT_EQ(overlayName(), c.prompt ? "rate" : "");
        EXPECT_EQ(setting("rateDialogCnt"), c.after);
        leave();
    }
    // The table is global, so the added link would otherwise stay in use after this test.
    zorvel::resetTranslations();
}

TEST_F(LevelEnd, TheLastLevelOfAPackTicksAtTwoSecondsAndContinuesWithTheNextPack) {
    // Packs count from 1 but this list from 0, so entry 0 is the number of levels in pack 1 and
    // also the number of its last level.
    const int last = zorvel::db().readLevelsAtPack().at(0);
    startLevel(packLevel(1, last));
    playWholeLevel();
    ASSERT_EQ(currentName(), "levelEnd");
    const double shownAt = end().shownAt();
    auto until = [&](double t) { advance(t - (engine::timeline().now() - shownAt)); };
    until(1990);
    EXPECT_FALSE(shown("check_mark"));
    until(2010);
    EXPECT_TRUE(shown("check_mark"));
    EXPECT_FALSE(end().cover()->piece(zorvel::packImage::kPieces)) << "the whole cover is off";
    run("tapName present");
    advance(2100);
    run("tapName continueBtn");
    advance(20);
    ASSERT_EQ(currentName(), "gameScene");
    EXPECT_FALSE(engine::scenes().findScene("load")) << "the relay is gone";
    EXPECT_FALSE(engine::scenes().findScene("levelEnd"));
    const auto words = levelWords(2, 1);
    // The loop below indexes both lists with the same w, so the sizes must agree first. It also
    // dereferences each entry, which works because no word has been found yet; a found word leaves
    // its entry empty.
    ASSERT_EQ(play().remainingWords().size(), words.size());
    for (size_t w = 0; w < words.size(); ++w) EXPECT_EQ(*play().remainingWords()[w], words[w]);
    EXPECT_EQ(play().isStandart(), true);
}

TEST_F(LevelEnd, TheLastLevelOfTheLastPackLeadsToTheMenuAfterTheInterstitial) {
    startAds(true);  // the fake SDK has an interstitial whenever it has a video
    const auto counts = zorvel::db().readLevelsAtPack();
    // The number of packs is also the number of the last one, and the last count is the number of
    // its last level.
    const int pack = static_cast<int>(counts.size());
    startLevel(packLevel(pack, counts.back()));
    playWholeLevel();
    ASSERT_EQ(currentName(), "levelEnd");
    advance(4000);
    run("tapName present");
    advance(2100);
    run("tapName continueBtn");
    EXPECT_EQ(shownCount("MainGameInterstitial"), 1);
    run("back");  // the interstitial is up: nothing more happens
    advance(100);
    EXPECT_EQ(shownCount("MainGameInterstitial"), 1);
    EXPECT_EQ(currentName(), "levelEnd");
    fakeAds->listener({"closed", engine::sdk::AdType::Interstitial, std::nullopt});
    fakeAds->listener({"closed", engine::sdk::AdType::Interstitial, std::nullopt});
    advance(20);
    EXPECT_EQ(currentName(), "mainScene");
    auto menu = lastAsked("mainScene");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->params.at("allLevelsComplete"), true);
    // Counts the requests for the menu, since a second request would leave the same scene name
    // showing and go unnoticed.
    int menus = 0;
    for (const auto& a : asked()) menus += a.name == "mainScene" ? 1 : 0;
    EXPECT_EQ(menus, 1) << "a repeated close goes on once";
}

// The desktop as shipped has no adverts: no Double beside the gift, and Continue goes straight
// on to the next level with no advert in between.
TEST_F(LevelEnd, WithoutAdvertsTheLevelEndOffersNoDoubleAndGoesStraightOn) {
    // The mediation is swapped before the adverts are reset and initialised again, so that init
    // runs against the one without adverts.
    engine::sdk::setAdMediation(std::make_shared<engine::sdk::NoAdverts>());
    zorvel::resetAds();
    zorvel::AdsInitRecord record;
    record.platform = "android";
    record.playerAge = 20;
    zorvel::ads().init(record);
    startLevel(packLevel(1, 2));
    playWholeLevel();
    ASSERT_EQ(currentName(), "levelEnd");
    EXPECT_FALSE(end().doublingOffered());
    advance(4000);
    run("tapName present");
    advance(2100);
    ASSERT_TRUE(shown("continueBtn"));
    EXPECT_FALSE(shown("doubleBtn"));
    run("tapName continueBtn");
    advance(20);
    EXPECT_EQ(currentName(), "gameScene");
    EXPECT_FALSE(engine::scenes().findScene("levelEnd"));
    EXPECT_EQ(play().remainingWords().size(), levelWords(1, 3).size());
}

TEST_F(LevelEnd, FirstPlayOfPackOneLevelOneFromHelp1ToHelp6) {
    setSetting("coins", 0);
    startLevel(packLevel(1, 1));
    ASSERT_EQ(overlayName(), "help1");
    run("tapName continueBtn");
    findWord(1);
    ASSERT_EQ(overlayName(), "help3");
    run("tapName hintBtn");
    advance(1010);
    ASSERT_EQ(overlayName(), "help4");
    run("tapName continueBtn");
    auto& g = play();
    (void)g;
    playWholeLevel();
    ASSERT_EQ(currentName(), "levelEnd");
    advance(1010);
    ASSERT_EQ(overlayName(), "help6");
    auto* help = bubbleOverlay();
    ASSERT_TRUE(help);
    // The bounds are in the group's own coordinates, so adding the group's y gives the bubble's
    // top edge. With the cover's centre at 400 and a side of 200, that edge must be at 350.
    const auto bounds = help->bubble()->getImgGroup()->contentBounds();
    EXPECT_NEAR(help->bubble()->getImgGroup()->y + bounds.y, end().coverCentreY() - 0.25 * end().coverSide(),
                1e-6)
        << "its top edge a quarter of the cover above the cover's centre";
    EXPECT_GT(help->bubble()->tipInContent().x, gv().W / 2);
    // Brings the sequence to 1510 ms, when the gift is already out beneath the bubble.
    advance(500);
    tapNode("present");
    // Starting from 0, each found word paid one coin and the tutorial's hint was free, so the
    // balance equals the number of words. A gift opened through the dim would make it larger.
    EXPECT_EQ(setting("coins"), static_cast<std::int64_t>(levelWords(1, 1).size()))
        << "the dim takes the touch";
    EXPECT_EQ(overlayName(), "") << "and closes the bubble";
    run("tapName present");
    EXPECT_GT(setting("coins"), static_cast<std::int64_t>(levelWords(1, 1).size()));
}

}  // namespace
}  // namespace play_test
