// The rate dialog: the offers at level-end gifts (every fifth, again five after Later, never
// after an answer), its three answers, and rating from the about dialog.

#include "dialogFixture.h"
#include "platform/driver.h"
#include "scenes/overlay/rate.h"

namespace dialogs_test {
namespace {

class RateTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A store page to rate on: without one the dialog is never offered (the last test).
        setTexts({{"RateLinkAndroid", "https://play.example/zorvel"},
                  {"RateLinkIOS", "https://apps.example/zorvel"}});
        setSetting("rateDialogCnt", 0);
        setSetting("rateDialogDenied", 0);
        openGame();
    }
    // Opens the level-end gift n times; returns at which openings the dialog came (1-based).
    std::vector<int> gifts(int n) {
        std::vector<int> shown;
        for (int i = 1; i <= n; ++i) {
            if (zorvel::offerRateDialog()) {
                shown.push_back(i);
                EXPECT_EQ(overlayName(), "rate");
                EXPECT_EQ(setting("rateDialogCnt"), 4);
                return shown;
            }
            EXPECT_EQ(overlayName(), "");
        }
        return shown;
    }
};

TEST_F(RateTest, OffersComeAtTheFifthGiftAgainFiveAfterLaterAndNeverAfterAnAnswer) {
    EXPECT_EQ(gifts(5), std::vector<int>{5});
    run("tapName laterBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("rateDialogCnt"), 0);
    EXPECT_EQ(setting("rateDialogDenied"), 0);
    // The tenth gift.
    EXPECT_EQ(gifts(5), std::vector<int>{5});
    run("tapName noThanksBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("rateDialogDenied"), 1);
    EXPECT_EQ(gifts(12), std::vector<int>{});
    EXPECT_EQ(setting("rateDialogCnt"), 4);
}

TEST_F(RateTest, TheBackKeyIsLaterAndAnUnansweredDialogComesBackAtTheNextGift) {
    EXPECT_EQ(gifts(5), std::vector<int>{5});
    run("back");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("rateDialogCnt"), 0);
    EXPECT_EQ(currentName(), "gameScene");
    EXPECT_FALSE(lastAsked("pause"));
    // Shown again and left unanswered (the game closed): the next gift shows it again.
    EXPECT_EQ(gifts(5), std::vector<int>{5});
    engine::scenes().hideOverlay();
    EXPECT_EQ(gifts(1), std::vector<int>{1});
}

TEST_F(RateTest, RateOpensTheStorePageOfThePlatformAndStopsTheOffers) {
    setTexts(
        {{"RateLinkAndroid", "https://play.example/zorvel"}, {"RateLinkIOS", "https://apps.example/zorvel"}});
    EXPECT_EQ(gifts(5), std::vector<int>{5});
    run("tapName rateBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(lastURL(), "https://play.example/zorvel");
    EXPECT_EQ(setting("rateDialogDenied"), 1);
    EXPECT_EQ(gifts(10), std::vector<int>{});
}

// The shipped publisher table has no store page: no gift offers the dialog or counts towards it,
// the about dialog has no rate button, and a rate that opened nothing records nothing.
TEST_F(RateTest, WithoutAStorePageNothingAsksToRateAndNothingIsRecorded) {
    setTexts({});
    EXPECT_EQ(gifts(12), std::vector<int>{});
    EXPECT_EQ(setting("rateDialogCnt"), 0);
    overlay("about");
    for (const char* name : {"rateBtn", "coolGame", "setStars"})
        EXPECT_EQ(engine::findShown(engine::stage(), name, false), nullptr) << name;
    run("back");
    const std::string before = lastURL();
    overlay("rate");
    run("tapName rateBtn");
    EXPECT_EQ(lastURL(), before);
    EXPECT_EQ(setting("rateDialogDenied"), 0);
}

}  // namespace
}  // namespace dialogs_test
