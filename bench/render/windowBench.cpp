// The game in a real window under a display server (Xvfb when none is given), with SDL's software
// and OpenGL renderers:
//  - screens left alone (the first level with its lesson waiting for a tap, a plain level whose
//    trunk sniffs every 5 to 15 s, the main menu): once settled, the frames 10 s present (goal 0),
//    the window loop's steps and what caused each, and the CPU time against the same app with no
//    game in it: the same window, renderer and loop, the same two harness timers (goal 1.2x; the
//    menu's pieces keep moving, so it draws at the frame rate and has no such goal). A bare SDL
//    loop that only waits on events is printed beside them as the floor;
//  - memory: resident memory after visiting 50 levels one after another against that after the
//    first (goal 1.15x).
// The app runs with SDL's dummy audio device, which keeps a mixing thread busy like a real one while
// it is open. Each measurement runs in a child process of its own, so one never inherits another's
// memory.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "benchReport.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/launch.h"
#include "scenes/registry.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // window pixels
constexpr double kSettleMs = 5000, kIdleMs = 10000;
constexpr int kLevels = 50;
constexpr double kPerLevelMs = 1200;
// The level left untouched: a plain one, past the first level's lesson.
constexpr int kIdlePack = 1, kIdleLevel = 2;

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::filesystem::path dataDir(const char* what) {
    auto d = std::filesystem::temp_directory_path() /
             (std::string("zorvel-window-bench-") + what + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// Every pack level in order, as far as `count` goes.
std::vector<std::pair<int, int>> levels(int count) {
    std::vector<std::pair<int, int>> out;
    const auto packs = zorvel::db().readLevelsAtPack();
    for (int pack = 1; pack <= static_cast<int>(packs.size()) && static_cast<int>(out.size()) < count; ++pack)
        for (const auto& row : zorvel::db().readLevelAllStringWherePack(pack)) {
            if (static_cast<int>(out.size()) >= count) break;
            out.emplace_back(pack, row.level);
        }
    return out;
}

void gotoLevel(int pack, int level) {
    engine::scenes().gotoScene("gameScene", {.params = {{"gameType", zorvel::gv().standartName},
                                                        {"pack", pack},
                                                        {"level", level},
                                                        {"completed", 0}},
                                             .anew = true});
}

// Runs the app in a window, with the game (its scenes, services and storage, started as the game
// starts them) or without it; `onReady` is called on the game thread once the app has started.
int runApp(const char* what, bool withGame, const std::function<void()>& onReady) {
    const auto data = dataDir(what);
    engine::AppOptions o;
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 5;
    o.title = "zorvel window bench";
    o.installName = "zorvel";
    o.resourceMarker = "zorvel.db";
    engine::App& app = engine::app();
    const int status = app.run(o, [&] {
        if (withGame) {
            zorvel::registerAllScenes();
            zorvel::installDesktopServices();
        }
        app.onSystemEvent([&](engine::SystemEvent e) {
            if (e != engine::SystemEvent::ApplicationStart) {
                if (withGame && e == engine::SystemEvent::ApplicationExit) zorvel::db().closeAllDB();
                return;
            }
            if (withGame) {
                zorvel::rebuildGv();
                zorvel::loadAtlases(zorvel::gv());
                zorvel::db().openAllDB();
                // The start's count and the player's settings, sound and music on as they ship.
                zorvel::countStartAndReadFlags();
            }
            onReady();
        });
    });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return status;
}

engine::TimerId after(double ms, std::function<void()> fn) {
    return engine::timeline().timer({.delay = ms, .count = 1, .onFire = [fn = std::move(fn)](int) { fn(); }});
}

// What a still-screen child prints: its figures over the measured stretch, then why the loop
// stepped, one cause a line.
struct Still {
    unsigned long long frames = 0, steps = 0;
    double cpu = 0;
    double cpuLow = 0, cpuHigh = 0;  // over the runs the median stands for
    std::vector<std::string> causes;
    bool ok = false;
};

Still parseStill(const std::string& out) {
    Still s;
    s.ok = std::sscanf(out.c_str(), "frames %llu steps %llu cpu %lf", &s.frames, &s.steps, &s.cpu) == 3;
    size_t at = out.find('\n');
    while (at != std::string::npos && at + 1 < out.size()) {
        const size_t next = out.find('\n', at + 1);
        s.causes.push_back(out.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return s;
}

// The harness of every still-screen child, the baseline's included: `show` puts up the screen,
// two timers bracket the measured stretch after the settling time, and the loop's trace counts
// the causes of its steps in between.
int stillChild(const char* what, bool withGame, std::function<void()> show) {
    static std::uint64_t frames0 = 0, steps0 = 0;
    static double cpu0 = 0;
    static std::function<void()> shown;
    shown = std::move(show);
    return runApp(what, withGame, [] {
        shown();
        after(kSettleMs, [] {
            engine::App& app = engine::app();
            app.traceWakes(true);
            frames0 = app.framesPresented();
            steps0 = app.loopSteps();
            cpu0 = cpuMs();
            after(kIdleMs, [] {
                const double cpu = cpuMs() - cpu0;
                engine::App& app = engine::app();
                std::printf("frames %" PRIu64 " steps %" PRIu64 " cpu %.3f\n",
                            app.framesPresented() - frames0, app.loopSteps() - steps0, cpu);
                for (const auto& [cause, n] : app.wakeCauses())
                    std::printf("%8" PRIu64 "  %s\n", n, cause.c_str());
                std::fflush(stdout);
                engine::sys().requestExit();
            });
        });
    });
}

int memoryChild() {
    static std::vector<std::pair<int, int>> order;
    static double first = 0;
    return runApp("memory", true, [] {
        gotoLevel(1, 1);
        order = levels(kLevels);
        engine::timeline().timer(
            {.delay = kPerLevelMs, .count = static_cast<int>(order.size()), .onFire = [](int n) {
                 auto* r = engine::app().renderer();
                 if (n == 1) {
                     first = residentMiB();
                     std::fprintf(stderr, "first: %zu images %.1f MiB, %zu texts\n", r->cachedImageTextures(),
                                  r->imageTextureBytes() / 1048576.0, r->cachedTextTextures());
                 }
                 if (n == static_cast<int>(order.size())) {
                     std::fprintf(stderr, "last: %zu images %.1f MiB, %zu texts\n", r->cachedImageTextures(),
                                  r->imageTextureBytes() / 1048576.0, r->cachedTextTextures());
                     std::printf("levels %d first %.1f last %.1f\n", n, first, residentMiB());
                     std::fflush(stdout);
                     engine::sys().requestExit();
                     return;
                 }
                 gotoLevel(order[n].first, order[n].second);
             }});
    });
}

// The least an idle window can cost: a window of the same size with a renderer of the same kind,
// one frame shown, then a loop that only waits on events. Printed for reference beside the app
// without the game, which is the baseline.
int bareChild() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                     kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r && w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const Uint64 start = SDL_GetTicks64();
    double cpu0 = -1;
    unsigned long long steps = 0;
    SDL_Event ev;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (cpu0 < 0 && now >= start + static_cast<Uint64>(kSettleMs)) cpu0 = cpuMs();
        if (now >= start + static_cast<Uint64>(kSettleMs + kIdleMs)) break;
        const Uint64 until = cpu0 < 0 ? start + static_cast<Uint64>(kSettleMs)
                                      : start + static_cast<Uint64>(kSettleMs + kIdleMs);
        if (cpu0 >= 0) ++steps;
        if (SDL_WaitEventTimeout(&ev, static_cast<int>(until - now)) && ev.type == SDL_QUIT) break;
    }
    std::printf("frames 0 steps %llu cpu %.3f\n", steps, cpuMs() - cpu0);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// The displays the children draw on, one child to a display at a time: windows of children side
// by side on one display would cover and uncover each other, and each exposure is a frame.
std::vector<std::string> displays;

// Runs this program again as each of `modes` with SDL's `driver`, as many at once as there are
// displays (each measures its own CPU time, and a still screen leaves the others the machine),
// returning what each printed.
std::vector<std::string> children(const std::string& self, const std::vector<std::string>& modes,
                                  const char* driver) {
    std::vector<std::string> out(modes.size());
    for (size_t first = 0; first < modes.size(); first += displays.size()) {
        std::vector<FILE*> pipes;
        for (size_t i = first; i < modes.size() && i < first + displays.size(); ++i) {
            // SDL's dummy audio device stands for the player's: it runs the same mixing thread.
            const std::string cmd = "DISPLAY=" + displays[i - first] + " SDL_RENDER_DRIVER=" + driver +
                                    " SDL_AUDIODRIVER=dummy '" + self + "' " + modes[i] + " 2>/dev/null";
            pipes.push_back(popen(cmd.c_str(), "r"));
        }
        for (size_t k = 0; k < pipes.size(); ++k) {
            if (!pipes[k]) continue;
            char buf[256];
            while (std::fgets(buf, sizeof buf, pipes[k])) out[first + k] += buf;
            pclose(pipes[k]);
        }
    }
    return out;
}

std::string child(const std::string& self, const char* mode, const char* driver) {
    return children(self, {mode}, driver)[0];
}

// A private Xvfb on a display number it picks itself; its process id, or 0 when none starts.
pid_t startXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Quiet about the display numbers it finds taken.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // No reset when the last client leaves: a reset writes the number again, to a pipe no
        // longer read, and ends the server.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return 0;
    }
    char number[32] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);  // the number, once it listens
    close(fds[0]);
    if (n <= 0) {
        waitpid(pid, nullptr, 0);
        return 0;
    }
    display = ":" + std::string(number, std::strcspn(number, "\n"));
    return pid;
}

