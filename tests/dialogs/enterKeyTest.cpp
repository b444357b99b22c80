// Enter on the desktop over each overlay: it presses the dialog's default button exactly as a tap
// does (the same sound, the same outcome, nothing while the button is off), does nothing on the
// dialogs whose answers weigh the same, and never reaches the game below.

#include <functional>

#include "../support/recordingAudio.h"
#include "dialogFixture.h"
#include "platform/app.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"

namespace dialogs_test {
namespace {

class EnterKey : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        auto recording = std::make_unique<testsupport::RecordingAudio>();
        audio = recording.get();
        engine::setAudio(std::move(recording));
        zorvel::resetDaudio();
        zorvel::gv().playSound = 1;
    }
    void TearDown() override {
        DialogTest::TearDown();
        zorvel::resetDaudio();
        engine::setAudio(engine::makeSilentAudio());
    }
    static bool pressEnter() {
        return engine::app().deliverKey({"Return", engine::KeyPhase::Down, "Return"});
    }

    // Everything an overlay's button may change, as one line to compare.
    std::string outcome() {
        std::string s = "overlay=" + overlayName() + " current=" + currentName() + " sounds=";
        for (const auto& p : audio->played) s += p + ",";
        s += " ads=";
        for (const auto& p : fakeAds->shows) s += p + ",";
        for (const char* key : {"policyAndTerms", "playerAge", "rateDialogCnt", "rateDialogDenied"})
            s += std::string(" ") + key + "=" + std::to_string(setting(key));
        return s;
    }

public:
    using DialogTest::startAds;
    using PlayTest::fakeAds;
    testsupport::RecordingAudio* audio = nullptr;
};

TEST_F(EnterKey, PressesTheDefaultButtonAsATapDoesAndLeavesTheGameBelowAlone) {
    struct Case {
        std::string overlay;
        engine::Params params;
        std::string button;                       // the default button, "" for a dialog that has none
        std::function<void(EnterKey&)> before{};  // before the overlay opens
        std::string typed{};                      // keys of the age gate tapped before the press
    };
    const std::vector<Case> cases = {
        {"addCoins", {{"addCoins", 50}}, "okBtn"},
        {"allCellsSelected", {}, "okBtn"},
        {"dailyPuzzleDisabled", {{"completedLevels", 3}, {"dailyPuzzleTime", 0}}, "okBtn"},
        {"levelClosed", {}, "okBtn"},
        {"wrongWord", {}, "okBtn"},
        {"noInternet", {}, "okBtn"},
        {"pause", {{"pack", 1}}, "continueBtn"},
        {"pauseThemes", {}, "continueBtn"},
        {"allLevelsComplete", {}, "returnGameBtn"},
        {"termsAndPrivacy", {}, "acceptBtn"},
        // OK with an age typed, and with none (then neither does anything).
        {"selectAge", {}, "okKey", {}, "3"},
        {"selectAge", {}, "okKey"},
        // The offer when a video can be shown; the button is off without one.
        {"addCoinsRewarded", {}, "videoBtn", [](EnterKey& t) { t.startAds(true); }},
        {"addCoinsRewarded", {}, "videoBtn", [](EnterKey& t) { t.fakeAds->videoLoaded = false; }},
        {"help1", {}, "continueBtn"},
        // Answers of equal weight, or no button at all: Enter does nothing.
        {"rate", {}, ""},
        {"about", {}, ""},
        {"otherGames", {}, ""},
        {"help2", {}, ""},
    };
    openGame();
    auto& g = play();
    tapTile(tilesOfWord(1)[0]);
    const std::string panel = g.panel().getWordText();
    const auto coins = g.coins();
    ASSERT_FALSE(panel.empty());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay + " " + c.button);
        // What the tap does (or, without a default button, what doing nothing does), then Enter.
        std::string byTap, byEnter;
        for (bool enter : {false, true}) {
            for (const char* key : {"policyAndTerms", "playerAge", "rateDialogCnt", "rateDialogDenied"})
                setSetting(key, 0);
            fakeAds->shows.clear();
            if (c.before) c.before(*this);
            overlay(c.overlay, c.params);
            ASSERT_EQ(overlayName(), c.overlay);
            for (char k : c.typed) run(std::string("tapName key") + k);
            audio->played.clear();
            if (enter)
                pressEnter();
            else if (!c.button.empty())
                run("tapName " + c.button);
            advance(20);
            (enter ? byEnter : byTap) = outcome();
            EXPECT_EQ(currentName(), "gameScene");
            EXPECT_EQ(g.panel().getWordText(), panel);
            EXPECT_EQ(g.coins(), coins);
            engine::scenes().hideOverlay();
            advance(20);
        }
        EXPECT_EQ(byEnter, byTap);
    }
    // The game below never had Enter: it never opened its pause by itself.
    EXPECT_EQ(overlayName(), "");
}

}  // namespace
}  // namespace dialogs_test
