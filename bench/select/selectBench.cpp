// Pack and level selection on a 1080 x 1920 screen drawn by the software renderer:
//  - a carousel frame with every page built (eight covers of 30 pieces and the soon page) and a
//    level-grid frame in the middle of a scroll with its 30 thumbnails, each against the same
//    quads issued straight to SDL;
//  - building each scene (its database reads and its display tree) against the bare reads of
//    the same rows;
//  - the first frame after entering each scene against a steady frame of it.
// Prints each ratio with its goal.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "directQuads.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scripts/atlases.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double microsPerCall(const std::function<void()>& fn, int iterations) {
    fn();
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    return microsSince(start) / iterations;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Stands in for the screens the selection scenes lead to; removes the scene it replaces.
class Blank : public engine::Scene {
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        if (phase == engine::Phase::Will && s.getSceneName("current") == sceneName()) {
            const auto previous = s.getSceneName("previous");
            if (!previous.empty() && previous != sceneName()) s.removeScene(previous);
        }
    }
};

std::filesystem::path dataDir() {
    return std::filesystem::temp_directory_path() / ("zorvel-select-bench-" + std::to_string(getpid()));
}

// A fresh app on a fresh working copy of the shipped database as on the first start: pack 1 and
// its first level are open and nothing is completed, so every cover shows all of its pieces.
void start() {
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = dataDir().string();
    o.seed = 5;
    engine::app().startHeadless(o);
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::resetDb();
    zorvel::db().openAllDB();
    // What the launch prepares on the very first start.
    zorvel::db().openPack(1);
    zorvel::db().openLevel(1, 1);
    auto& s = engine::scenes();
    s.registerScene("selectPack", zorvel::newSelectPack);
    s.registerScene("selectLevel", zorvel::newSelectLevel);
    for (const char* name : {"blank", "mainScene", "gameScene", "otherGames", "levelClosed"})
        s.registerScene(name, [] { return std::make_unique<Blank>(); });
    s.gotoScene("blank");
}

void stop() {
    engine::scenes().gotoScene("mainScene");
    zorvel::resetDb();
    engine::app().shutdown();
}

engine::Renderer& renderer() {
    return *engine::app().renderer();
}

void drawTree() {
    renderer().drawFrame(engine::stage());
    SDL_RenderFlush(renderer().sdl());
}

// Every atlas decoded, as they are once the first screens of a run have drawn them.
void decodeAtlases() {
    const auto& v = zorvel::gv();
    for (const auto& sheet : {v.gameSpritesSprSheet, v.menuSpritesSprSheet, v.dialogSpritesSprSheet,
                              v.packsSpritesSprSheet, v.packsWholeSpritesSprSheet, v.tutorialSpritesSprSheet,
                              v.promoSpritesSprSheet, v.animationsSpritesSprSheet, v.themesSprSheet})
        if (sheet) engine::app().preloadImage(sheet->file());
}

struct FrameRow {
    const char* what;
    double tree, direct;
    size_t quads;
};

FrameRow frameAgainstDirect(const char* what, engine::TextEngine& text) {
    drawTree();  // every texture decoded, every text rendered
    select_bench::DirectQuads direct(renderer(), text, engine::sys().screen().scale);
    direct.collect(engine::stage());
    // Rounds of each side in turn, so that the load of a shared machine falls on both alike.
    std::vector<double> tree, straight;
    for (int round = 0; round < 9; ++round) {
        tree.push_back(microsPerCall(drawTree, 8));
        straight.push_back(microsPerCall([&] { direct.draw(); }, 8));
    }
    return {what, median(tree), median(straight), direct.size()};
}

void gotoLevels(int pack) {
    engine::scenes().gotoScene("selectLevel", {.params = {{"pack", pack}}});
}

zorvel::selectLevel* levels() {
    return dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
}

struct BuildRow {
    const char* what;
    double build, reads;
};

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

struct FirstRow {
    const char* what;
    double first, steady;
};