void printCauses(const char* driver, const char* what, const Still& s) {
    for (const auto& c : s.causes)
        if (!c.empty()) std::printf("%-10s   %s step: %s\n", driver, what, c.c_str());
}

// One still screen's rows against the baseline; `goalRatio` 0 for a screen that moves.
void reportStill(const char* driver, const std::string& what, const Still& s, const Still& base,
                 const Still& bare, double goalRatio, const char* framesGoal) {
    const std::string d = driver;
    std::printf("%-10s %-44s %12llu %12llu %8s %s\n", driver, (what + ": frames in 10 s").c_str(), s.frames,
                base.frames, "-", framesGoal);
    std::printf("%-10s %-44s %12llu %12llu %8s %s\n", driver, (what + ": loop steps in 10 s").c_str(),
                s.steps, base.steps, "-", goalRatio > 0 ? "only wanted ones" : "-");
    const double r = base.cpu > 0 ? s.cpu / base.cpu : 0;
    char goal[32];
    std::snprintf(goal, sizeof goal, "%.2gx", goalRatio);
    std::printf("%-10s %-44s %10.2fms %10.2fms %7.2fx %s\n", driver, (what + ": CPU over 10 s").c_str(),
                s.cpu, base.cpu, r, goalRatio > 0 ? goal : "- (it moves)");
    if (s.cpuHigh > 0)
        std::printf("%-10s %-44s %5.2f-%.2fms %5.2f-%.2fms\n", driver,
                    (what + ": CPU, lowest-highest run").c_str(), s.cpuLow, s.cpuHigh, base.cpuLow,
                    base.cpuHigh);
    std::printf("%-10s %-44s %10.2fms %10.2fms %7.2fx %s\n", driver,
                (what + ": CPU against a bare SDL wait").c_str(), s.cpu, bare.cpu,
                bare.cpu > 0 ? s.cpu / bare.cpu : 0.0, "- (the floor)");
    if (goalRatio > 0) {
        bench_report::atMost(d + " " + what + ": frames in 10 s", static_cast<double>(s.frames), "", 0);
        bench_report::ratio(d + " " + what + ": CPU over 10 s against the app without the game", s.cpu,
                            base.cpu, goalRatio);
    } else {
        // It moves, so it draws at the frame rate: a figure to watch, with no goal of its own.
        bench_report::figure(d + " " + what + ": frames in 10 s", static_cast<double>(s.frames), "",
                             "none (its pieces keep moving)", true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it comes
    if (mode == "--idle") return stillChild("idle", true, [] { gotoLevel(kIdlePack, kIdleLevel); });
    if (mode == "--lesson") return stillChild("lesson", true, [] { gotoLevel(1, 1); });
    if (mode == "--menu") return stillChild("menu", true, [] { engine::scenes().gotoScene("mainScene"); });
    if (mode == "--baseline") return stillChild("baseline", false, [] {});
    if (mode == "--memory") return memoryChild();
    if (mode == "--bare") return bareChild();

    // The display given, else four private Xvfb servers so that four children can run at once.
    std::vector<pid_t> servers;
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
        displays.push_back(given);
    } else {
        for (int i = 0; i < 4; ++i) {
            std::string display;
            if (const pid_t pid = startXvfb(display)) {
                servers.push_back(pid);
                displays.push_back(display);
            }
        }
    }
    if (displays.empty()) {
        std::printf("window benchmark skipped: no display could be started (install xvfb)\n");
        return 0;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::printf(
        "Still screens against the same app without the game (same window, renderer, loop and\n"
        "harness timers); the bare SDL wait is the floor.\n");
    std::printf("%-10s %-44s %12s %12s %8s %s\n", "renderer", "figure", "measured", "baseline", "ratio",
                "goal");
    // The still screens run kRuns times each, and the run with the median CPU time stands for
    // each: a tenth of a millisecond is within the noise of one run. One of each runs at a time,
    // side by side: more at once and a loaded machine's slower start spills into the measured
    // stretch.
    constexpr int kRuns = 5;
    const std::vector<std::tuple<std::string, std::string, bool>> screens = {
        {"--lesson", "first level, its lesson waiting", false},
        {"--idle", "idle level (sniffs every 5-15 s)", false},
    };
    for (const char* driver : {"software", "opengl"}) {
        std::vector<std::string> modes, outs;
        for (int i = 0; i < kRuns; ++i) {
            std::vector<std::string> set = {"--baseline", "--bare"};
            for (const auto& sc : screens) set.push_back(std::get<0>(sc));
            for (auto& out : children(self, set, driver)) outs.push_back(std::move(out));
            modes.insert(modes.end(), set.begin(), set.end());
        }
        auto median = [&](const std::string& mode) {
            std::vector<Still> runs;
            for (size_t i = 0; i < modes.size(); ++i)
                if (modes[i] == mode) runs.push_back(parseStill(outs[i]));
            std::sort(runs.begin(), runs.end(),
                      [](const Still& a, const Still& b) { return a.ok != b.ok ? a.ok : a.cpu < b.cpu; });
            for (const auto& r : runs)
                if (!r.ok) return Still{};
            Still m = runs[runs.size() / 2];
            m.cpuLow = runs.front().cpu;
            m.cpuHigh = runs.back().cpu;
            return m;
        };
        const Still base = median("--baseline"), bare = median("--bare");
        if (!base.ok || !bare.ok) {
            std::printf("%-10s the baseline failed to run\n", driver);
            continue;
        }
        printCauses(driver, "baseline", base);
        for (const auto& [flag, what, moves] : screens) {
            const Still s = median(flag);
            if (!s.ok) {
                std::printf("%-10s %s: the run failed\n", driver, what.c_str());
                continue;
            }
            reportStill(driver, what, s, base, bare, 1.2, "0");
            printCauses(driver, what.c_str(), s);
        }
        // The menu keeps moving and takes the machine while it does: on its own, once.
        const Still menu = parseStill(child(self, "--menu", driver));
        if (menu.ok) {
            reportStill(driver, "main menu at rest", menu, base, bare, 0, "- (it moves)");
            printCauses(driver, "main menu at rest", menu);
        } else {
            std::printf("%-10s main menu at rest: the run failed\n", driver);
        }
        int n = 0;
        double first = 0, last = 0;
        const std::string mem = child(self, "--memory", driver);
        if (std::sscanf(mem.c_str(), "levels %d first %lf last %lf", &n, &first, &last) != 3) {
            std::printf("%-10s memory: the run failed (%s)\n", driver, mem.c_str());
            continue;
        }
        std::printf("%-10s %-44s %10.1fMiB %9.1fMiB %7.2fx %s\n", driver,
                    ("resident after " + std::to_string(n) + " levels, against the first").c_str(), last,
                    first, last / first, "1.15x");
        bench_report::ratio(
            std::string(driver) + " resident after " + std::to_string(n) + " levels against the first", last,
            first, 1.15);
    }
    std::fflush(stdout);
    for (const pid_t pid : servers) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return 0;
}
