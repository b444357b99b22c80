// The information dialogs over the game screen: about (its lines, links, mail and rating),
// all levels complete leading to the rate dialog, no internet, and the other games in a new order
// on every opening. Also how outside addresses are handed to the system.

#include <algorithm>
#include <set>

#include "dialogFixture.h"
#include "platform/driver.h"
#include "platform/system.h"
#include "scenes/overlay/about.h"
#include "scenes/overlay/rate.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/outsideLinks.h"

namespace dialogs_test {
namespace {

// The shipped publisher table sets no studio page and no support mail: About leaves both links
// out rather than showing links that open nothing.
TEST_F(DialogTest, AboutLeavesOutLinksWhoseAddressIsNotSet) {
    setTexts({{"SupportEMail", ""}, {"QuarvitLink", ""}});
    openGame();
    overlay("about");
    for (const char* name : {"studioLink", "supportLink"})
        EXPECT_EQ(engine::findShown(engine::stage(), name, false), nullptr) << name;
    // The licence link is the control: finding it shows that the dialog is open and searchable, so
    // the two null results above mean missing links and not a missing dialog.
    EXPECT_NE(engine::findShown(engine::stage(), "licenseLink", false), nullptr);
}

TEST_F(DialogTest, AboutShowsTheVersionsAndTheYearAndMailsSupportWithTheDeviceInTheSubject) {
    setTexts({{"SupportEMail", "help@zorvel.example"},
              {"QuarvitLink", "zorvel.example"},
              {"ProductName", "Zorvel"}});
    // These fields, the product name and the database version make up the mail subject, in the
    // order app version, database version, platform, model, platform version. They are set before
    // the dialog opens and before supportMailSubject is called.
    auto& v = zorvel::gv();
    v.appVersion = "1.32.57";
    v.platform = "android";
    v.model = "X1";
    v.platformVersion = "13";
    setSetting("versionDB", 12);
    engine::sys().setWallClock(1'950'000'000);  // October 2031
    openGame();
    overlay("about");
    EXPECT_EQ(textOf("versionLine"), "Ver: 1.32.57 / DB: 12");
    const auto& t = zorvel::translations();
    EXPECT_EQ(textOf("aboutLine"), t.get("AboutText1-1") + "-2031" + t.get("AboutText1-2"));
    EXPECT_EQ(zorvel::supportMailSubject(12), "Zorvel (1.32.57,12,android,X1,13)");

    run("tapName supportLink");
    EXPECT_EQ(lastURL(),
              engine::System::mailtoAddress("help@zorvel.example", "Zorvel (1.32.57,12,android,X1,13)", ""));
    run("tapName studioLink");
    EXPECT_EQ(lastURL(), "http://zorvel.example");
    run("tapName licenseLink");
    EXPECT_EQ(lastURL(), zorvel::resourcePageAddress(t.get("LicenseLink")));
    EXPECT_EQ(lastURL().rfind("file:///", 0), 0u) << lastURL();
    // The links leave the dialog open.
    EXPECT_EQ(overlayName(), "about");
    run("tapName closeBtn");
    EXPECT_EQ(overlayName(), "");
    overlay("about");
    run("back");
    EXPECT_EQ(overlayName(), "");
    // The back press above was used up by the dialog. Had it also reached the game screen, the
    // game would have asked for its pause.
    EXPECT_FALSE(lastAsked("pause"));
}

TEST_F(DialogTest, RatingFromAboutStopsTheOffersAtLevelEnds) {
    setTexts({{"RateLinkAndroid", "market://details?id=zorvel"}});
    setSetting("rateDialogDenied", 0);
    // Counting from 0, RateTest sees the dialog at the fifth offer, with the counter at 4.
    // Starting from 3, the six offers below would therefore bring it up if rating here had not
    // stored the answer.
    setSetting("rateDialogCnt", 3);
    openGame();
    overlay("about");
    run("tapName rateBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(lastURL(), "market://details?id=zorvel");
    EXPECT_EQ(setting("rateDialogDenied"), 1);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(zorvel::offerRateDialog());
    EXPECT_EQ(overlayName(), "");
}

TEST_F(DialogTest, LeavingAllLevelsCompleteShowsRateEvenAfterARefusalButNotAfterOurGames) {
    setTexts({{"OurGamesLinkAndroid", "https://play.example/dev/zorvel-studio"},
              {"RateLinkAndroid", "https://play.example/zorvel"}});
    // With 1 stored, offerRateDialog turns every level-end offer down, so the rate dialog
    // appearing below shows that this way to it ignores an earlier refusal.
    setSetting("rateDialogDenied", 1);
    openGame();
    // Each pass ends by refusing the rate dialog, so the second way out also starts from a stored
    // refusal and an empty overlay.
    for (const char* way : {"back", "tapName returnGameBtn"}) {
        SCOPED_TRACE(way);
        overlay("allLevelsComplete");
        EXPECT_EQ(textOf("dialogText"), zorvel::translations().get("AllLevelsComplete"));
        run(way);
        advance(20);
        EXPECT_EQ(overlayName(), "rate");
        run("tapName noThanksBtn");
        EXPECT_EQ(overlayName(), "");
    }
    overlay("allLevelsComplete");
    run("tapName anotherGamesBtn");
    // The same wait as in the loop, where it was long enough for the rate dialog to come up.
    // Without it, an empty overlay would not prove that none follows.
    advance(20);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(lastURL(), "https://play.example/dev/zorvel-studio");
    EXPECT_EQ(currentName(), "gameScene");
}

// The shipped publisher table: no store list and no store page, so the dialog offers only the way
// back to the game, and no rate dialog follows.
TEST_F(DialogTest, AllLevelsCompleteWithoutStoreAddressesOffersOnlyTheWayBack) {
    setTexts({});
    openGame();
    overlay("allLevelsComplete");
    EXPECT_EQ(engine::findShown(engine::stage(), "anotherGamesBtn", false), nullptr);
    run("tapName returnGameBtn");
    advance(20);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "gameScene");
}

TEST_F(DialogTest, TheMenuArrivingAfterTheLastLevelShowsAllLevelsCompleteAndThenRate) {
    setTexts({{"RateLinkAndroid", "https://play.example/zorvel"}});
    setSetting("rateDialogDenied", 1);
    openMenu(true);
    // Asserted because the back presses below are meant for dialogs; with none open the first
    // would go to the menu itself.
    ASSERT_EQ(overlayName(), "allLevelsComplete");
    run("back");
    advance(20);
    EXPECT_EQ(overlayName(), "rate");
    run("back");
    advance(20);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "mainScene");
    // Leaving the rate dialog by the back key counts as Later, which puts the offer counter at 0.
    EXPECT_EQ(setting("rateDialogCnt"), 0);
}

TEST_F(DialogTest, NoInternetClosesWithOkOrTheBackKey) {
    openGame();
    for (const char* way : {"tapName okBtn", "back"}) {
        overlay("noInternet");
        EXPECT_EQ(textOf("messageText"), zorvel::translations().get("NoInternet"));
        // The picture is drawn over everything else.
        auto* picture = engine::findByName(*overlayView(), "dialogPicture");
        ASSERT_TRUE(picture);
        // The last child of a parent is drawn on top, so the picture must be the last in the list.
        EXPECT_EQ(picture->parent()->children().back().get(), picture);
        run(way);
        EXPECT_EQ(overlayName(), "");
    }
    EXPECT_FALSE(lastAsked("pause"));
}

TEST_F(DialogTest, OtherGamesComeInANewOrderAndEachCellOpensItsOwnGame) {
    std::map<std::string, std::string> links;
    for (int k = 1; k <= 4; ++k)
        links["PromoGameLinkAndroid" + std::to_string(k)] = "https://play.example/game" + std::to_string(k);
    setTexts(links);
    const auto& t = zorvel::translations();
    std::map<std::string, int> entryOfTitle;
    // Text k and link k belong to the same game, so a title read from a cell tells which address
    // its tap must open. This needs four different titles: a repeated one would overwrite the
    // earlier number.
    for (int k = 1; k <= 4; ++k) entryOfTitle[t.get("PromoGame" + std::to_string(k))] = k;
    openGame();
    std::set<std::vector<int>> orders;
    for (int opening = 0; opening < 6; ++opening) {
        engine::scenes().showOverlay("otherGames", {.isModal = true, .effect = "fromBottom", .time = 500});
        // 600 ms outlasts the 500 ms slide, so the cells are at rest before they are tapped.
        advance(600);
        ASSERT_EQ(overlayName(), "otherGames");
        std::vector<int> order;
        for (int cell = 1; cell <= 4; ++cell) {
            auto* group = dynamic_cast<engine::Group*>(
                engine::findByName(*overlayView(), "otherGamesCell" + std::to_string(cell)));
            ASSERT_TRUE(group);
            auto* title = dynamic_cast<engine::Text*>(engine::findByName(*group, "promoTitle"));
            ASSERT_TRUE(title);
            // A title outside the four makes at() throw, which fails the test.
            const int k = entryOfTitle.at(title->text());
            order.push_back(k);
            // Emptied before each tap, so that the single event expected below can come only from
            // this cell.
            fakeAnalytics->events.clear();
            run("tapName otherGamesCell" + std::to_string(cell));
            EXPECT_EQ(lastURL(), "https://play.example/game" + std::to_string(k));
            ASSERT_EQ(fakeAnalytics->events.size(), 1u);
            EXPECT_EQ(fakeAnalytics->events[0].rfind("PROMO_CLK app=" + title->text(), 0), 0u)
                << fakeAnalytics->events[0];
            // The dialog has to stay open after a tap, or the remaining cells of this opening
            // could not be tried.
            EXPECT_EQ(overlayName(), "otherGames");
        }
        orders.insert(order);
        // Openings 0, 2 and 4 close with the button, 1, 3 and 5 with the back key.
        run(opening % 2 ? "back" : "tapName backBtn");
        EXPECT_EQ(overlayName(), "");
    }
    // Two different orders in six openings are enough, because a shuffle may repeat itself. If all
    // 24 orders are equally likely, six equal ones in a row come about once in eight million runs.
    EXPECT_GE(orders.size(), 2u);
    EXPECT_FALSE(lastAsked("pause"));
}

TEST_F(DialogTest, AddressesThatAreEmptyOrNotThePagesOfTheGameOpenNothing) {
    struct Case {
        std::string address;
        bool opens;
    };
    // The refused ones include paths that climb out of the resources, even from behind a "docs/"
    // start, an absolute path, and a host without a scheme. A "docs/" start alone is not enough:
    // of the two plain pages there, only one opens.
    const std::vector<Case> cases = {
        {"", false},
        {"docs/none.html", false},
        {"../zorvel.db", false},
        {"/etc/hostname", false},
        {"docs/../../outside.html", false},
        {"www.example.com", false},
        {"https://example.com/a", true},
        {"docs/terms_ru.html", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A marker sent straight to the system, past openAddress: if it is still the last address
        // afterwards, nothing was opened. It goes out before the capture starts, so only the
        // output of openAddress is counted.
        engine::sys().openURL("untouched");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(zorvel::openAddress(c.address, "test"), c.opens);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // A refusal says so in one line naming what was asked for.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.opens ? 0 : 1) << log;
        if (!c.opens) {
            EXPECT_NE(log.find("test"), std::string::npos);
        }
        if (c.opens)
            EXPECT_NE(lastURL(), "untouched");
        else
            EXPECT_EQ(lastURL(), "untouched");
    }
    EXPECT_EQ(zorvel::resourcePageAddress("docs/terms_ru.html").rfind("file:///", 0), 0u);
    EXPECT_FALSE(zorvel::openMail("", "subject", "SupportEMail"));
}

}  // namespace
}  // namespace dialogs_test
