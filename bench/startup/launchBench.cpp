// The launch as a player meets it, against decoding the pictures it loads alone, both measured in
// the same run, interleaved, at 1080 x 1920.
//
// - A new player (an empty data directory): the game-wide values built with the nine atlases of
//   the bucket, the scene `launch` with its picture, the shipped database copied and the first
//   start prepared, and the real consent overlay built, up to its first frame drawn, with every
//   picture the launch asked for decoded and uploaded.
// - A returning player (consent and age stored): the same up to the main menu's first frame, the
//   services started in between.
//
// The baseline decodes exactly the files that launch asked for, with the game's own decoder on
// the same worker threads, and nothing else: no upload, no database, no scenes. Every launch gets
// a fresh renderer (cold textures) whose workers, like a window's, start decoding a picture as
// soon as a node or an atlas names it; the baseline gets a fresh renderer too. Making the
// renderers (their threads) stays outside both timings.

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "benchReport.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/globals.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kRounds = 11;
constexpr double kGoal = 1.5;

double millis(const std::function<void()>& body) {
    auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Where the benchmark parks between launches; it only has to be there.
class Parked : public engine::Scene {};

struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

// Leaves whatever the last launch showed and forgets it, so the next one builds everything anew
// as a new process would: the scenes, the database connection and the started services.
void leave() {
    auto& s = engine::scenes();
    if (!s.getSceneName("overlay").empty()) s.hideOverlay();
    if (s.getSceneName("current") != "parked") s.gotoScene("parked");
    for (const char* name : {"launch", "mainScene"})
        if (s.findScene(name)) s.removeScene(name);
    engine::app().advance(1000.0 / 60);
    zorvel::resetDb();
    zorvel::resetAnalyticsEvents();
    zorvel::resetAds();
    zorvel::resetGameNetworks();
}

struct Launch {
    double ms = 0;
    std::set<std::string> files;  // every picture the launch asked for
    std::string scene, overlay;   // where it ended
};

// One launch to its first frame; `files` collects what it asked to decode.
Launch launchOnce(Screen& screen, const std::shared_ptr<engine::TextEngine>& text) {
    Launch out;
    auto renderer = std::make_unique<engine::Renderer>(screen.sdl, text);
    renderer->setScale(engine::sys().screen().scale);
    engine::setPictureWantedHook([&out, r = renderer.get()](const std::string& file) {
        out.files.insert(file);
        r->requestImage(file);
    });
    out.ms = millis([&] {
        zorvel::rebuildGv();  // the game-wide values with the nine atlases, as the start builds them
        engine::scenes().gotoScene("launch");
        engine::app().advance(1000.0 / 60);
        renderer->drawFrame(engine::stage());
        SDL_RenderFlush(screen.sdl);
        // The launch has loaded its atlases once every one of them is decoded and uploaded.
        renderer->waitForDecodes();
        renderer->uploadDecoded();
    });
    engine::setPictureWantedHook(nullptr);
    out.scene = engine::scenes().getSceneName("current");
    out.overlay = engine::scenes().getSceneName("overlay");
    if (!renderer->missingFiles().empty()) {
        std::fprintf(stderr, "launch bench: the launch could not load %s\n",
                     renderer->missingFiles().begin()->c_str());
        std::exit(1);
    }
    return out;
}

// Decoding the same files with the same decoder and workers, and nothing else.
double decodeOnly(Screen& screen, const std::shared_ptr<engine::TextEngine>& text,
                  const std::set<std::string>& files) {
    engine::Renderer renderer(screen.sdl, text);
    return millis([&] {
        for (const auto& f : files) renderer.requestImage(f);
        renderer.waitForDecodes();
    });
}

void removeContents(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

struct Figures {
    double launch = 0, decode = 0;
    size_t files = 0;
    double lo = 0, hi = 0;  // the spread of the per-round ratios
};

// Rounds of one kind of launch, each followed by the decode of exactly what it asked for.
Figures measure(Screen& screen, const std::function<void()>& before, const char* wantScene,
                const char* wantOverlay) {
    std::vector<double> launches, decodes, ratios;
    size_t files = 0;
    for (int round = 0; round < kRounds; ++round) {
        leave();
        before();
        auto text = std::make_shared<engine::TextEngine>();
        Launch l = launchOnce(screen, text);
        if (l.scene != wantScene || l.overlay != wantOverlay) {
            std::fprintf(stderr, "launch bench: the launch ended at '%s' under '%s', not '%s' under '%s'\n",
                         l.scene.c_str(), l.overlay.c_str(), wantScene, wantOverlay);
            std::exit(1);
        }
        const double d = decodeOnly(screen, text, l.files);
        launches.push_back(l.ms);
        decodes.push_back(d);
        ratios.push_back(l.ms / d);
        files = l.files.size();
    }
    return {median(launches), median(decodes), files, *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end())};
}

void report(const char* what, const char* figureName, const Figures& f) {
    std::printf(
        "%s: %.1f ms; decoding its %zu pictures alone: %.1f ms; ratio %.2f (rounds %.2f to %.2f), goal at "
        "most %.1f\n",
        what, f.launch, f.files, f.decode, f.launch / f.decode, f.lo, f.hi, kGoal);
    bench_report::ratio(figureName, f.launch, f.decode, kGoal);
}

}  // namespace

int main() {
    const fs::path data = fs::temp_directory_path() / ("zorvel-launch-bench-" + std::to_string(getpid()));
    fs::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 3;
    engine::app().startHeadless(o);
    // What the game's start installs before its first scene.
    engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
    zorvel::registerAllScenes();
    zorvel::installDesktopServices();
    engine::scenes().registerScene("parked", [] { return std::make_unique<Parked>(); });
    engine::scenes().gotoScene("parked");

    Screen screen;
    screen.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    screen.sdl = SDL_CreateSoftwareRenderer(screen.surface);
    SDL_SetRenderDrawBlendMode(screen.sdl, SDL_BLENDMODE_BLEND);
    const std::string bucket = zorvel::gv().bucket;
    std::printf("launch benchmark at %d x %d (bucket %s), median of %d rounds each\n", kWidth, kHeight,
                bucket.c_str(), kRounds);

    // A new player: nothing in the data directory, so the database is copied afresh every round.
    const Figures fresh = measure(
        screen, [&] { removeContents(data); }, "launch", "termsAndPrivacy");
    report("new player, launch to the consent overlay's first frame",
           "new player's launch / decoding its pictures", fresh);

    // A returning player: consent and age stored by an earlier start.
    {
        zorvel::db().openAllDB();
        const bool ok = zorvel::db().beginTransaction() &&
                        zorvel::db().writeOneValueToSettingsTbl("policyAndTerms", 1) &&
                        zorvel::db().writeOneValueToSettingsTbl("playerAge", 30) && zorvel::db().commit();
        if (!ok) {
            std::fprintf(stderr, "launch bench: cannot store the consent and the age\n");
            return 1;
        }
    }
    const Figures returning = measure(
        screen, [] {}, "mainScene", "");
    report("returning player, launch to the main menu's first frame",
           "returning player's launch / decoding its pictures", returning);

    leave();
    engine::app().shutdown();
    SDL_DestroyRenderer(screen.sdl);
    SDL_FreeSurface(screen.surface);
    fs::remove_all(data);
    return 0;
}
