// The services through the real launch scene: before the terms are accepted and an age is given
// no SDK hears from the game; once both are settled the game services, analytics and adverts
// start in that order.

#include <gtest/gtest.h>

#include "../startup/gameDbFixture.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "scenes/launch.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

// An empty scene that takes the place of the ones launch leads to, so a test can tell by name
// where the player ended up without running the real screens.
class StandIn : public engine::Scene {};

class LaunchFlowTest : public ServicesTest {
protected:
    // Undoes launch in reverse: the overlay is hidden and the current scene left before the scenes
    // are removed, then the database and the app are closed. The base class comes last because it
    // deletes the folder holding their files.
    void TearDown() override {
        auto& s = engine::scenes();
        if (!s.getSceneName("overlay").empty()) s.hideOverlay();
        if (s.getSceneName("current") != "elsewhere") s.gotoScene("elsewhere");
        for (const char* name : {"launch", "mainScene"})
            if (s.findScene(name)) s.removeScene(name);
        zorvel::resetDb();
        engine::app().shutdown();
        ServicesTest::TearDown();
    }
    // One start of a player whose stored flags are these.
    void launch(const std::string& platform, int policyAndTerms, int playerAge) {
        engine::AppOptions o;
        o.headless = true;
        o.platform = platform;
        o.screenWidth = 640;
        o.screenHeight = 960;
        o.resourceDir = (root() / "resources").string();
        o.dataDir = (root() / "documents").string();
        engine::app().startHeadless(o);
        // The clock and the game-wide values are set after startHeadless, since the platform and
        // folders of this start are given there.
        engine::sys().setWallClock(kT0);
        zorvel::resetGameNetworks();
        zorvel::rebuildGv();
        zorvel::testing::GameDbPlan plan;
        plan.packs = 1;
        plan.levelsPerPack = 2;
        plan.settings["policyAndTerms"] = policyAndTerms;
        plan.settings["playerAge"] = playerAge;
        zorvel::testing::buildGameDb(root() / "resources" / "zorvel.db", plan);
        // The database is written first and any open one dropped before the paths are set, so the
        // launch scene reads the flags of this case.
        zorvel::resetDb();
        zorvel::db().setPaths(root() / "resources" / "zorvel.db", root() / "documents" / "zorvel.db");
        auto& s = engine::scenes();
        s.registerScene("launch", zorvel::newLaunch);
        for (const char* name : {"termsAndPrivacy", "selectAge", "mainScene", "elsewhere"})
            s.registerScene(name, [] { return std::make_unique<StandIn>(); });
        s.gotoScene("launch");
        engine::app().advance(100);
    }
};

TEST_F(LaunchFlowTest, NothingStartsBeforeConsentAndAgeThenServicesAnalyticsAdverts) {
    struct Case {
        std::string name;
        std::string platform;
        int policyAndTerms;
        int playerAge;
        std::string overlay;
        std::string current;
        std::vector<std::string> journal;
    };
    // An age of 0 stands for none given. Analytics is expected at 14 and 20 but not at 13, and not
    // on the desktop even at 30, while the adverts start in all four cases that reach mainScene.
    const std::vector<Case> cases = {
        {"terms not accepted", "android", 0, 20, "termsAndPrivacy", "launch", {}},
        {"no age yet", "android", 1, 0, "selectAge", "launch", {}},
        {"android, 20", "android", 1, 20, "", "mainScene", {"playGames init", "analytics start", "ads init"}},
        {"ios, 14", "ios", 1, 14, "", "mainScene", {"gameCenter init", "analytics start", "ads init"}},
        {"android, 13", "android", 1, 13, "", "mainScene", {"playGames init", "ads init"}},
        {"desktop", "linux", 1, 30, "", "mainScene", {"gameCenter init", "ads init"}},
    };
    for (const Case& c : cases) {
        journal().clear();
        launch(c.platform, c.policyAndTerms, c.playerAge);
        EXPECT_EQ(engine::scenes().getSceneName("overlay"), c.overlay) << c.name;
        EXPECT_EQ(engine::scenes().getSceneName("current"), c.current) << c.name;
        // The journal is shared by the fakes, so this one comparison checks which SDKs were
        // started and in what order.
        EXPECT_EQ(journal(), c.journal) << c.name;
        // Each case needs a fresh start, so the fixture is cycled by hand. The closing SetUp also
        // leaves the last case in the state that the TearDown run by the framework expects.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace services_test
