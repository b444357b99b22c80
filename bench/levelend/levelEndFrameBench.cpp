// Cost of one frame of the level end in the middle of its sequence (the rays turning, a cover
// piece flying off, the gift's bow fading as it opens) on a 1080 x 1920 screen drawn by the
// software renderer, against the same draws replayed without the display tree. Prints the ratio
// and its goal.
#include <cstdio>

#include "../support/frameBench.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/levelEnd.h"
#include "scripts/data/db.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kGoal = 1.3;

}  // namespace

int main() {
    using namespace bench_support;
    const auto data = startGame("zorvel-levelend-bench", kWidth, kHeight, 5);
    zorvel::db().writeOneValueToSettingsTbl("rateDialogDenied", 1);
    engine::scenes().registerScene("levelEnd", zorvel::newLevelEnd);

    // Level 3 of pack 1 just solved: its piece flies from 300 to 1300 ms. The gift is opened at
    // 400 ms (a tap is only taken from 1500 ms; opened here so that all three move at once) and
    // the frame is taken at 800 ms, the bow half faded.
    engine::scenes().gotoScene(
        "levelEnd",
        {.params = {
             {"oldPack", 1}, {"oldLevel", 3}, {"pack", 1}, {"level", 4}, {"allLevelsComplete", false}}});
    engine::app().advance(400);
    auto* end = dynamic_cast<zorvel::levelEnd*>(engine::scenes().findScene("levelEnd"));
    if (!end) return 1;
    end->gift()->getImgGroup()->visible = true;
    end->gift()->open({});
    engine::app().advance(400);

    const auto list = recordFrame(engine::stage());
    describeDraws(list);
    const Pair p = interleaved([] { drawTreeFrame(engine::stage()); }, [&] { drawBaseline(list); }, 15, 3);
    std::printf("level end mid-sequence at %d x %d, software renderer: %zu draws\n", kWidth, kHeight,
                list.calls.size());
    reportRatio("level end frame against its draws replayed", p.tree, p.baseline, kGoal);
    stopGame(data);
    return 0;
}
