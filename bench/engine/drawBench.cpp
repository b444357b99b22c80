// Draw cost of the display tree against the same draws replayed without it, on a 1080 x 1920
// screen drawn by the software renderer: the game's full-screen background, 150 frames of its
// real atlases (some turned, mirrored, scaled or fading) and 30 of its words in its own fonts.
// The baseline is the frame's own SDL calls as the renderer issued them (bench/support), so the
// ratio is what the tree's walk, transforms and lookups add to a frame. Prints it with its goal.
#include <cstdio>
#include <string>
#include <vector>

#include "../support/frameBench.h"
#include "platform/display.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kImages = 150, kTexts = 30;
constexpr double kGoal = 1.3;

// A game screen's shape: the background, rows of atlas pictures in groups, words over them.
engine::GroupPtr buildScene() {
    const auto& v = zorvel::gv();
    auto root = engine::newGroup();
    auto back = engine::newImage(root.get(), "images/main_background_standart.jpg", v.W, v.H);
    back->x = v.HW, back->y = v.HH;

    const std::vector<zorvel::GameValues::Sheet> sheets{v.gameSpritesSprSheet, v.menuSpritesSprSheet,
                                                        v.dialogSpritesSprSheet};
    auto grid = engine::newGroup(root.get());
    grid->x = 10, grid->y = 120;
    for (int i = 0; i < kImages; ++i) {
        const auto& sheet = sheets[static_cast<size_t>(i) % sheets.size()];
        const int frames = static_cast<int>(sheet->description().sheet.frames.size());
        auto img = engine::newImage(grid.get(), sheet, 1 + (i * 7) % frames, 28, 28);
        img->x = 15 + (i % 10) * 30;
        img->y = 15 + (i / 10) * 22;
        img->rotation = (i % 7 == 0) ? 15.0 * (i % 5) : 0;
        img->xScale = (i % 11 == 0) ? -1.2 : 1;
        img->yScale = (i % 13 == 0) ? 0.8 : 1;
        img->alpha = (i % 17 == 0) ? 0.6 : 1;
    }

    std::vector<std::string> words;
    for (int level = 1; words.size() < kTexts && level <= 20; ++level)
        for (const auto& w : zorvel::db().readWordsForLevel(1, level, v.standartName, 0).words)
            words.push_back(w);
    for (int i = 0; i < kTexts && !words.empty(); ++i) {
        engine::TextOptions o;
        o.text = words[static_cast<size_t>(i) % words.size()];
        o.font = i % 2 ? v.neSkif : v.carterOne;
        o.fontSize = 12 + (i % 3) * 4;
        o.x = 60 + (i % 3) * 100;
        o.y = 20 + (i / 3) * 18;
        o.color = {1, 1, 0.5, 1};
        if (i % 5 == 0)
            engine::newEmbossedText(root.get(), o);
        else
            engine::newText(root.get(), o);
    }
    return root;
}

}  // namespace

int main() {
    using namespace bench_support;
    const auto data = startGame("zorvel-draw-bench", kWidth, kHeight, 5);
    auto root = buildScene();
    renderer().waitForDecodes();
    const auto list = recordFrame(*root);
    describeDraws(list);
    const Pair p = interleaved([&] { drawTreeFrame(*root); }, [&] { drawBaseline(list); }, 21, 5);
    std::printf("display tree at %d x %d, software renderer: %zu draws\n", kWidth, kHeight,
                list.calls.size());
    reportRatio("display tree against its draws replayed", p.tree, p.baseline, kGoal);
    root.reset();
    stopGame(data);
    return 0;
}
