// Cost of one frame of the wheel screen while the wheel spins (drum, eight sectors, theme pictures,
// the sixteen light rays, banner, prompt and Stop) on a 1080 x 1920 screen drawn by the software
// renderer, against the same draws replayed without the display tree. Prints the ratio and its
// goal.
#include <cstdio>

#include "../support/frameBench.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/selectTheme.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kGoal = 1.3;

}  // namespace

int main() {
    using namespace bench_support;
    const auto data = startGame("zorvel-wheel-bench", kWidth, kHeight, 5);
    engine::scenes().registerScene("selectTheme", zorvel::newSelectTheme);

    // The wheel slid in, its lights up, spinning for a second with Stop shown.
    engine::scenes().gotoScene("selectTheme");
    engine::app().advance(1100);
    auto* scene = dynamic_cast<zorvel::selectTheme*>(engine::scenes().findScene("selectTheme"));
    if (!scene) return 1;
    scene->wheel()->roll([] {});
    engine::app().advance(1070);

    const auto list = recordFrame(engine::stage());
    describeDraws(list);
    const Pair p = interleaved([] { drawTreeFrame(engine::stage()); }, [&] { drawBaseline(list); }, 15, 3);
    std::printf("spinning wheel at %d x %d, software renderer: %zu draws\n", kWidth, kHeight,
                list.calls.size());
    reportRatio("spinning wheel frame against its draws replayed", p.tree, p.baseline, kGoal);
    stopGame(data);
    return 0;
}
