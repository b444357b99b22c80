/*
 * Puts the real level end, pause and tutorial screens into the scene manager and gives tests the
 * steps to reach and inspect them. SetUp() registers the screens after the base fixture is ready;
 * from then on the helpers work through the shared scene manager, stage and advert fake. A test
 * reaches the level end either directly with openLevelEnd() or by playing the level through. The
 * two menus are replaced by a small scene that records its parameters in PlayTest::asked(), where
 * a test can read which menu was requested.
 */
#include "levelEndFixture.h"

#include "platform/display.h"
#include "scenes/levelEnd.h"
#include "scenes/load.h"
#include "scenes/overlay/help1.h"
#include "scenes/overlay/help2.h"
#include "scenes/overlay/help3.h"
#include "scenes/overlay/help4.h"
#include "scenes/overlay/help5.h"
#include "scenes/overlay/help6.h"
#include "scenes/overlay/pause.h"
#include "scenes/overlay/pauseThemes.h"
#include "scenes/overlay/rate.h"
#include "scripts/ads/ads.h"
#include "scripts/data/db.h"

namespace play_test {

namespace {
// A menu screen that only notes how it was asked for and removes the scene it replaces.
class MenuStandIn : public engine::Scene {
public:
    explicit MenuStandIn(std::string name) : name_(std::move(name)) {}
    void create(engine::Group&, const engine::Params& params) override {
        PlayTest::asked().push_back({name_, params});
    }
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        // The old scene is removed just before this one appears, and not when this one is shown
        // inside a parent. The name check keeps a menu that is reopened from itself from removing
        // its own scene.
        if (phase == engine::Phase::Will && parentScene() == nullptr) {
            const auto previous = s.getSceneName("previous");
            if (!previous.empty() && previous != name_) s.removeScene(previous);
        }
    }
    bool backBtnFunc() override { return true; }

private:
    std::string name_;
};
}  // namespace

void LevelEndTest::SetUp() {
    PlayTest::SetUp();
    registerScreens();
}

void LevelEndTest::registerScreens() {
    auto& s = engine::scenes();
    s.registerScene("help1", zorvel::newHelp1);
    s.registerScene("help2", zorvel::newHelp2);
    s.registerScene("help3", zorvel::newHelp3);
    s.registerScene("help4", zorvel::newHelp4);
    s.registerScene("help5", zorvel::newHelp5);
    s.registerScene("help6", zorvel::newHelp6);
    s.registerScene("pause", zorvel::newPause);
    s.registerScene("pauseThemes", zorvel::newPauseThemes);
    s.registerScene("rate", zorvel::newRate);
    s.registerScene("levelEnd", zorvel::newLevelEnd);
    s.registerScene("load", zorvel::newLoad);
    // The factory keeps its own copy of the name, so one class can serve both menus and record
    // which one was created.
    for (const char* name : {"mainScene", "selectLevel"})
        s.registerScene(name, [n = std::string(name)] { return std::make_unique<MenuStandIn>(n); });
}

zorvel::helpOverlay* LevelEndTest::bubbleOverlay() const {
    return dynamic_cast<zorvel::helpOverlay*>(engine::scenes().overlayScene());
}

void LevelEndTest::startAds(bool videoLoaded) {
    zorvel::AdsInitRecord record;
    record.platform = "android";
    record.playerAge = 20;
    // init() comes before the events that are fired by hand below. The fake's videoLoaded flag is
    // set before "loaded" is sent, so code that asks the fake during that event gets a matching
    // answer.
    zorvel::ads().init(record);
    fakeAds->listener({"init", engine::sdk::AdType::Rewarded, std::nullopt});
    fakeAds->videoLoaded = videoLoaded;
    if (videoLoaded) fakeAds->listener({"loaded", engine::sdk::AdType::Rewarded, std::nullopt});
}

namespace {
bool anyShown(const engine::Group& g, const std::string& name) {
    for (const auto& c : g.children()) {
        // A hidden node with the right name does not end the search, so a visible one of the same
        // name further on is still found.
        if (c->name == name && c->shownOnScreen()) return true;
        if (auto* child = dynamic_cast<const engine::Group*>(c.get()); child && anyShown(*child, name))
            return true;
    }
    return false;
}
}  // namespace

bool LevelEndTest::shown(const std::string& name) const {
    return anyShown(engine::stage(), name);
}

zorvel::levelEnd& LevelEndTest::end() {
    // The cast gives null both when the scene does not exist and when it is of another type, and
    // either case throws.
    auto* s = dynamic_cast<zorvel::levelEnd*>(engine::scenes().findScene("levelEnd"));
    if (!s) throw std::runtime_error("no level end");
    return *s;
}

void LevelEndTest::openLevelEnd(int pack, int level) {
    const auto counts = zorvel::db().readLevelsAtPack();
    int nextPack = pack, nextLevel = level + 1;
    // Packs and levels count from 1. With packs of 10 and 12 levels, level 10 of pack 1 leads to
    // pack 2, level 1. Level 12 of pack 2 leads to pack 3, which does not exist, so
    // allLevelsComplete is set.
    if (nextLevel > counts.at(pack - 1)) {
        nextPack = pack + 1;
        nextLevel = 1;
    }
    const bool all = nextPack > static_cast<int>(counts.size());
    engine::scenes().gotoScene("levelEnd", {.params = {{"oldPack", pack},
                                                       {"oldLevel", level},
                                                       {"pack", nextPack},
                                                       {"level", nextLevel},
                                                       {"allLevelsComplete", all},
                                                       {"absLevel", 0}}});
}

void LevelEndTest::playWholeLevel() {
    const int words = static_cast<int>(play().remainingWords().size());
    // Words already found are skipped, but the last word is spelt without a check and so must
    // still be open when this is called.
    for (int w = 1; w < words; ++w)
        if (play().remainingWords()[w - 1]) findWord(w);
    spellWord(words);
    // The find's 1500 ms, then 2000 ms to the level end.
    advance(3520);
}

void LevelEndTest::tapNode(const std::string& name) {
    auto* node = engine::findByName(engine::stage(), name);
    // A failed ASSERT leaves only this helper, so the calling test carries on without the tap.
    ASSERT_TRUE(node) << name;
    const auto p = node->localToContent({0, 0});
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
}

std::vector<std::string> LevelEndTest::levelWords(int pack, int level) {
    return zorvel::db().readWordsForLevel(pack, level, "standart", 0).words;
}

}  // namespace play_test
