// Frames of the game scene on a 1080 x 1920 screen drawn by the software renderer, each against
// the same draws replayed without the display tree (bench/support/frameBench.h):
//  - one frame frozen in the middle of the grid's close-up, in levels of 10, 25 and 100 tiles;
//  - every frame of a word's find sequence in a shipped level (the word flying to the picture,
//    its mark, the close-up and the grid closing up), median and 95th percentile of each side;
//  - the first frame of a level entered from level selection, against a steady frame of it.
// Prints each figure with its goal.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/frameBench.h"
#include "benchReport.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/registry.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace {

using namespace bench_support;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kFrameGoal = 1.3, kFirstGoal = 2;

zorvel::game& currentGame() {
    auto* scene = dynamic_cast<zorvel::gameScene*>(engine::scenes().findScene("gameScene"));
    return *scene->getGame();
}

void enterLevel(int pack, int level) {
    engine::scenes().gotoScene(
        "gameScene",
        {.params = {{"gameType", "standart"}, {"pack", pack}, {"level", level}, {"completed", 0}},
         .anew = true});
}

// Taps the tiles of word `word` in order; the last one only when `all`.
void tapWord(int word, bool all) {
    auto& g = currentGame();
    int syllables = 0;
    for (const auto& c : g.grid().getCells())
        if (c->getWordIndex() == word) syllables = std::max(syllables, c->getSlogAtWordInx());
    for (int k = 1; k <= syllables - (all ? 0 : 1); ++k)
        for (const auto& c : g.grid().getCells())
            if (c->getWordIndex() == word && c->getSlogAtWordInx() == k) {
                const auto p = c->getImgGroup()->localToContent({0, 0});
                engine::app().runCommand("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
                break;
            }
}

struct Row {
    int tiles;
    Pair frame;
    size_t draws;
};

// Level `level` of pack 2 becomes one of `tiles` tiles, played up to the middle of the close-up
// after its first word.
Row frozenCloseUp(int tiles, int level) {
    auto* conn = zorvel::db().connection();
    conn->run("DELETE FROM word WHERE pack = 2 AND level = ?", level);
    // Words of five one-letter syllables, so the tile count is exact.
    for (int w = 0; w < tiles / 5; ++w)
        conn->run("INSERT INTO word (pack, level, word, imgX, imgY, slogs) VALUES (2, ?, ?, 0.5, 0.5, ?)",
                  level, std::string("абвгд"), std::string("а*б*в*г*д"));
    enterLevel(2, level);
    engine::app().advance(1000 + 50 * tiles + 100);
    tapWord(1, true);
    engine::app().advance(1500 + 250);
    const auto list = recordFrame(engine::stage());
    describeDraws(list);
    const Pair p = interleaved([] { drawTreeFrame(engine::stage()); }, [&] { drawBaseline(list); }, 15, 3);
    return {tiles, p, list.calls.size()};
}

struct Sequence {
    std::vector<double> tree, baseline;
    size_t frames = 0;
};

// Every frame from the tap that completes a word until the grid has closed up again: each frame
// drawn once to record it, then twice on each side in turn.
Sequence findSequence(int pack, int level) {
    enterLevel(pack, level);
    engine::app().advance(3000);
    drawTreeFrame(engine::stage());
    tapWord(1, false);
    engine::app().advance(500);
    drawTreeFrame(engine::stage());
    tapWord(1, true);
    Sequence s;
    for (double t = 0; t < 3200; t += kFrameMs) {
        engine::app().advance(kFrameMs);
        const auto list = recordFrame(engine::stage());
        std::vector<double> tree, baseline;
        for (int i = 0; i < 2; ++i) {
            tree.push_back(microsPerCall([] { drawTreeFrame(engine::stage()); }, 1));
            baseline.push_back(microsPerCall([&] { drawBaseline(list); }, 1));
        }
        s.tree.push_back(median(tree));
        s.baseline.push_back(median(baseline));
        ++s.frames;
    }
    return s;
}

// A tap that selects a tile and the frame it completes in, with the voice on (its syllable's file
// loaded in that tap, the module's voice store emptied before each round) against the same tap
// with the voice off. Both sides tap the same tile and take it back outside the timing.
Pair tapWithVoice(int pack, int level) {
    enterLevel(pack, level);
    engine::app().advance(3000);
    drawTreeFrame(engine::stage());
    const auto& cell = currentGame().grid().getCells().front();
    const auto p = cell->getImgGroup()->localToContent({0, 0});
    const std::string tap = "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    std::vector<double> on, off;
    for (int round = 0; round < 15; ++round)
        for (int voice : {1, 0}) {
            zorvel::resetDaudio();
            zorvel::daudio();
            zorvel::gv().playVoice = voice;
            const auto started = std::chrono::steady_clock::now();
            engine::app().runCommand(tap);
            engine::app().advance(kFrameMs);
            drawTreeFrame(engine::stage());
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
            (voice ? on : off).push_back(us);
            engine::app().runCommand(tap);  // the tile back into the grid
            engine::app().advance(500);
        }
    zorvel::gv().playVoice = 1;
    return {median(on), median(off)};
}

// From level selection's list, the way players come: a second on the list, then a tap on the
// level to go on with. Each time after a fresh start, so nothing of the level is decoded yet.
FirstFrame firstLevelFrame() {
    const auto data = startGame("zorvel-play-first", kWidth, kHeight, 5);
    auto& d = zorvel::db();
    d.writeOneValueToSettingsTbl("firstPlay", 1);
    // Three levels played: the fourth, past the tutorial, is the one to go on with.
    d.openPack(1);
    for (int level = 1; level <= 4; ++level) d.openLevel(1, level);
    zorvel::registerAllScenes();
    engine::scenes().gotoScene("selectLevel", {.params = {{"pack", 1}}});
    for (int i = 0; i < 60; ++i) {
        engine::app().advance(kFrameMs);
        drawTreeFrame(engine::stage());
    }
    const auto f = firstAndSteady("gameScene", [] {
        const auto error = engine::app().runCommand("tapName levelCell_4");
        if (!error.empty()) std::fprintf(stderr, "bench: %s\n", error.c_str());
    });
    stopGame(data);
    return f;
}

// The level frames against their draws replayed.
void levelFrames() {
    const auto data = startGame("zorvel-play-bench", kWidth, kHeight, 5);
    zorvel::db().writeOneValueToSettingsTbl("firstPlay", 1);
    zorvel::registerAllScenes();

    std::printf("game scene at %d x %d, software renderer, against its own draws replayed (microseconds)\n",
                kWidth, kHeight);
    std::vector<Row> rows;
    rows.push_back(frozenCloseUp(10, 2));
    rows.push_back(frozenCloseUp(25, 3));
    rows.push_back(frozenCloseUp(100, 4));
    for (const auto& r : rows) {
        std::printf("level of %d tiles mid close-up: %zu draws\n", r.tiles, r.draws);
        reportRatio("level of " + std::to_string(r.tiles) + " tiles, frame mid close-up", r.frame.tree,
                    r.frame.baseline, kFrameGoal);
    }

    const Sequence s = findSequence(1, 3);
    std::printf("a word found in level 1-3: %zu frames\n", s.frames);
    reportRatio("found word, median frame", median(s.tree), median(s.baseline), kFrameGoal);
    reportRatio("found word, 95th percentile frame", percentile(s.tree, 0.95), percentile(s.baseline, 0.95),
                kFrameGoal);
    const Pair tap = tapWithVoice(1, 2);
    reportRatio("tap on a tile with its syllable said, against the voice off", tap.tree, tap.baseline,
                kFrameGoal);
    stopGame(data);
}

}  // namespace

// `zorvel_play_bench first` measures only the first frames.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "first") levelFrames();
    std::vector<double> firsts, steadies;
    for (int i = 0; i < 5; ++i) {
        const auto f = firstLevelFrame();
        if (!f.entered) return 1;
        firsts.push_back(f.first);
        steadies.push_back(f.steady);
    }
    reportFirst("level entered from level selection", median(firsts), median(steadies), kFirstGoal);
    return 0;
}
