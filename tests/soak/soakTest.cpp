// Every pack level played one after another in one headless game, through the menus as a player
// goes: menu, play, pack, level list, level, level end, the next level through the relay scene,
// and from its pause back to the level list, where the next level is started. Each time the list
// is shown again the game must hold the same live display nodes, tweens and timers as the first
// time: a screen that leaves something behind grows these counts level after level.
//
// ZORVEL_SOAK_PACKS=N plays only the first N packs (a quicker look while working on one screen).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../play/playFixture.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/driver.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "scenes/registry.h"
#include "scenes/selectLevel.h"
#include "scripts/data/db.h"

namespace {

struct Stats {
    long nodes = 0, tweens = 0, timers = 0, imageTextures = 0, textTextures = 0, textTextureBytes = 0;
};

class SoakTest : public play_test::PlayTest {
protected:
    void SetUp() override {
        // A small screen: the soak is about what the screens leave behind, not about pixels.
        boot(360, 640);
        setSetting("policyAndTerms", 1);
        setSetting("playerAge", 20);
        zorvel::registerAllScenes();
    }

    // The driver's own figures, after one frame is drawn so the renderer's caches hold what the
    // screen shows.
    Stats stats() {
        if (auto* renderer = engine::app().renderer()) renderer->drawFrame(engine::stage());
        std::string out;
        const auto error = engine::app().runCommand("stats", &out);
        EXPECT_EQ(error, "");
        const auto j = nlohmann::json::parse(out);
        return {j["nodes"],         j["tweens"],       j["timers"],
                j["imageTextures"], j["textTextures"], j["textTextureBytes"]};
    }

    void tapName(const std::string& name) { run("tapName " + name); }

    // Waits up to `ms` for the current scene to be `name` with no overlay over it.
    bool waitFor(const std::string& name, double ms = 5000) {
        for (double t = 0; t < ms; t += 100) {
            if (currentName() == name && overlayName().empty()) return true;
            advance(100);
        }
        return currentName() == name && overlayName().empty();
    }

    // Scrolls the level list until level `level`'s cell is on screen, as the arrow keys do.
    void bringIntoView(int level) {
        auto* list = dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
        ASSERT_NE(list, nullptr);
        const std::string cell = "levelCell_" + std::to_string(level);
        for (int step = 0; step < 200; ++step) {
            auto* node = engine::findShown(engine::stage(), cell, false);
            if (node) {
                const auto p = engine::contentCentre(*node);
                if (p.y > 60 && p.y < 420) return;
            }
            list->keyFunc("Down");
            advance(300);
        }
        FAIL() << cell << " never came into view";
    }

    bool shownNode(const std::string& name) {
        return engine::findShown(engine::stage(), name, false) != nullptr;
    }

    // Answers the tutorial's bubbles as a new player does: Continue where there is one, the free
    // hint where the bubble points at it, a tap on the dim where that closes it. The bubble that
    // asks for the first word (help2) stays while the word is spelled under it.
    void answerBubbles() {
        for (int step = 0; step < 10; ++step) {
            const std::string overlay = overlayName();
            if (overlay.empty() || overlay == "help2") return;
            if (overlay == "help3")
                run("tapName hintBtn");
            else if (shownNode("continueBtn"))
                run("tapName continueBtn");
            else if (shownNode("helpLayer"))
                run("tapName helpLayer");
            else
                run("back");
            advance(1100);
        }
        ADD_FAILURE() << "the overlay " << overlayName() << " does not close";
    }

