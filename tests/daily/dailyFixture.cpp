/*
 * Boots the play tests' headless game with the desktop house adverts and the real wheel and end
 * screens, then drives them through text commands and simulated time. bootDaily has to run first,
 * because it installs the SDKs that startAds builds the ad layer over. A daily run then goes
 * openWheel, spinWithVideo, stopAndStartPuzzle and solveByReading, each leaving the game where the
 * next one expects it. The scene getters search afresh on each call and give null once the scene
 * is gone.
 */
#include "dailyFixture.h"

#include <functional>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/sdk/desktopSdks.h"
#include "scripts/ads/ads.h"
#include "scripts/data/db.h"
#include "scripts/game/wordCell.h"

namespace daily_test {

namespace {
// The menu as the daily screens see it: a scene that notes how it was asked for.
class MenuStandIn : public engine::Scene {
public:
    void create(engine::Group&, const engine::Params& params) override {
        play_test::PlayTest::asked().push_back({"mainScene", params});
    }
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        if (phase != engine::Phase::Will) return;
        const auto previous = s.getSceneName("previous");
        // The menu clears away the screen it was reached from, so a later visit builds that screen
        // anew. Its own name is left out, or the menu would remove itself.
        if (!previous.empty() && previous != "mainScene") s.removeScene(previous);
    }
    bool backBtnFunc() override { return true; }
};
}  // namespace

void DailyTest::bootDaily(int pixelWidth, int pixelHeight) {
    boot(pixelWidth, pixelHeight);
    engine::sdk::DesktopSdkSetup sdks;
    sdks.houseAds = true;
    engine::sdk::installDesktopSdks(sdks);
    engine::sdk::setAnalyticsSdk(fakeAnalytics);
    house = engine::sdk::houseAds();
    startAds();
    auto& s = engine::scenes();
    s.registerScene("selectTheme", zorvel::newSelectTheme);
    s.registerScene("levelEndThemes", zorvel::newLevelEndThemes);
    s.registerScene("mainScene", [] { return std::make_unique<MenuStandIn>(); });
    run("clock " + std::to_string(kNow));
}

void DailyTest::startAds() {
    // Dropped first because a test may swap the ad SDK and call this a second time.
    zorvel::resetAds();
    zorvel::AdsInitRecord record;
    record.platform = "android";
    record.playerAge = 20;
    zorvel::ads().init(record);
}

zorvel::selectTheme* DailyTest::wheelScene() const {
    return dynamic_cast<zorvel::selectTheme*>(engine::scenes().findScene("selectTheme"));
}
zorvel::levelEndThemes* DailyTest::endScene() const {
    return dynamic_cast<zorvel::levelEndThemes*>(engine::scenes().findScene("levelEndThemes"));
}

bool DailyTest::shown(const std::string& nodeName) {
    auto* node = engine::findByName(engine::stage(), nodeName);
    return node && node->shownOnScreen();
}

void DailyTest::tapTwice(const std::string& nodeName) {
    auto* node = engine::findByName(engine::stage(), nodeName);
    ASSERT_TRUE(node && node->shownOnScreen()) << nodeName;
    // Worked out once, before the first tap, since that tap may remove the node.
    const auto p = node->localToContent({0, 0});
    const std::string tap = "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    run(tap);
    run(tap);
}

void DailyTest::openWheel() {
    run("goto selectTheme");
    advance(1100);
}

void DailyTest::spinWithVideo() {
    run("tapName playBtn");
    run("ads rewarded watch");
    advance(20);
}

void DailyTest::stopAndStartPuzzle() {
    run("tapName stopBtn");
    // Gives up after 200 steps of 100 ms, 20 s of game time. The scene is looked up at each step,
    // so a wheel that has gone ends the loop instead of being dereferenced.
    for (int i = 0; i < 200 && wheelScene() && !wheelScene()->wheel()->halted(); ++i) advance(100);
    advance(1300);
    const double tiles = static_cast<double>(play().grid().getCells().size());
    advance(1000 + 50 * tiles + 100);
}

std::vector<int> DailyTest::tilesSpelling(const std::string& word) {
    const auto& cells = play().grid().getCells();
    std::vector<int> chosen;
    std::vector<bool> taken(cells.size(), false);
    // Depth-first search with undo; `at` is a byte offset into the word. With tiles ко, кор and
    // ова for "корова", ко is tried first, nothing fits the rest, so it is put back and кор, ова
    // is found.
    std::function<bool(size_t)> from = [&](size_t at) {
        if (at == word.size()) return true;
        for (size_t k = 0; k < cells.size(); ++k) {
            const auto& text = cells[k]->getSlog();
            if (taken[k] || cells[k]->getIsGuess() || text.empty() ||
                word.compare(at, text.size(), text) != 0)
                continue;
            taken[k] = true;
            // tapTile counts tiles from 1, the vector from 0.
            chosen.push_back(static_cast<int>(k) + 1);
            if (from(at + text.size())) return true;
            chosen.pop_back();
            taken[k] = false;
        }
        return false;
    };
    return from(0) ? chosen : std::vector<int>{};
}

void DailyTest::solveByReading() {
    const auto words = play().remainingWords();
    for (const auto& word : words) {
        if (!word) continue;
        const auto tiles = tilesSpelling(*word);
        ASSERT_FALSE(tiles.empty()) << "no free tiles spell " << *word;
        for (int t : tiles) tapTile(t);
        advance(2600);
    }
}

std::vector<int> DailyTest::usedThemes() {
    std::vector<int> used;
    for (const auto& t : zorvel::db().readAllValueFromThemesTable())
        if (t.used == 1) used.push_back(t.id);
    return used;
}

}  // namespace daily_test
