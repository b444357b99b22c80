// The coins-for-video dialog over the game: coins credited once per watched video whatever the
// SDK repeats, none for a closed one, the offer fixed when the dialog opens.

#include "dialogFixture.h"
#include "platform/audio.h"
#include "scenes/mainScene.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace dialogs_test {
namespace {

using engine::sdk::AdEvent;
using engine::sdk::AdType;

class CoinsForVideo : public DialogTest {
protected:
    void send(const std::string& phase) { fakeAds->listener(AdEvent{phase, AdType::Rewarded, std::nullopt}); }
    int changeValues() const {
        int n = 0;
        for (const auto& c : network.calls) n += c.rfind("changeValue", 0) == 0;
        return n;
    }
};

TEST_F(CoinsForVideo, AWatchedVideoCreditsFiftyOnceAndTheGameShowsTheNewBalance) {
    setSetting("coins", 7);
    startAds(true);
    openGame();
    overlay("addCoinsRewarded");
    const auto& t = zorvel::translations();
    EXPECT_EQ(textOf("dialogText"), t.get("ShowRewardedToGetBanana1") + " 50 " + t.get("Banana-many") +
                                        t.get("ShowRewardedToGetBanana2"));
    run("tapName videoBtn");
    ASSERT_EQ(fakeAds->shows.size(), 1u);
    EXPECT_EQ(fakeAds->shows[0].rfind("RewardedBananas", 0), 0u);
    // The dialog waits under the video.
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
    // The video is used up: only the balance can make the hint button full strength now.
    fakeAds->videoLoaded = false;
    // An SDK that reports the end and the close twice over.
    for (const char* phase : {"playbackEnded", "playbackEnded", "closed", "closed", "playbackEnded"})
        send(phase);
    advance(20);
    EXPECT_EQ(setting("coins"), 57);
    EXPECT_EQ(changeValues(), 1);
    EXPECT_EQ(play().coins(), 57);
    EXPECT_EQ(play().tools().coinText()->text(), "57");
    EXPECT_DOUBLE_EQ(play().panel().getHintBtn().getImgGroup()->alpha, 1);
    EXPECT_EQ(overlayName(), "addCoins");
    EXPECT_EQ(textOf("messageText"),
              t.get("AddCoins-1") + "50 " + t.get("Banana-many") + t.get("AddCoins-2"));
    run("tapName okBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "gameScene");

    // A second video is a second credit.
    fakeAds->videoLoaded = true;
    overlay("addCoinsRewarded");
    run("tapName videoBtn");
    send("playbackEnded");
    send("closed");
    advance(20);
    EXPECT_EQ(setting("coins"), 107);
    EXPECT_EQ(changeValues(), 2);
}

TEST_F(CoinsForVideo, AClosedVideoCreditsNothingAndShowsNoMessage) {
    setSetting("coins", 7);
    startAds(true);
    openGame();
    overlay("addCoinsRewarded");
    run("tapName videoBtn");
    send("closed");
    send("closed");
    advance(20);
    EXPECT_EQ(setting("coins"), 7);
    EXPECT_EQ(play().coins(), 7);
    EXPECT_EQ(changeValues(), 0);
    EXPECT_EQ(overlayName(), "");
    EXPECT_FALSE(lastAsked("addCoins"));
}

TEST_F(CoinsForVideo, LeavingWhileAVideoNeverCameLeavesTheMusicPlaying) {
    zorvel::gv().playMusic = 1;
    startAds(true);
    openGame();
    zorvel::daudio().playRandomGameMusic();
    overlay("addCoinsRewarded");
    run("tapName videoBtn");
    EXPECT_TRUE(engine::audio().isChannelPaused(zorvel::DAudio::kMusicChannel));
    // The video button waits for the outcome; Later still works.
    run("tapName videoBtn");
    EXPECT_EQ(fakeAds->shows.size(), 1u);
    run("tapName laterBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_FALSE(engine::audio().isChannelPaused(zorvel::DAudio::kMusicChannel));
    // A late answer changes nothing on the screen and resumes nothing twice.
    send("closed");
    advance(20);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("coins"), play().coins());
}

TEST_F(CoinsForVideo, WithoutAVideoOnlyLaterAndTheBackKeyWork) {
    setSetting("coins", 7);
    startAds(false);
    openGame();
    overlay("addCoinsRewarded");
    EXPECT_EQ(textOf("dialogText"), zorvel::translations().get("NoAds"));
    auto* video = engine::findByName(*overlayView(), "videoBtn");
    ASSERT_TRUE(video);
    EXPECT_DOUBLE_EQ(video->alpha, 0.5);
    // A video that loads while the dialog is open waits for the next opening.
    fakeAds->videoLoaded = true;
    run("tapName videoBtn");
    EXPECT_TRUE(fakeAds->shows.empty());
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
    run("back");
    EXPECT_EQ(overlayName(), "");
    EXPECT_FALSE(lastAsked("pause"));
    overlay("addCoinsRewarded");
    EXPECT_NE(textOf("dialogText"), zorvel::translations().get("NoAds"));
    run("tapName laterBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("coins"), 7);
}

TEST_F(CoinsForVideo, FromTheMainMenuTheMenuShowsTheNewBalanceAndTheMessage) {
    setSetting("coins", 7);
    startAds(true);
    engine::scenes().registerScene("mainScene", zorvel::newMainScene);
    engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}});
    advance(100);
    auto* menu = dynamic_cast<zorvel::mainScene*>(engine::scenes().currentScene());
    ASSERT_TRUE(menu);
    overlay("addCoinsRewarded");
    run("tapName videoBtn");
    send("playbackEnded");
    send("playbackEnded");
    advance(20);
    EXPECT_EQ(setting("coins"), 57);
    EXPECT_EQ(changeValues(), 1);
    EXPECT_EQ(menu->balanceText()->text(), "57");
    EXPECT_EQ(overlayName(), "addCoins");
    EXPECT_EQ(textOf("messageText"), zorvel::translations().get("AddCoins-1") + "50 " +
                                         zorvel::translations().get("Banana-many") +
                                         zorvel::translations().get("AddCoins-2"));
    run("back");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "mainScene");
}

TEST_F(CoinsForVideo, OpenedFromTheGamesCoinCounter) {
    startAds(true);
    openGame();
    run("tapName bananaBtn");
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
    EXPECT_EQ(countNamed("videoBtn"), 1);
}

}  // namespace
}  // namespace dialogs_test
