// The screens before a level on a 1080 x 1920 screen drawn by the software renderer:
//  - a carousel frame with every page built (eight covers of 30 pieces and the soon page) and a
//    level-grid frame in the middle of a scroll with its 30 thumbnails, each against the same
//    draws replayed without the display tree (bench/support/frameBench.h);
//  - building each selection scene (its database reads and its display tree), which must fit a
//    60 Hz frame, beside the bare reads of the same rows;
//  - the first frame of the main menu (at the start of a run and back from pack selection), of
//    pack selection and of level selection as a run meets them, against a steady frame of each.
// Prints each figure with its goal.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/frameBench.h"
#include "benchReport.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/registry.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scripts/data/db.h"

namespace {

using namespace bench_support;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kFrameGoal = 1.3, kFirstGoal = 2, kBuildGoal = 1e6 / 60;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A fresh game on a fresh working copy of the shipped database as after the very first start
// (pack 1 and its first level open, nothing completed, so every cover shows all of its pieces),
// the terms accepted and the age given, so the launch goes on to the main menu.
std::filesystem::path start() {
    const auto data = startGame("zorvel-select-bench", kWidth, kHeight, 5);
    auto& d = zorvel::db();
    d.openPack(1);
    d.openLevel(1, 1);
    d.writeOneValueToSettingsTbl("policyAndTerms", 1);
    d.writeOneValueToSettingsTbl("playerAge", 20);
    zorvel::registerAllScenes();
    return data;
}

Pair frameAgainstReplay() {
    const auto list = recordFrame(engine::stage());
    describeDraws(list);
    return interleaved([] { drawTreeFrame(engine::stage()); }, [&] { drawBaseline(list); }, 15, 3);
}

zorvel::selectLevel* levels() {
    return dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
}

// create() of a scene object on its own view, its destroy() outside the timing.
double buildMicros(const std::function<std::unique_ptr<engine::Scene>()>& make, const engine::Params& params,
                   int iterations) {
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i) {
        auto scene = make();
        auto view = engine::newGroup();
        const auto t = Clock::now();
        scene->create(*view, params);
        times.push_back(microsSince(t));
        scene->destroy();
    }
    return median(times);
}

double packReads() {
    auto& d = zorvel::db();
    const auto packs = d.readPackAllString();
    const auto counts = d.readLevelsAtPack();
    double sum = static_cast<double>(d.readOneValueFromSettingsTbl("lastPackPlayed") + counts.size());
    for (const auto& p : packs)
        if (p.open == 1 && p.completed == 0)
            sum += static_cast<double>(d.readLevelAllStringWherePack(p.id).size());
    return sum;
}

double levelReads(int pack) {
    auto& d = zorvel::db();
    const auto rows = d.readLevelAllStringWherePack(pack);
    const auto counts = d.readLevelsAtPack();
    return static_cast<double>(rows.size() + counts.size() +
                               d.readOneValueFromSettingsTbl("lastLevelPlayed"));
}

double readMicros(const std::function<double()>& reads, int iterations) {
    volatile double sink = 0;
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i) {
        const auto t = Clock::now();
        sink = sink + reads();
        times.push_back(microsSince(t));
    }
    return median(times);
}

// Frames as a window draws them for `ms` milliseconds.
void frames(double ms) {
    for (double t = 0; t < ms; t += kFrameMs) {
        engine::app().advance(kFrameMs);
        drawTreeFrame(engine::stage());
    }
}

void tap(const std::string& name) {
    const auto error = engine::app().runCommand("tapName " + name);
    if (!error.empty()) std::fprintf(stderr, "bench: %s\n", error.c_str());
}

// The median first and steady frames of `scene` over five fresh starts; `enter` leads there
// from the start.
bool firstFrames(const std::string& what, const std::string& scene, const std::function<void()>& enter) {
    std::vector<double> firsts, steadies;
    for (int i = 0; i < 5; ++i) {
        const auto data = start();
        const auto f = firstAndSteady(scene, enter);
        stopGame(data);
        if (!f.entered) return false;
        firsts.push_back(f.first);
        steadies.push_back(f.steady);
    }
    reportFirst(what, median(firsts), median(steadies), kFirstGoal);
    return true;
}

void launch() {
    engine::scenes().gotoScene("launch");
}

// From the launch to the main menu, a second there, then its play button.
void toPacks() {
    launch();
    frames(1000);
    tap("playBtn");
}

}  // namespace

int main() {
    std::printf("screens before a level at %d x %d, software renderer (microseconds)\n", kWidth, kHeight);
    auto data = start();
    engine::scenes().gotoScene("selectPack");
    frames(300);
    const Pair carousel = frameAgainstReplay();
    engine::scenes().gotoScene("selectLevel", {.params = {{"pack", 1}}});
    frames(300);
    levels()->grid()->scrollToPosition({0, levels()->grid()->minOffset().y / 2});
    const Pair grid = frameAgainstReplay();
    reportRatio("carousel, 9 pages built", carousel.tree, carousel.baseline, kFrameGoal);
    reportRatio("level grid mid-scroll", grid.tree, grid.baseline, kFrameGoal);

    struct Build {
        const char* what;
        double build, reads;
    };
    const Build builds[] = {
        {"selectPack built", buildMicros(zorvel::newSelectPack, engine::Params::object(), 30),
         readMicros(packReads, 30)},
        {"selectLevel built", buildMicros(zorvel::newSelectLevel, {{"pack", 1}}, 30),
         readMicros([] { return levelReads(1); }, 30)}};
    for (const auto& b : builds) {
        bench_report::atMost(b.what, b.build, "us", kBuildGoal);
        std::printf("%s in %.0f us, its reads alone %.0f us (goal: at most one 60 Hz frame, %.0f us)%s\n",
                    b.what, b.build, b.reads, kBuildGoal, b.build <= kBuildGoal ? "" : "  MISSED");
    }
    stopGame(data);

    // At the start of a run every picture of the menu is still to be decoded.
    bool ok = firstFrames("main menu after the launch", "mainScene", launch);
    ok = firstFrames("main menu back from pack selection", "mainScene",
                     [] {
                         toPacks();
                         frames(1000);
                         tap("backBtn");
                     }) &&
         ok;
    ok = firstFrames("pack selection, first visit of a run", "selectPack", toPacks) && ok;
    // Through pack selection's play button after a second on the pack's page, the way players come.
    ok = firstFrames("level selection from the play button", "selectLevel",
                     [] {
                         toPacks();
                         frames(1000);
                         tap("playBtn");
                     }) &&
         ok;
    return ok ? 0 : 1;
}