// The first frame after entering, from a fresh app each time (nothing of the scene decoded
// yet), against the steady frames that follow. `enter` goes to the scene.
FirstRow firstFrame(const char* what, const std::function<void()>& before,
                    const std::function<void()>& enter) {
    std::vector<double> firsts, steadies;
    for (int i = 0; i < 5; ++i) {
        start();
        before();
        enter();
        auto t = Clock::now();
        drawTree();
        firsts.push_back(microsSince(t));
        engine::app().advance(1000.0 / 60.0);
        steadies.push_back(microsPerCall(
            [] {
                engine::app().advance(1000.0 / 60.0);
                drawTree();
            },
            20));
        stop();
    }
    return {what, median(firsts), median(steadies)};
}

}  // namespace

int main() {
    // Kept to the end of the process: its destructor would end the font library under the app's
    // own text engine, which closes its fonts at exit.
    static auto* keptText = new engine::TextEngine();

    start();
    std::vector<FrameRow> frames;
    engine::scenes().gotoScene("selectPack");
    engine::app().advance(300);
    frames.push_back(frameAgainstDirect("carousel, 9 pages built", *keptText));
    gotoLevels(1);
    engine::app().advance(300);
    levels()->grid()->scrollToPosition({0, levels()->grid()->minOffset().y / 2});
    frames.push_back(frameAgainstDirect("level grid mid-scroll", *keptText));

    std::vector<BuildRow> builds;
    builds.push_back({"selectPack", buildMicros(zorvel::newSelectPack, engine::Params::object(), 30),
                      readMicros(packReads, 30)});
    builds.push_back({"selectLevel", buildMicros(zorvel::newSelectLevel, {{"pack", 1}}, 30),
                      readMicros([] { return levelReads(1); }, 30)});
    stop();

    std::vector<FirstRow> firsts;
    auto none = [] {};
    auto enterPacks = [] {
        engine::scenes().gotoScene("selectPack");
        engine::app().advance(1000.0 / 60.0);
    };
    // As it will be once the main menu decodes what pack selection names for it.
    firsts.push_back(firstFrame(
        "selectPack, decoded ahead",
        [] {
            decodeAtlases();
            for (const auto& file : zorvel::selectPack::picturesOfPackSelection())
                engine::app().preloadImage(file);
        },
        enterPacks));
    firsts.push_back(firstFrame(
        "selectPack, other atlases decoded",
        [] {
            const auto& v = zorvel::gv();
            for (const auto& sheet : {v.gameSpritesSprSheet, v.menuSpritesSprSheet, v.dialogSpritesSprSheet})
                engine::app().preloadImage(sheet->file());
        },
        enterPacks));
    firsts.push_back(firstFrame("selectPack, nothing decoded", none, enterPacks));
    // Through the play button after a second on the pack's page, the way players come.
    firsts.push_back(firstFrame("selectLevel from the play button", decodeAtlases, [&] {
        enterPacks();
        drawTree();
        engine::app().advance(1000);
        const auto error = engine::app().runCommand("tapName playBtn");
        if (!error.empty() || engine::scenes().getSceneName("current") != "selectLevel")
            std::fprintf(stderr, "the play button did not open level selection: %s\n", error.c_str());
    }));
    // From the pause overlay or a finished replay nothing was decoded ahead.
    firsts.push_back(firstFrame("selectLevel entered cold", decodeAtlases, [] {
        gotoLevels(1);
        engine::app().advance(1000.0 / 60.0);
    }));

    std::printf("\nselection screens at %d x %d, software renderer (microseconds)\n", kWidth, kHeight);
    std::printf("%-30s %8s %8s %6s %7s\n", "frame", "tree", "direct", "quads", "ratio");
    for (const auto& r : frames)
        std::printf("%-30s %8.0f %8.0f %6zu %6.2fx  (goal 1.3x)\n", r.what, r.tree, r.direct, r.quads,
                    r.tree / r.direct);
    std::printf("\n%-30s %8s %8s %7s\n", "building", "build", "reads", "ratio");
    for (const auto& r : builds)
        std::printf("%-30s %8.0f %8.0f %6.1fx  (goal: the build fits one 60 Hz frame, 16667 us)\n", r.what,
                    r.build, r.reads, r.build / r.reads);
    std::printf("\n%-42s %8s %8s %7s\n", "first frame after entering", "first", "steady", "ratio");
    for (const auto& r : firsts)
        std::printf("%-42s %8.0f %8.0f %6.2fx  (goal 2x)\n", r.what, r.first, r.steady, r.first / r.steady);
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
    return 0;
}
