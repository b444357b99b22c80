/*
 * Runs the headless game for the frame benchmarks and times its drawing. startGame must come
 * first, because the renderer, the scenes and the database used here belong to the one running
 * app, and stopGame takes that state down again. In between, recordFrame captures a frame's draws
 * into a list that drawBaseline replays, and interleaved times the two sides in turn. The report
 * functions pass the resulting figures to bench_report and print them.
 */
#include "frameBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "benchReport.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace bench_support {

std::filesystem::path startGame(const std::string& name, int width, int height, int seed) {
    const auto data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    // The process id in the name can be reused, so a directory left by an earlier run is emptied
    // first and no old database carries over.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = width;
    o.screenHeight = height;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = seed;
    engine::app().startHeadless(o);
    // A headless run decodes at its first draw; a window starts as soon as a node names a picture.
    engine::setPictureWantedHook([](const std::string& file) { renderer().requestImage(file); });
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::resetDb();
    zorvel::db().openAllDB();
    return data;
}

// The picture hook is cleared before shutdown because it reaches for the app's renderer. Removal
// errors go into `ec` and are ignored, so a leftover directory does not end the run.
void stopGame(const std::filesystem::path& data) {
    engine::scenes().removeAll();
    engine::setPictureWantedHook(nullptr);
    zorvel::resetDb();
    engine::app().shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

engine::Renderer& renderer() {
    return *engine::app().renderer();
}

engine::DrawList recordFrame(engine::Group& root) {
    engine::DrawList list;
    renderer().recordDraws(&list);
    renderer().drawFrame(root);
    // Recording must stop before returning, since the renderer holds a pointer to the local list.
    renderer().recordDraws(nullptr);
    // SDL may queue draws, so the flush makes it carry them out now; in the timed functions this
    // keeps the pixel work inside the measurement.
    SDL_RenderFlush(renderer().sdl());
    return list;
}

void drawTreeFrame(engine::Group& root) {
    renderer().drawFrame(root);
    SDL_RenderFlush(renderer().sdl());
}

void drawBaseline(const engine::DrawList& list) {
    list.replay(renderer().sdl());
    SDL_RenderFlush(renderer().sdl());
}

void describeDraws(const engine::DrawList& list) {
    if (!std::getenv("ZORVEL_BENCH_DRAWS")) return;
    SDL_Renderer* sdl = renderer().sdl();
    double total = 0;
    for (size_t i = 0; i < list.calls.size(); ++i) {
        const auto& c = list.calls[i];
        double area = 0;
        // Vertices are taken three at a time as separate triangles: a call of 6 gives two.
        for (size_t k = c.first; k + 2 < c.first + c.count; k += 3) {
            const auto &a = list.vertices[k].position, &b = list.vertices[k + 1].position,
                       &d = list.vertices[k + 2].position;
            // Half the cross product of two edges is the triangle's area: (0,0), (10,0), (0,10)
            // gives 100 / 2 = 50. Clipping is not subtracted, and overlapping triangles count
            // twice.
            area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        }
        int w = 0, h = 0;
        if (c.texture) SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
        engine::DrawList one;
        one.calls.push_back(c);
        // The call's vertices are copied to the start of the new list, so its offset becomes 0.
        one.calls.back().first = 0;
        one.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(c.first),
                            list.vertices.begin() + static_cast<std::ptrdiff_t>(c.first + c.count));
        engine::DrawList none;
        // Replaying an empty list gives the fixed cost of a replay and flush, which is subtracted;
        // for a tiny draw, timing noise can make the difference negative.
        const double us = microsPerCall(
                              [&] {
                                  one.replay(sdl);
                                  SDL_RenderFlush(sdl);
                              },
                              5) -
                          microsPerCall(
                              [&] {
                                  none.replay(sdl);
                                  SDL_RenderFlush(sdl);
                              },
                              5);
        total += us;
        std::fprintf(stderr, "%3zu %4dx%-4d %-7s %s %4zu vertices %9.0f px %8.0f us  alpha %d\n", i, w, h,
                     c.blend == SDL_BLENDMODE_NONE ? "opaque" : "blended", c.clipped ? "clip" : "    ",
                     c.count, area, us, list.vertices[c.first].color.a);
    }
    std::fprintf(stderr, "%zu draws, %.0f us on their own\n", list.calls.size(), total);
}

// Sorts its own copy, leaving the caller's order alone. An even count averages the middle two: {4,
// 1, 3, 2} gives 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With 10 samples and a share of 0.25, 2.5 rounds up to rank 3, index 2. The clamp keeps a
    // share of 0 from indexing before the start.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// `iterations` must be at least 1, as the total is divided by it.
double microsPerCall(const std::function<void()>& fn, int iterations) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / iterations;
}

Pair interleaved(const std::function<void()>& tree, const std::function<void()>& baseline, int rounds,
                 int perRound) {
    // One untimed call of each side keeps first-use costs out of the rounds.
    tree();
    baseline();
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(microsPerCall(tree, perRound));
        b.push_back(microsPerCall(baseline, perRound));
    }
    return {median(a), median(b)};
}

FirstFrame firstAndSteady(const std::string& scene, const std::function<void()>& enter) {
    FirstFrame f;
    enter();
    // Gives up after 600 frames, ten seconds of game time.
    for (int frame = 0; frame < 600 && !f.entered; ++frame) {
        engine::app().advance(kFrameMs);
        f.entered = engine::scenes().getSceneName("current") == scene;
        // Frames before the scene is current are drawn too, but their times are dropped, so
        // uploads they cause are not charged to the first frame.
        const double t = microsPerCall([] { drawTreeFrame(engine::stage()); }, 1);
        if (f.entered) f.first = t;
    }
    if (!f.entered) {
        std::fprintf(stderr, "bench: %s was not entered\n", scene.c_str());
        return f;
    }
    engine::app().advance(5000);
    // An untimed draw takes whatever the five-second jump left to upload.
    drawTreeFrame(engine::stage());
    std::vector<double> steady;
    for (int i = 0; i < 20; ++i) {
        // The clock moves outside the timer, so only drawing is measured.
        engine::app().advance(kFrameMs);
        steady.push_back(microsPerCall([] { drawTreeFrame(engine::stage()); }, 1));
    }
    f.steady = median(steady);
    if (std::getenv("ZORVEL_BENCH_DRAWS")) describeDraws(recordFrame(engine::stage()));
    return f;
}

// A missed goal is only marked in the printed line; the ratio is returned for the caller to act
// on.
double reportFirst(const std::string& what, double first, double steady, double goalAtMost) {
    const double r = bench_report::ratio(what, first, steady, goalAtMost);
    std::printf("%s: first frame %.0f us, steady %.0f us: %.2f x (goal at most %.1f x)%s\n", what.c_str(),
                first, steady, r, goalAtMost, r <= goalAtMost ? "" : "  MISSED");
    return r;
}

double reportRatio(const std::string& what, double tree, double baseline, double goalAtMost) {
    const double r = bench_report::ratio(what, tree, baseline, goalAtMost);
    std::printf("%s: tree %.0f us, baseline %.0f us: %.2f x (goal at most %.1f x)%s\n", what.c_str(), tree,
                baseline, r, goalAtMost, r <= goalAtMost ? "" : "  MISSED");
    return r;
}

}  // namespace bench_support
