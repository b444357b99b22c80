// The game in a real window under a display server (Xvfb when none is given), with SDL's software
// and OpenGL renderers, at 1080x1920 and 720x1280:
//  - every screen at rest (the menu, the about dialog over it, pack selection, level selection, a
//    level, the wheel at rest, the level end, a message dialog over the menu), once settled: the
//    frames presented in 10 s against the frames in which a pixel changed (each presented frame
//    read back and compared with the one before, in a run of its own), goal at most 10 % more, and
//    none under a modal dialog; and the CPU time against a bare SDL loop that presents as many
//    frames of one full-screen picture in a window of the same size with the same renderer (the
//    cost of presenting alone), goal at most 2x;
//  - the first frame from the tap that changes the screen (at a random moment of a frame, as a
//    player's) to the new screen's first presented frame, against a steady frame of that screen (a
//    whole frame drawn and presented), goal 2x;
//  - memory: resident memory after 50 levels, each followed by its level end, against that after
//    the first (goal 1.10x).
//  - the level end's turning rays and the spinning wheel: a frame as the window draws it against a
//    full-screen opaque picture copied and presented in the same window, each timed to its last
//    pixel without waiting for the display's refresh, goal at most 2x.
// The app runs with SDL's dummy audio device, which keeps a mixing thread busy like a real one while
// it is open, and plays its music there; the bare loop opens the same device the same way and,
// when the screen's music played, plays a game track, so the floor carries the same mixing. Each measurement
// runs in a child process of its own, so one never inherits another's memory.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <SDL_image.h>
#include <SDL_mixer.h>
#include "benchReport.h"

#include "platform/app.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/launch.h"
#include "scenes/levelEnd.h"
#include "scenes/registry.h"
#include "scenes/selectTheme.h"
#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"

