// A level in a real window under a display server (Xvfb when none is given), with SDL's
// software and OpenGL renderers:
//  - idle: once settled, how many frames 10 s of an untouched level present (goal 0) and the CPU
//    time it takes against a bare SDL window whose loop only waits on events (goal 1.2x);
//  - memory: resident memory after visiting 50 levels one after another against that after the
//    first (goal 1.15x).
// Each measurement runs in a child process of its own, so one never inherits another's memory.
#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/registry.h"
#include "scripts/atlases.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // window pixels
constexpr double kSettleMs = 5000, kIdleMs = 10000;
constexpr int kLevels = 50;
constexpr double kPerLevelMs = 1200;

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

// Runs the game in a window; `onLevel` is called on the game thread once the first level is up.
int runGame(const char* what, const std::function<void()>& onLevel) {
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
        zorvel::registerAllScenes();
        app.onSystemEvent([&](engine::SystemEvent e) {
            if (e != engine::SystemEvent::ApplicationStart) {
                if (e == engine::SystemEvent::ApplicationExit) zorvel::db().closeAllDB();
                return;
            }
            zorvel::rebuildGv();
            zorvel::loadAtlases(zorvel::gv());
            zorvel::db().openAllDB();
            gotoLevel(1, 1);
            onLevel();
        });
    });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return status;
}

engine::TimerId after(double ms, std::function<void()> fn) {
    return engine::timeline().timer({.delay = ms, .count = 1, .onFire = [fn = std::move(fn)](int) { fn(); }});
}

int idleChild() {
    static std::uint64_t frames0 = 0;
    static double cpu0 = 0;
    return runGame("idle", [] {
        after(kSettleMs, [] {
            frames0 = engine::app().framesPresented();
            cpu0 = cpuMs();
            after(kIdleMs, [] {
                std::printf("frames %llu cpu %.3f\n",
                            static_cast<unsigned long long>(engine::app().framesPresented() - frames0),
                            cpuMs() - cpu0);
                std::fflush(stdout);
                engine::sys().requestExit();
            });
        });
    });
}

int memoryChild() {
    static std::vector<std::pair<int, int>> order;
    static double first = 0;
    return runGame("memory", [] {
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

// A window of the same size with a renderer of the same kind, one frame shown, then a loop that
// only waits on events: what an idle window costs at the least.
int baselineChild() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* w =
        SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r && w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const Uint64 start = SDL_GetTicks64();
    double cpu0 = -1;
    SDL_Event ev;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (cpu0 < 0 && now >= start + static_cast<Uint64>(kSettleMs)) cpu0 = cpuMs();
        if (now >= start + static_cast<Uint64>(kSettleMs + kIdleMs)) break;
        const Uint64 until = cpu0 < 0 ? start + static_cast<Uint64>(kSettleMs)
                                      : start + static_cast<Uint64>(kSettleMs + kIdleMs);
        if (SDL_WaitEventTimeout(&ev, static_cast<int>(until - now)) && ev.type == SDL_QUIT) break;
    }
    std::printf("frames 0 cpu %.3f\n", cpuMs() - cpu0);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// Runs this program again as `mode` with SDL's `driver`, returning what it printed.
std::string child(const std::string& self, const char* mode, const char* driver) {
    std::string cmd = "SDL_RENDER_DRIVER=" + std::string(driver) + " SDL_AUDIODRIVER=none '" + self + "' " +
                      mode + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// A display to draw on: the one given, else a private Xvfb; 0 when none can be had.
pid_t startDisplay(bool& ok) {
    ok = true;
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return 0;
    const char* display = ":97";
    pid_t pid = fork();
    if (pid == 0) {
        execlp("Xvfb", "Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        ok = false;
        return 0;
    }
    setenv("DISPLAY", display, 1);
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ok = false;
            return 0;
        }
        if (std::filesystem::exists("/tmp/.X11-unix/X97")) return pid;
    }
    ok = std::filesystem::exists("/tmp/.X11-unix/X97");
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--idle") return idleChild();
    if (mode == "--memory") return memoryChild();
    if (mode == "--baseline") return baselineChild();

    bool ok = false;
    const pid_t xvfb = startDisplay(ok);
    if (!ok) {
        std::printf("window benchmark skipped: no display could be started (install xvfb)\n");
        return 0;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::printf("%-10s %-36s %12s %12s %8s %s\n", "renderer", "figure", "measured", "baseline", "ratio",
                "goal");
    for (const char* driver : {"software", "opengl"}) {
        unsigned long long frames = 0;
        double cpu = 0, baseCpu = 0;
        unsigned long long baseFrames = 0;
        const std::string idle = child(self, "--idle", driver);
        const std::string base = child(self, "--baseline", driver);
        if (std::sscanf(idle.c_str(), "frames %llu cpu %lf", &frames, &cpu) != 2 ||
            std::sscanf(base.c_str(), "frames %llu cpu %lf", &baseFrames, &baseCpu) != 2) {
            std::printf("%-10s idle level: the run failed (%s)\n", driver, idle.c_str());
            continue;
        }
        std::printf("%-10s %-36s %12llu %12s %8s %s\n", driver, "idle level: frames in 10 s", frames, "-",
                    "-", "0");
        std::printf("%-10s %-36s %10.2fms %10.2fms %7.2fx %s\n", driver, "idle level: CPU over 10 s", cpu,
                    baseCpu, baseCpu > 0 ? cpu / baseCpu : 0.0, "1.2x");
        int n = 0;
        double first = 0, last = 0;
        const std::string mem = child(self, "--memory", driver);
        if (std::sscanf(mem.c_str(), "levels %d first %lf last %lf", &n, &first, &last) != 3) {
            std::printf("%-10s memory: the run failed (%s)\n", driver, mem.c_str());
            continue;
        }
        std::printf("%-10s %-36s %10.1fMiB %9.1fMiB %7.2fx %s\n", driver,
                    ("resident after " + std::to_string(n) + " levels").c_str(), last, first, last / first,
                    "1.15x");
    }
    std::fflush(stdout);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