    // Spells every word still to find, by the identities the tiles carry, and waits for each
    // find to end.
    void solve() {
        answerBubbles();
        const size_t words = play().remainingWords().size();
        for (size_t w = 0; w < words; ++w) {
            if (!play().remainingWords()[w]) continue;
            spellWord(static_cast<int>(w) + 1);
            advance(2600);
            answerBubbles();
        }
    }
};

TEST_F(SoakTest, EveryLevelCompletesAndTheLevelListComesBackTheSame) {
    const auto levelsAtPack = zorvel::db().readLevelsAtPack();
    const int allPacks = static_cast<int>(levelsAtPack.size());
    int packCount = allPacks;
    if (const char* want = std::getenv("ZORVEL_SOAK_PACKS"); want && std::atoi(want) > 0)
        packCount = std::min(allPacks, std::atoi(want));
    ASSERT_GT(packCount, 0);

    const auto started = std::chrono::steady_clock::now();
    run("goto launch");
    ASSERT_TRUE(waitFor("mainScene"));
    tapName("playBtn");
    ASSERT_TRUE(waitFor("selectPack"));
    tapName("playBtn");
    ASSERT_TRUE(waitFor("selectLevel"));
    advance(1000);

    std::optional<Stats> first, reference;
    int thumbnailsSince = 0;  // level cells of the packs shown after the first
    int played = 0;
    for (int pack = 1; pack <= packCount; ++pack) {
        const int levels = levelsAtPack[pack - 1];
        if (pack > 1) thumbnailsSince += levels;
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
            ASSERT_TRUE(waitFor("selectLevel"));
            advance(1000);
            const Stats now = stats();
            if (!first) first = now;
            EXPECT_EQ(now.nodes, first->nodes) << "display nodes left behind";
            EXPECT_EQ(now.tweens, first->tweens) << "tweens left running";
            EXPECT_EQ(now.timers, first->timers) << "timers left running";
            // The text cache holds at most its bytes, least recently drawn first out: the names
            // and tiles of many levels may sit in it.
            EXPECT_LE(now.textTextureBytes, static_cast<long>(engine::Renderer::kTextCacheBytes));
            // The image cache keeps every picture it has drawn: the atlases and each screen's own
            // pictures once (all of them met by the end of the first level), each shown pack's
            // thumbnails once, and each played level's picture. Anything more (a picture loaded
            // again under another name, a texture per visit) is left behind by a screen.
            if (played == 1) reference = now;
            if (played >= 1) {
                EXPECT_LE(now.imageTextures, reference->imageTextures + (played - 1) + thumbnailsSince)
                    << "pictures left behind";
            }
            if (level == 1 || level == levels)
                std::printf("pack %d level %d list: nodes %ld tweens %ld timers %ld images %ld texts %ld\n",
                            pack, level, now.nodes, now.tweens, now.timers, now.imageTextures,
                            now.textTextures);

            bringIntoView(level);
            if (HasFatalFailure()) return;
            tapName("levelCell_" + std::to_string(level));
            ASSERT_TRUE(waitFor("gameScene")) << "the level did not open";
            advance(3000);  // the fly-in and the reveal
            stats();        // one frame of the level, so its pictures reach the renderer as in a window
            solve();
            ASSERT_TRUE(waitFor("levelEnd", 6000))
                << "the level did not complete: scene " << currentName() << ", overlay " << overlayName();
            EXPECT_EQ(levelColumn(pack, level, "completed"), 1);
            ++played;
            // The gift, then Continue; the first level's bubble and the rate offer are answered
            // on the way.
            advance(2000);
            answerBubbles();
            tapName("present");
            for (int t = 0; t < 40 && !shownNode("continueBtn"); ++t) advance(100);
            if (overlayName() == "rate") run("tapName laterBtn");
            answerBubbles();
            advance(300);
            tapName("continueBtn");

            const bool last = pack == allPacks && level == levels;
            if (last) {
                for (int t = 0; t < 60 && currentName() != "mainScene"; ++t) advance(100);
                EXPECT_EQ(currentName(), "mainScene");
                EXPECT_EQ(overlayName(), "allLevelsComplete");
                break;
            }
            // Through the relay scene to the next level, then from its pause back to the list.
            ASSERT_TRUE(waitFor("gameScene", 8000)) << "the next level did not open";
            advance(3000);
            answerBubbles();
            run("back");
            for (int t = 0; t < 20 && overlayName() != "pause"; ++t) advance(100);
            ASSERT_EQ(overlayName(), "pause");
            advance(800);
            tapName("slBtn");
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %d levels in %.1f s\n", played, seconds);
}

}  // namespace