namespace {

constexpr double kSettleMs = 3000, kIdleMs = 10000;
constexpr int kLevels = 50;
constexpr double kLevelMs = 700, kLevelEndMs = 1500;
int width = 1080, height = 1920;  // the window's pixels, from the command line in a child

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

double nowMs() {
    return SDL_GetPerformanceCounter() * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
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

// The level end as the game shows it after `level` of `pack`, its score and coins counting up.
void gotoLevelEnd(int pack, int level) {
    engine::scenes().gotoScene("levelEnd", {.params = {{"pack", pack},
                                                       {"level", level + 1},
                                                       {"oldPack", pack},
                                                       {"oldLevel", level},
                                                       {"allLevelsComplete", false},
                                                       {"absLevel", level}},
                                            .anew = true});
}

// Runs the game in a window; `onReady` is called on the game thread once the app has started.
int runApp(const char* what, const std::function<void()>& onReady) {
    const auto data = dataDir(what);
    engine::AppOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 5;
    o.title = "zorvel window bench";
    o.installName = "zorvel";
    o.resourceMarker = "zorvel.db";
    engine::App& app = engine::app();
    const int status = app.run(o, [&] {
        zorvel::registerAllScenes();
        zorvel::installDesktopServices();
        app.onSystemEvent([&](engine::SystemEvent e) {
            if (e != engine::SystemEvent::ApplicationStart) {
                if (e == engine::SystemEvent::ApplicationExit) zorvel::db().closeAllDB();
                return;
            }
            zorvel::rebuildGv();
            zorvel::loadAtlases(zorvel::gv());
            zorvel::db().openAllDB();
            // The start's count and the player's settings, sound and music on as they ship.
            zorvel::countStartAndReadFlags();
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

// The screens at rest, each put up as a player reaches it.
struct ScreenAtRest {
    const char* flag;
    const char* what;
    bool modal;  // a dialog over a screen that waits under it
    std::function<void()> show;
};
const std::vector<ScreenAtRest>& screensAtRest() {
    static const std::vector<ScreenAtRest> all = {
        {"menu", "main menu", false, [] { engine::scenes().gotoScene("mainScene"); }},
        {"about", "about over the menu", true,
         [] {
             engine::scenes().gotoScene("mainScene");
             after(1500, [] { engine::scenes().showOverlay("about"); });
         }},
        {"packs", "pack selection", false, [] { engine::scenes().gotoScene("selectPack"); }},
        {"levels", "level selection", false,
         [] {
             engine::scenes().gotoScene("selectLevel", {.params = {{"pack", 1}}});
         }},
        {"level", "a level (sniffs every 5-15 s)", false, [] { gotoLevel(1, 2); }},
        {"wheel", "the wheel at rest", false, [] { engine::scenes().gotoScene("selectTheme"); }},
        {"levelEnd", "the level end", false, [] { gotoLevelEnd(1, 2); }},
        {"message", "a message over the menu", true,
         [] {
             engine::scenes().gotoScene("mainScene");
             after(1500, [] { engine::scenes().showOverlay("noInternet"); });
         }},
    };
    return all;
}

// A fingerprint of the frame the window shows: the frame the renderer keeps, else what the window
// holds just after presenting it.
std::uint64_t shownFrame() {
    engine::Renderer* r = engine::app().renderer();
    if (!r) return 0;
    SDL_Renderer* sdl = r->sdl();
    SDL_Texture* kept = r->keptFrame();
    int w = 0, h = 0;
    if (kept)
        SDL_QueryTexture(kept, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(sdl, &w, &h);
    static std::vector<Uint32> pixels;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (kept) SDL_SetRenderTarget(sdl, kept);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    if (kept) SDL_SetRenderTarget(sdl, nullptr);
    std::uint64_t h64 = 1469598103934665603ull;
    for (Uint32 p : pixels) h64 = (h64 ^ p) * 1099511628211ull;
    return h64;
}

// A still screen's child: frames presented over the measured stretch and CPU time, or (counting)
// the frames among them whose pixels differ from the frame before.
int stillChild(const std::string& flag, bool counting) {
    static std::uint64_t frames0 = 0, changed = 0, last = 0;
    static double cpu0 = 0;
    static bool measuring = false, counts = false;
    counts = counting;
    const ScreenAtRest* screen = nullptr;
    for (const auto& s : screensAtRest())
        if (flag == s.flag) screen = &s;
    if (!screen) return 2;
    static std::function<void()> show;
    show = screen->show;
    return runApp(screen->flag, [] {
        engine::App& app = engine::app();
        if (counts)
            app.onFramePresented([] {
                const std::uint64_t f = shownFrame();
                if (measuring && f != last) ++changed;
                last = f;
            });
        show();
        after(kSettleMs, [] {
            engine::App& app = engine::app();
            frames0 = app.framesPresented();
            cpu0 = cpuMs();
            measuring = true;
            after(kIdleMs, [] {
                const double cpu = cpuMs() - cpu0;
                // Whether the screen's music plays: the bare loop then plays the same track.
                const bool music = Mix_PlayingMusic() && !Mix_PausedMusic();
                std::printf("frames %" PRIu64 " changed %" PRIu64 " cpu %.3f music %d\n",
                            engine::app().framesPresented() - frames0, changed, cpu, music ? 1 : 0);
                // How the frames were drawn, for reading a figure (the parent passes it over).
                const auto& st = engine::app().renderer()->changeStats();
                std::fprintf(stderr, "drawn in part %" PRIu64 ", whole %" PRIu64 ", unchanged %" PRIu64 "\n",
                             st.partial, st.whole, st.unchanged);
                std::fflush(stdout);
                engine::sys().requestExit();
            });
        });
    });
}

// The cost of presenting alone: a window of the same size with a renderer of the same kind that
// presents `frames` frames of one full-screen picture, evenly over the measured stretch.
int bareChild(int frames, bool withMusic) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0) return 1;
    // The audio as the game opens it (44.1 kHz stereo, 1024-frame buffers) and, when the screen's
    // music played, a game track looping at the game's music volume.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_Music* music = nullptr;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_AllocateChannels(8);
        if (withMusic)
            music = Mix_LoadMUS((std::string(ZORVEL_ASSETS_DIR) + "/sounds/game_music1.mp3").c_str());
        if (music) {
            Mix_VolumeMusic(static_cast<int>(0.2 * MIX_MAX_VOLUME));
            Mix_PlayMusic(music, -1);
        }
    }
    SDL_Window* w = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r && w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_Texture* picture = IMG_LoadTexture(r, (std::string(ZORVEL_ASSETS_DIR) + "/images/mm_bg.jpg").c_str());
    if (!picture) return 1;
    auto present = [&] {
        SDL_RenderCopy(r, picture, nullptr, nullptr);
        SDL_RenderPresent(r);
    };
    present();
    const double start = nowMs();
    double cpu0 = -1;
    int shown = 0;
    SDL_Event ev;
    for (;;) {
        const double now = nowMs();
        if (cpu0 < 0 && now >= start + kSettleMs) cpu0 = cpuMs();
        if (now >= start + kSettleMs + kIdleMs) break;
        double until = start + kSettleMs + kIdleMs;
        if (cpu0 >= 0 && shown < frames) {
            const double due = start + kSettleMs + kIdleMs * shown / frames;
            if (now >= due) {
                present();
                ++shown;
                continue;
            }
            until = due;
        } else if (cpu0 < 0) {
            until = start + kSettleMs;
        }
        if (SDL_WaitEventTimeout(&ev, std::max(1, static_cast<int>(until - now))) && ev.type == SDL_QUIT)
            break;
    }
    std::printf("frames %d changed %d cpu %.3f\n", shown, shown, cpuMs() - cpu0);
    std::fflush(stdout);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}

int memoryChild() {
    static std::vector<std::pair<int, int>> order;
    static double first = 0;
    static size_t at = 0;
    static std::function<void()> next;
    return runApp("memory", [] {
        order = levels(kLevels);
        // Each level, then its level end with its count-ups, then the next level.
        next = [] {
            if (at == 1) first = residentMiB();
            if (at == order.size()) {
                auto* r = engine::app().renderer();
                std::fprintf(stderr, "last: %zu images %.1f MiB, %zu texts %.1f MiB\n",
                             r->cachedImageTextures(), r->imageTextureBytes() / 1048576.0,
                             r->cachedTextTextures(), r->textTextureBytes() / 1048576.0);
                std::printf("levels %zu first %.1f last %.1f\n", at, first, residentMiB());
                std::fflush(stdout);
                engine::sys().requestExit();
                return;
            }
            const auto [pack, level] = order[at++];
            gotoLevel(pack, level);
            after(kLevelMs, [pack = pack, level = level] {
                gotoLevelEnd(pack, level);
                after(kLevelEndMs, [] { next(); });
            });
        };
        next();
    });
}

// The first frame from a tap: the screen `from` is put up, and once settled a tap on `button`
// (mouse events through SDL, as a player's) goes to `to`; the time from the tap to the first
// frame presented with `to` current, then a steady frame of `to`: a whole frame drawn and
// presented, the best of 20. A player's tap lands anywhere in a frame of the screen it leaves, so
// it is pushed from a thread of its own at a random moment within two frames, not at the start of
// a step of the loop (which would wait out that whole step every time).
int firstFrameChild(const std::string& which) {
    struct Step {
        const char *flag, *button, *to;
        std::function<void()> show;
    };
    static const std::vector<Step> steps = {
        {"packs", "playBtn", "selectPack", [] { engine::scenes().gotoScene("mainScene"); }},
        {"levels", "playBtn", "selectLevel", [] { engine::scenes().gotoScene("selectPack"); }},
        {"level", "levelCell_1", "gameScene",
         [] {
             engine::scenes().gotoScene("selectLevel", {.params = {{"pack", 1}}});
         }},
        {"about", "iBtn", "about", [] { engine::scenes().gotoScene("mainScene"); }},
    };
    static const Step* step = nullptr;
    for (const auto& s : steps)
        if (which == s.flag) step = &s;
    if (!step) return 2;
    static std::atomic<double> tapAt{0};
    static double first = 0;
    static std::thread tapper;
    return runApp("first", [] {
        engine::App& app = engine::app();
        // Every player comes through the main menu, which loads the game's sounds; a screen put up
        // straight away would load them with its first tap.
        zorvel::daudio();
        app.onFramePresented([] {
            const std::string& to = step->to;
            const bool there = engine::scenes().getSceneName("current") == to ||
                               engine::scenes().getSceneName("overlay") == to;
            if (tapAt > 0 && first == 0 && there) first = nowMs() - tapAt;
        });
        step->show();
        after(kSettleMs, [] {
            engine::Node* button = engine::findByName(engine::stage(), step->button);
            engine::Renderer* r = engine::app().renderer();
            if (!button || !r) {
                std::printf("no %s\n", step->button);
                engine::sys().requestExit();
                return;
            }
            const engine::Rect b = button->localBounds();
            const engine::Point c = button->localToContent({b.x + b.width / 2, b.y + b.height / 2});
            const int x = static_cast<int>(c.x * r->scale()), y = static_cast<int>(c.y * r->scale());
            std::mt19937 random(std::random_device{}());
            const double delayMs = std::uniform_real_distribution<double>(0, 2000.0 / 60)(random);
            tapper = std::thread([x, y, delayMs] {
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delayMs * 1000)));
                tapAt = nowMs();
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event e{};
                    e.type = type;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    e.button.x = x;
                    e.button.y = y;
                    SDL_PushEvent(&e);
                }
            });
            after(kSettleMs, [] {
                tapper.join();
                engine::Renderer* r = engine::app().renderer();
                double best = 1e9;
                for (int i = 0; i < 20; ++i) {
                    const double t0 = nowMs();
                    r->drawChanges(engine::stage(), true);
                    SDL_RenderPresent(r->sdl());
                    SDL_RenderFlush(r->sdl());
                    best = std::min(best, nowMs() - t0);
                }
                std::printf("first %.3f steady %.3f\n", first, best);
                std::fflush(stdout);
                engine::sys().requestExit();
            });
        });
    });
}
// A frame of a screen that keeps turning (the level end's rays, the spinning wheel) as the window
// draws it, turned on by one frame's angle each time, against a full-screen opaque picture (the
// level end's background) copied and presented in the same window: the median of 40 of each, in
// turn.
int turningFrameChild(const std::string& which) {
    static const bool wheel = which == "wheel";
    if (!wheel && which != "levelEnd") return 2;
    // No wait for the display's refresh anywhere, the window's own presenting included: SDL's
    // software renderer shows its frame through a renderer of its own, which would hold both kinds
    // of frame to 16.7 ms.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    return runApp("turning", [] {
        if (wheel) {
            engine::scenes().gotoScene("selectTheme");
        } else {
            gotoLevelEnd(1, 2);
        }
        after(kSettleMs, [] {
            engine::Renderer* r = engine::app().renderer();
            engine::GroupPtr turning;
            if (auto* end = dynamic_cast<zorvel::levelEnd*>(engine::scenes().findScene("levelEnd")))
                turning = end->lights()->getImgGroup();
            if (auto* daily = dynamic_cast<zorvel::selectTheme*>(engine::scenes().findScene("selectTheme"))) {
                daily->wheel()->roll([] {});
                turning = daily->wheel()->drum();
            }
            SDL_Texture* picture =
                r ? IMG_LoadTexture(
                        r->sdl(),
                        (std::string(ZORVEL_ASSETS_DIR) + "/images/main_background_standart.jpg").c_str())
                  : nullptr;
            if (!turning || !picture) {
                std::printf("no turning screen\n");
                engine::sys().requestExit();
                return;
            }
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
            SDL_Renderer* sdl = r->sdl();
            // Each frame is timed to its last pixel: no wait for the display's refresh (which
            // holds both kinds of frame to the same 16.7 ms), and one pixel read back, which waits
            // until the renderer has drawn and shown it all.
            SDL_RenderSetVSync(sdl, 0);
            auto finish = [sdl] {
                SDL_RenderPresent(sdl);
                Uint32 pixel = 0;
                const SDL_Rect one{0, 0, 1, 1};
                SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            };
            // The rays turn 1.5 degrees a frame at 60 frames a second, the spinning drum 5.
            const double step = wheel ? 5 : 1.5;
            std::vector<double> frames, copies;
            for (int i = 0; i < 40; ++i) {
                double t0 = nowMs();
                turning->rotation += step;
                r->drawChanges(engine::stage(), false);
                finish();
                frames.push_back(nowMs() - t0);
                t0 = nowMs();
                SDL_RenderCopy(sdl, picture, nullptr, nullptr);
                finish();
                copies.push_back(nowMs() - t0);
            }
            std::sort(frames.begin(), frames.end());
            std::sort(copies.begin(), copies.end());
            std::printf("frame %.3f picture %.3f\n", frames[frames.size() / 2], copies[copies.size() / 2]);
            std::fflush(stdout);
            SDL_DestroyTexture(picture);
            engine::sys().requestExit();
        });
    });
}

// The displays the children draw on (each tall enough for a 1080x1920 window), one child to a
// display at a time: windows of children side
// by side on one display would cover and uncover each other, and each exposure is a frame.
std::vector<std::string> displays;

// A child that has not finished by then is taken for hung: a screen's runs take some 20 s, the
// memory run (50 levels and their level ends) about two minutes. ZORVEL_BENCH_CHILD_SECONDS sets
// one deadline for every child (to see a hung child handled, or to wait longer on a slow machine).
int childSeconds(const std::string& mode) {
    if (const char* given = std::getenv("ZORVEL_BENCH_CHILD_SECONDS"); given && std::atoi(given) > 0)
        return std::atoi(given);
    return mode.rfind("--memory", 0) == 0 ? 900 : 180;
}

// Runs this program again as each of `modes` with SDL's `driver`, as many at once as there are
// displays (each measures its own CPU time, and a still screen leaves the others the machine),
// returning what each printed. A child still running at its deadline is killed and said so; what
// it printed does not make a row, which is then printed as failed.
// `atOnce` 1 runs them one after another: a child that times its frames by the clock would share
// the machine with the others (Mesa's OpenGL draws on threads of its own) and read slower.
std::vector<std::string> children(const std::string& self, const std::vector<std::string>& modes,
                                  const char* driver, size_t atOnce = 0) {
    std::vector<std::string> out(modes.size());
    const size_t together = atOnce > 0 ? std::min(atOnce, displays.size()) : displays.size();
    for (size_t first = 0; first < modes.size(); first += together) {
        struct Running {
            size_t index;
            pid_t pid;
            int fd;
            std::chrono::steady_clock::time_point deadline;
        };
        std::vector<Running> running;
        for (size_t i = first; i < modes.size() && i < first + together; ++i) {
            std::vector<std::string> words;
            for (size_t at = 0; at < modes[i].size();) {
                const size_t end = std::min(modes[i].find(' ', at), modes[i].size());
                if (end > at) words.push_back(modes[i].substr(at, end - at));
                at = end + 1;
            }
            int fds[2];
            if (pipe(fds) != 0) continue;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                dup2(fds[1], STDOUT_FILENO);
                close(fds[1]);
                if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
                setenv("DISPLAY", displays[i - first].c_str(), 1);
                setenv("SDL_RENDER_DRIVER", driver, 1);
                // SDL's dummy audio device stands for the player's: it runs the same mixing thread.
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                std::vector<char*> argv{const_cast<char*>(self.c_str())};
                for (auto& w : words) argv.push_back(w.data());
                argv.push_back(nullptr);
                execv(self.c_str(), argv.data());
                _exit(127);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                continue;
            }
            running.push_back(
                {i, pid, fds[0],
                 std::chrono::steady_clock::now() + std::chrono::seconds(childSeconds(modes[i]))});
        }
        while (!running.empty()) {
            std::vector<pollfd> polled;
            auto soonest = running.front().deadline;
            for (const auto& r : running) {
                polled.push_back({r.fd, POLLIN, 0});  // a negative descriptor (output ended) is passed over
                soonest = std::min(soonest, r.deadline);
            }
            // Woken by output, else every 100 ms to see whether a child whose output ended has exited.
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                soonest - std::chrono::steady_clock::now());
            poll(polled.data(), polled.size(),
                 static_cast<int>(std::clamp<long long>(wait.count() + 1, 0, 100)));
            const auto now = std::chrono::steady_clock::now();
            for (size_t k = running.size(); k-- > 0;) {
                Running& r = running[k];
                if (r.fd >= 0 && (polled[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                    char buf[4096];
                    const ssize_t n = read(r.fd, buf, sizeof buf);
                    if (n > 0) {
                        out[r.index].append(buf, static_cast<size_t>(n));
                    } else {
                        close(r.fd);
                        r.fd = -1;
                    }
                }
                bool gone = r.fd < 0 && waitpid(r.pid, nullptr, WNOHANG) == r.pid;
                if (!gone && now >= r.deadline) {
                    kill(r.pid, SIGKILL);
                    waitpid(r.pid, nullptr, 0);
                    if (r.fd >= 0) close(r.fd);
                    std::printf("window benchmark: '%s' (%s) killed, still running after %d s\n",
                                modes[r.index].c_str(), driver, childSeconds(modes[r.index]));
                    out[r.index].clear();
                    gone = true;
                }
                if (gone) running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            }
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1200x2000x24",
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

struct Still {
    unsigned long long frames = 0, changed = 0;
    double cpu = 0;
    int music = 0;
    bool ok = false;
};

Still parseStill(const std::string& out) {
    Still s;
    s.ok = std::sscanf(out.c_str(), "frames %llu changed %llu cpu %lf", &s.frames, &s.changed, &s.cpu) == 3;
    if (const auto at = out.find(" music "); at != std::string::npos)
        s.music = std::atoi(out.c_str() + at + 7);
    return s;
}

std::string size() {
    return std::to_string(width) + " " + std::to_string(height);
}

struct Spread {
    double median = 0, low = 0, high = 0;
    bool ok = false;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back(), true};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it comes
    if (argc > 4 && (mode == "--still" || mode == "--count" || mode == "--bare" || mode == "--first" ||
                     mode == "--turning")) {
        width = std::atoi(argv[3]);
        height = std::atoi(argv[4]);
        if (mode == "--still") return stillChild(argv[2], false);
        if (mode == "--count") return stillChild(argv[2], true);
        if (mode == "--bare") return bareChild(std::atoi(argv[2]), argc > 5 && std::atoi(argv[5]) != 0);
        if (mode == "--turning") return turningFrameChild(argv[2]);
        return firstFrameChild(argv[2]);
    }
    if (mode == "--memory") return memoryChild();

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
    // Runs at each size: the first measures three times, the second once.
    const std::vector<std::pair<std::pair<int, int>, int>> sizes = {{{1080, 1920}, 3}, {{720, 1280}, 1}};
    std::printf("%-9s %-9s %-46s %12s %12s %8s %s\n", "renderer", "size", "figure", "measured", "baseline",
                "ratio", "goal");
    for (const char* driver : {"software", "opengl"}) {
        for (const auto& [wh, runs] : sizes) {
            width = wh.first, height = wh.second;
            const std::string sz = std::to_string(width) + "x" + std::to_string(height);
            const std::string tag = std::string(driver) + " " + sz + " ";
            // The frames that change, each screen once; then the CPU runs, screens side by side.
            std::vector<std::string> modes;
            for (const auto& s : screensAtRest())
                modes.push_back("--count " + std::string(s.flag) + " " + size());
            const auto counted = children(self, modes, driver);
            modes.clear();
            for (int run = 0; run < runs; ++run)
                for (const auto& s : screensAtRest())
                    modes.push_back("--still " + std::string(s.flag) + " " + size());
            const auto timed = children(self, modes, driver);
            const size_t n = screensAtRest().size();
            struct Row {
                Still counted;
                Spread cpu, frames;
                bool ok = false;
            };
            std::vector<Row> rows(n);
            // Then the bare loops, each presenting as many frames as its screen did, side by side.
            std::vector<std::string> bare;
            for (size_t i = 0; i < n; ++i) {
                Row& row = rows[i];
                row.counted = parseStill(counted[i]);
                std::vector<double> cpus, frames;
                row.ok = row.counted.ok;
                int music = 0;
                for (int run = 0; run < runs; ++run) {
                    const Still t = parseStill(timed[run * n + i]);
                    row.ok = row.ok && t.ok;
                    cpus.push_back(t.cpu);
                    frames.push_back(static_cast<double>(t.frames));
                    music = std::max(music, t.music);
                }
                row.cpu = spread(cpus), row.frames = spread(frames);
                for (int run = 0; run < runs; ++run)
                    bare.push_back("--bare " + std::to_string(static_cast<int>(row.frames.median)) + " " +
                                   size() + " " + std::to_string(music));
            }
            const auto bareOuts = children(self, bare, driver);
            for (size_t i = 0; i < n; ++i) {
                const auto& screen = screensAtRest()[i];
                const Row& row = rows[i];
                if (!row.ok) {
                    std::printf("%-9s %-9s %s: the run failed\n", driver, sz.c_str(), screen.what);
                    continue;
                }
                std::vector<double> bareCpu;
                for (int run = 0; run < runs; ++run)
                    bareCpu.push_back(parseStill(bareOuts[i * runs + run]).cpu);
                const Spread b = spread(bareCpu), &cpu = row.cpu, &fr = row.frames;
                const Still& c = row.counted;
                const std::string what = screen.what;
                // Presented against changed in the same run, each frame read back as it is shown.
                const double framesGoal = screen.modal ? 0 : c.changed * 1.1;
                std::printf("%-9s %-9s %-46s %12llu %12llu %8s %s\n", driver, sz.c_str(),
                            (what + ": frames presented / changed, 10 s").c_str(), c.frames, c.changed, "-",
                            screen.modal ? "0" : "changed + 10 %");
                bench_report::atMost(tag + what + ": frames presented in 10 s (goal: the " +
                                         std::to_string(c.changed) + " that change, +10 %" +
                                         (screen.modal ? "; 0 under a dialog)" : ")"),
                                     static_cast<double>(c.frames), "", framesGoal);
                std::printf("%-9s %-9s %-46s %12.0f %12s %8s (%.0f-%.0f over %d runs)\n", driver, sz.c_str(),
                            (what + ": frames presented, timed runs").c_str(), fr.median, "-", "-", fr.low,
                            fr.high, runs);
                std::printf("%-9s %-9s %-46s %10.1fms %10.1fms %7.2fx 2x (%.1f-%.1f / %.1f-%.1f ms)\n",
                            driver, sz.c_str(), (what + ": CPU against a bare loop").c_str(), cpu.median,
                            b.median, b.median > 0 ? cpu.median / b.median : 0.0, cpu.low, cpu.high, b.low,
                            b.high);
                bench_report::ratio(
                    tag + what + ": CPU over 10 s against a bare loop presenting as many frames", cpu.median,
                    b.median, 2.0);
            }
            // The turning screens' frames against a full-screen opaque picture, every run.
            {
                std::vector<std::string> turning;
                const char* screens[] = {"levelEnd", "wheel"};
                for (int run = 0; run < runs; ++run)
                    for (const char* t : screens)
                        turning.push_back("--turning " + std::string(t) + " " + size());
                const auto outs = children(self, turning, driver, 1);
                for (size_t k = 0; k < std::size(screens); ++k) {
                    std::vector<double> ratios, frameMs, pictureMs;
                    for (int run = 0; run < runs; ++run) {
                        double f = 0, p = 0;
                        if (std::sscanf(outs[run * std::size(screens) + k].c_str(), "frame %lf picture %lf",
                                        &f, &p) == 2 &&
                            f > 0 && p > 0) {
                            ratios.push_back(f / p);
                            frameMs.push_back(f);
                            pictureMs.push_back(p);
                        }
                    }
                    const std::string what =
                        std::string(k == 0 ? "level end, rays turning" : "wheel spinning") +
                        ": frame against an opaque picture";
                    if (ratios.empty()) {
                        std::printf("%-9s %-9s %s: the run failed\n", driver, sz.c_str(), what.c_str());
                        continue;
                    }
                    const Spread r = spread(ratios), f = spread(frameMs), p = spread(pictureMs);
                    std::printf("%-9s %-9s %-46s %10.2fms %10.2fms %7.2fx 2x (%.2f-%.2f over %zu runs)\n",
                                driver, sz.c_str(), what.c_str(), f.median, p.median, r.median, r.low, r.high,
                                ratios.size());
                    bench_report::figure(tag + what + " (a full-screen picture copied and presented)",
                                         r.median, "x", "at most 2 x", r.median <= 2);
                }
            }
            // First frames from the tap, at both sizes.
            {
                std::vector<std::string> firsts;
                const char* targets[] = {"packs", "levels", "level", "about"};
                for (int run = 0; run < runs; ++run)
                    for (const char* t : targets)
                        firsts.push_back("--first " + std::string(t) + " " + size());
                const auto outs = children(self, firsts, driver, 1);
                for (size_t k = 0; k < std::size(targets); ++k) {
                    std::vector<double> ratios, firstMs, steadyMs;
                    for (int run = 0; run < runs; ++run) {
                        double f = 0, st = 0;
                        if (std::sscanf(outs[run * std::size(targets) + k].c_str(), "first %lf steady %lf",
                                        &f, &st) == 2 &&
                            f > 0 && st > 0) {
                            ratios.push_back(f / st);
                            firstMs.push_back(f);
                            steadyMs.push_back(st);
                        }
                    }
                    if (ratios.empty()) {
                        std::printf("%-9s %-9s first frame of %s: the run failed\n", driver, sz.c_str(),
                                    targets[k]);
                        continue;
                    }
                    const Spread r = spread(ratios), f = spread(firstMs), st = spread(steadyMs);
                    std::printf("%-9s %-9s %-46s %10.1fms %10.1fms %7.2fx 2x (%.2f-%.2f over %zu runs)\n",
                                driver, sz.c_str(),
                                ("first frame from the tap: " + std::string(targets[k])).c_str(), f.median,
                                st.median, r.median, r.low, r.high, ratios.size());
                    bench_report::figure(
                        tag + "first frame from the tap against a steady frame: " + targets[k], r.median, "x",
                        "at most 2 x", r.median <= 2);
                }
            }
        }
        width = 1080, height = 1920;
        int n = 0;
        double first = 0, last = 0;
        const std::string mem = child(self, "--memory", driver);
        if (std::sscanf(mem.c_str(), "levels %d first %lf last %lf", &n, &first, &last) != 3) {
            std::printf("%-9s memory: the run failed (%s)\n", driver, mem.c_str());
            continue;
        }
        std::printf("%-9s %-9s %-46s %10.1fMiB %9.1fMiB %7.2fx %s\n", driver, "1080x1920",
                    ("resident after " + std::to_string(n) + " levels and level ends").c_str(), last, first,
                    last / first, "1.10x");
        bench_report::ratio(std::string(driver) + " resident after " + std::to_string(n) +
                                " levels and their level ends against the first",
                            last, first, 1.10);
    }
    std::fflush(stdout);
    for (const pid_t pid : servers) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return 0;
}
