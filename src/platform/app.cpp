#include "platform/app.h"
#include "platform/windowLoop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/utsname.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/audio.h"
#include "platform/driver.h"
#include "platform/files_sdl.h"
#include "platform/gameThread.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/timeline.h"

#ifndef ZORVEL_APP_VERSION
#define ZORVEL_APP_VERSION ""
#endif

namespace engine {

namespace {
// Between frames the loop uploads decoded pictures for about this long a step, so that a tap
// that comes meanwhile waits little.
constexpr double kUploadMsPerStep = 4;

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "zorvel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zorvel";
    return std::filesystem::temp_directory_path() / "zorvel";
}

// Headless runs keep their data apart from the player's unless told otherwise.
std::filesystem::path freshTemporaryDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = std::filesystem::temp_directory_path() / ("zorvel-headless-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return std::filesystem::temp_directory_path() / "zorvel-headless";
}

// The window's icon from the asset tree; a missing or broken file leaves the system's default.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& resources, const std::string& icon) {
    if (icon.empty()) return;
    SDL_Surface* picture = IMG_Load_RW(openForReading(resources / icon), 1);
    if (!picture) return;
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
}

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

struct App::Impl {
    AppOptions options;
    double frameMs() const { return 1000.0 / (options.fps > 0 ? options.fps : 60); }
    bool started = false;
    bool headless = true;
    bool sdlVideo = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Surface* surface = nullptr;  // the headless frame buffer
    std::shared_ptr<TextEngine> text;
    std::shared_ptr<SdlTextMeasurer> measurer;
    std::unique_ptr<Renderer> renderer;
    double windowToPixels = 1;  // renderer pixels per window coordinate (high-dpi screens)

    std::vector<std::function<void(SystemEvent)>> systemHandlers;
    std::vector<std::function<bool(const KeyEvent&)>> keyHandlers;
    struct Command {
        DriverCommand run;
        std::string help;
    };
    std::map<std::string, Command> commands;

    bool suspended = false;
    bool mouseDown = false;
    std::filesystem::path temporaryDataDir;  // made for a headless run without --data-dir
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;

    std::string setup(App& app, const AppOptions& o, bool forceHeadless);
    void teardown();
    // Window coordinates to content units, through the letterbox the window draws into.
    Point toContent(double windowX, double windowY) const {
        return {(windowX * windowToPixels - viewport.x) / drawScale,
                (windowY * windowToPixels - viewport.y) / drawScale};
    }
    // Fits the content area into the window's pixels: the whole window when it has the game's
    // shape, centred between black bars when fullscreen. The layout in content units stays as it
    // was built; only the pixels per unit change, so pictures and text stay sharp.
    void layoutWindow();
    // F11: the whole screen, or back to the window exactly where and as large as it was. When the
    // system refuses the whole screen the window stays as it is. Says whether it switched.
    bool toggleFullscreen();
    // Lays out again when the renderer's pixels changed size, size event or not: without a window
    // manager a fullscreen switch can resize the window before, after or without one.
    void followOutputSize();
    SDL_Rect savedWindow{0, 0, 0, 0};  // the window's place and size before fullscreen
    int laidOutW = 0, laidOutH = 0;    // the renderer's output size the layout was made for
    SDL_Rect viewport{0, 0, 0, 0};     // where the content area lies in the window, in pixels
    bool mustRedraw = true;            // the window lost what it showed (exposed, resized)
    std::uint64_t framesPresented = 0;
    std::function<void()> onPresented;
    std::uint64_t loopSteps = 0;
    bool tracing = false;
    bool traceToStderr = false;  // ZORVEL_TRACE_WAKES=1: the causes are printed at the end
    std::map<std::string, std::uint64_t> wakeCauses;
    Uint32 wakeEvent = static_cast<Uint32>(-1);  // the event other threads wake the loop with
    // An event the game has no use for: reading it is all the work it deserves, so the loop
    // sleeps on instead of taking a step.
    bool ignorable(const SDL_Event& event) const;
    // A press, a release, a key or the end: handled at once, not at the next frame.
    static bool takenAtOnce(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_QUIT:
                return true;
            default:
                return false;
        }
    }
    std::string eventName(const SDL_Event& event) const;
    bool touching() const { return mouseDown || !fingers.empty(); }
    double drawScale = 1;  // pixels per content unit in the window
};

void App::Impl::layoutWindow() {
    if (!window || !sdlRenderer || !renderer) return;
    const ScreenMetrics& m = sys().screen();
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
    laidOutW = pw, laidOutH = ph;
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0 || m.contentWidth <= 0 || m.contentHeight <= 0) return;
    windowToPixels = static_cast<double>(pw) / ww;
    drawScale = std::min(pw / m.contentWidth, ph / m.contentHeight);
    const int w = std::min(pw, static_cast<int>(std::lround(m.contentWidth * drawScale)));
    const int h = std::min(ph, static_cast<int>(std::lround(m.contentHeight * drawScale)));
    viewport = {(pw - w) / 2, (ph - h) / 2, w, h};
    SDL_RenderSetViewport(sdlRenderer, &viewport);
    renderer->setScale(drawScale);
}

bool App::Impl::toggleFullscreen() {
    if (!window) return false;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    bool switched = true;
    if (!full) {
        SDL_GetWindowPosition(window, &savedWindow.x, &savedWindow.y);
        SDL_GetWindowSize(window, &savedWindow.w, &savedWindow.h);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            std::fprintf(stderr, "zorvel: fullscreen refused: %s\n", SDL_GetError());
            switched = false;
        }
    } else if (SDL_SetWindowFullscreen(window, 0) != 0) {
        std::fprintf(stderr, "zorvel: cannot leave fullscreen: %s\n", SDL_GetError());
        switched = false;
    } else if (savedWindow.w > 0 && savedWindow.h > 0) {
        SDL_SetWindowSize(window, savedWindow.w, savedWindow.h);
        SDL_SetWindowPosition(window, savedWindow.x, savedWindow.y);
    }
    layoutWindow();
    mustRedraw = true;
    return switched;
}

void App::Impl::followOutputSize() {
    if (!window || !sdlRenderer) return;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
    if (pw == laidOutW && ph == laidOutH) return;
    layoutWindow();
    mustRedraw = true;
}

KeyEvent keyEventFor(int key, KeyPhase phase) {
    const std::string sdlName = SDL_GetKeyName(key);
    const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE;
    return {back ? "back" : sdlName, phase, sdlName};
}

App::App() : impl_(std::make_unique<Impl>()) {}
App::~App() {
    shutdown();
}

App& app() {
    // Never destroyed, like the other engine services (see scenes()); App::run ends its own run.
    static App& instance = *new App;
    return instance;
}

SDL_Window* App::window() const {
    return impl_->window;
}

Rect App::drawArea() const {
    const SDL_Rect& v = impl_->viewport;
    return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.w),
            static_cast<double>(v.h)};
}

std::uint64_t App::framesPresented() const {
    return impl_->framesPresented;
}

void App::onFramePresented(std::function<void()> fn) {
    impl_->onPresented = std::move(fn);
}

std::uint64_t App::loopSteps() const {
    return impl_->loopSteps;
}

void App::traceWakes(bool on) {
    impl_->tracing = on;
}

const std::map<std::string, std::uint64_t>& App::wakeCauses() const {
    return impl_->wakeCauses;
}

// Kept beside handleSdlEvent: every event it acts on must stay out of this list.
bool App::Impl::ignorable(const SDL_Event& ev) const {
    switch (ev.type) {
        case SDL_MOUSEMOTION:
            return ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return ev.key.repeat != 0;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                case SDL_WINDOWEVENT_HIT_TEST:
                case SDL_WINDOWEVENT_ICCPROF_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    return true;
                default:
                    return false;
            }
        case SDL_TEXTINPUT:  // keys come as key events; typed text is not used
        case SDL_TEXTEDITING:
        case SDL_KEYMAPCHANGED:
        case SDL_CLIPBOARDUPDATE:
        case SDL_DISPLAYEVENT:
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_LOCALECHANGED:
        case SDL_SYSWMEVENT:
            return true;
        default:
            return false;
    }
}

std::string App::Impl::eventName(const SDL_Event& ev) const {
    if (ev.type == wakeEvent) return "wake: another thread";
    switch (ev.type) {
        case SDL_QUIT:
            return "event SDL_QUIT";
        case SDL_WINDOWEVENT:
            return "event SDL_WINDOWEVENT " + std::to_string(ev.window.event);
        case SDL_KEYDOWN:
            return "event SDL_KEYDOWN";
        case SDL_KEYUP:
            return "event SDL_KEYUP";
        case SDL_TEXTINPUT:
            return "event SDL_TEXTINPUT";
        case SDL_MOUSEMOTION:
            return "event SDL_MOUSEMOTION";
        case SDL_MOUSEBUTTONDOWN:
            return "event SDL_MOUSEBUTTONDOWN";
        case SDL_MOUSEBUTTONUP:
            return "event SDL_MOUSEBUTTONUP";
        case SDL_MOUSEWHEEL:
            return "event SDL_MOUSEWHEEL";
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return "event SDL_FINGER";
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            return "event SDL_AUDIODEVICE";
        default: {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%x", ev.type);
            return std::string("event ") + hex;
        }
    }
}

const AppOptions& App::options() const {
    return impl_->options;
}

std::string App::Impl::setup(App& app, const AppOptions& o, bool forceHeadless) {
    options = o;
    headless = forceHeadless || o.headless;
    const char* trace = std::getenv("ZORVEL_TRACE_WAKES");
    traceToStderr = trace && std::string(trace) == "1";
    if (traceToStderr) tracing = true;
    // Before the first write: a file-size limit is a full disk, never the end of the game.
    ignoreFileSizeSignal();
    // A broken install is named before any window opens.
    const ResourceLookup resources =
        findResourceDir(o.resourceDir, programDirectory(), o.installName, o.resourceMarker);
    if (!resources.error.empty()) return resources.error;
    int width = o.screenWidth, height = o.screenHeight;
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            return std::string("cannot start SDL: ") + SDL_GetError();
        sdlVideo = true;
        // The dummy driver (tests, CI) has no screen: draw offscreen like the headless driver.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::string(driver) == "dummy") headless = true;
    }
    if (width <= 0 || height <= 0) {
        width = 540, height = 960;
        SDL_DisplayMode mode;
        if (!headless && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
            // A phone's 9:16 at most 85% of the desktop's height.
            height = std::max(480, static_cast<int>(mode.h * 0.85));
            width = height * 9 / 16;
        }
    }
    if (!headless) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Android's back key comes to the game as a key instead of closing the activity.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return std::string("cannot open a window: ") + SDL_GetError();
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer) return std::string("cannot create a renderer: ") + SDL_GetError();
        int pw = width, ph = height;
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        windowToPixels = static_cast<double>(pw) / width;
        width = pw, height = ph;
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return std::string("cannot create the offscreen frame: ") + SDL_GetError();
        sdlRenderer = SDL_CreateSoftwareRenderer(surface);
        if (!sdlRenderer) return std::string("cannot create the software renderer: ") + SDL_GetError();
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    // Checked again here for the default screen size, which the command line did not know.
    if (!safeAreaFits(o.safeAreaPixels, width, height))
        return "--safe-area leaves less than half of the " + std::to_string(width) + "x" +
               std::to_string(height) + " screen clear";

    System::Config c;
    c.platform = o.platform.empty() ? lowerCase(SDL_GetPlatform()) : o.platform;
    utsname u{};
    if (uname(&u) == 0) {
        c.model = std::string("desktop ") + u.machine;
        c.platformVersion = u.release;
    }
    // The build stamps its version in; a program may report another (a store build's).
    c.appVersion = o.appVersion.empty() ? std::string(ZORVEL_APP_VERSION) : o.appVersion;
    c.versionCode = o.versionCode;
    c.environment = o.environment;
    c.pixelWidth = width;
    c.pixelHeight = height;
    c.safeAreaPixels = o.safeAreaPixels;
    float ddpi = 0;
    c.dpi = (!headless && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
                ? ddpi
                : 160.0 * std::min(width / 320.0, height / 480.0);
    c.resourceDir = resources.dir;
    temporaryDataDir.clear();
    if (o.dataDir.empty() && headless) temporaryDataDir = freshTemporaryDir();
    c.documentsDir = !o.dataDir.empty() ? std::filesystem::path(o.dataDir)
                     : headless         ? temporaryDataDir
                                        : defaultDataDir();
    c.headless = headless;
    sys().configure(c);
    sys().setWallClock(o.clock);
    if (o.seed) {
        sys().random().seed(*o.seed);
    } else if (!headless) {
        sys().random().seed((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                            std::random_device{}());
    } else {
        sys().random().seed(1);
    }

    const ScreenMetrics& m = sys().screen();
    scenes().setScreenSize(m.contentWidth, m.contentHeight);
    text = std::make_shared<TextEngine>();
    measurer = std::make_shared<SdlTextMeasurer>(text, m.scale);
    setTextMeasurer(measurer);
    renderer = std::make_unique<Renderer>(sdlRenderer, text);
    renderer->setScale(m.scale);
    // A window draws what scenes make soon after they make it: decoding starts at once on the
    // renderer's workers. Headless runs draw only screenshots and decode when they do.
    if (window)
        setPictureWantedHook([r = renderer.get()](const std::string& file) { r->requestImage(file); });
    drawScale = m.scale;
    viewport = {0, 0, m.pixelWidth, m.pixelHeight};
    if (window) {
        layoutWindow();
        setWindowIcon(window, resources.dir, o.iconFile);
    }
    setAudio(headless ? makeSilentAudio() : makeMixerAudio());

    commands.clear();
    installBuiltinDriverCommands(app);
    framesPresented = 0;
    loopSteps = 0;
    wakeCauses.clear();
    mustRedraw = true;
    started = true;
    return "";
}

void App::Impl::teardown() {
    if (!started) return;
    started = false;
    // Scenes go first, while everything their teardown touches (touch focus, timers) still exists.
    scenes().removeAll();
    setAudio(makeSilentAudio());
    setPictureWantedHook(nullptr);
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    sdlVideo = false;
    measurer.reset();
    text.reset();
    systemHandlers.clear();
    keyHandlers.clear();
    commands.clear();
    fingers.clear();
    suspended = false;
    mouseDown = false;
}

void App::startHeadless(const AppOptions& options) {
    shutdown();
    if (auto e = impl_->setup(*this, options, true); !e.empty()) throw std::runtime_error(e);
}

void App::shutdown() {
    if (impl_) impl_->teardown();
}

Group& App::stage() {
    return engine::stage();
}

void App::onSystemEvent(std::function<void(SystemEvent)> handler) {
    impl_->systemHandlers.push_back(std::move(handler));
}

void App::onKey(std::function<bool(const KeyEvent&)> handler) {
    impl_->keyHandlers.push_back(std::move(handler));
}

void App::deliverSystemEvent(SystemEvent e) {
    if (e == SystemEvent::ApplicationSuspend) touches().cancelAll(timeline().now());
    // A copy: a handler may add further handlers.
    auto handlers = impl_->systemHandlers;
    for (auto& h : handlers) h(e);
}

bool App::deliverKey(const KeyEvent& e) {
    auto handlers = impl_->keyHandlers;
    for (auto& h : handlers) {
        if (h(e)) return true;
    }
    return false;
}

void App::routeBackKeyToScenes() {
    onKey([](const KeyEvent& e) {
        if (e.phase != KeyPhase::Down) return false;
        if (!e.sdlName.empty() && scenes().handleTypedKey(e.sdlName)) return true;
        if (e.keyName == "back") {
            scenes().handleBackKey();
            return true;
        }
        if (e.sdlName == "Return" || e.sdlName == "Keypad Enter") return scenes().handleDefaultKey();
        return false;
    });
}

void App::advance(double ms) {
    while (ms > 1e-9) {
        double step = std::min(ms, impl_->frameMs());
        runPostedTasks();
        timeline().advance(step);
        audio().update();
        ms -= step;
    }
}

void App::addDriverCommand(const std::string& name, DriverCommand command, const std::string& help) {
    impl_->commands[name] = {std::move(command), help};
}

std::string App::driverHelp() const {
    std::string out;
    for (const auto& [name, c] : impl_->commands) out += "  " + c.help + "\n";
    return out;
}

std::string App::runCommand(const std::string& line, std::string* output) {
    auto words = splitCommandLine(line);
    if (words.empty() || words[0].rfind('#', 0) == 0) return "";
    auto it = impl_->commands.find(words[0]);
    if (it == impl_->commands.end()) return "unknown command \"" + words[0] + "\" (try \"help\")";
    std::string sink;
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Game code that throws (an overwritten constant, a scene that is not there) fails the
    // command with its message instead of ending the process.
    try {
        return it->second.run(args, output ? *output : sink);
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string App::runScript(const std::string& file) {
    // "-" reads the commands from standard input as they come, so a test can drive the game
    // step by step and answer what a `dump` shows; each command's output is flushed at once.
    const bool fromInput = file == "-";
    std::ifstream opened;
    if (!fromInput) {
        opened.open(file);
        if (!opened) return "cannot open script " + file;
    }
    std::istream& in = fromInput ? std::cin : opened;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string out;
        std::string err = runCommand(line, &out);
        if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
        if (fromInput) std::fflush(stdout);
        if (!err.empty()) return file + ":" + std::to_string(number) + ": " + err;
        if (sys().exitRequested()) break;
    }
    std::fflush(stdout);
    return "";
}

std::string App::dumpTree() const {
    nlohmann::json j;
    j["scenes"] = {{"current", scenes().getSceneName("current")},
                   {"previous", scenes().getSceneName("previous")},
                   {"overlay", scenes().getSceneName("overlay")}};
    j["tree"] = nlohmann::json::parse(treeJson(engine::stage()));
    // What the audio stand-in played lately and the channels' volumes, so tests can hear a run.
    nlohmann::json played = nlohmann::json::array();
    const std::vector<PlayedSound> log = audio().played();
    for (size_t i = log.size() > 60 ? log.size() - 60 : 0; i < log.size(); ++i)
        played.push_back({{"file", log[i].file},
                          {"channel", log[i].channel},
                          {"start", log[i].startMs},
                          {"end", log[i].endMs},
                          {"completed", log[i].completed}});
    nlohmann::json volumes = nlohmann::json::array();
    for (int c = 1; c <= Audio::kChannels; ++c) volumes.push_back(audio().getVolume(c));
    j["audio"] = {{"played", played}, {"volumes", volumes}};
    return j.dump(1);
}

bool App::preloadImage(const std::string& file) {
    return impl_->renderer && impl_->renderer->imageTexture(file) != nullptr;
}

bool App::decodeAhead(const std::string& file) {
    if (!impl_->renderer) return false;
    impl_->renderer->requestImage(file);
    return true;
}

bool App::decodedAhead(const std::string& file) const {
    return !impl_->renderer || impl_->renderer->imageDecoded(file);
}

void App::uploadDecodedAhead() {
    if (impl_->renderer) impl_->renderer->uploadDecoded();
}

Renderer* App::renderer() {
    return impl_->renderer.get();
}

std::string App::screenshot(const std::string& file) {
    if (!impl_->started) return "the app is not running";
    const ScreenMetrics& m = sys().screen();
    SDL_Surface* target = impl_->surface;
    SDL_Surface* own = nullptr;
    std::unique_ptr<Renderer> offscreen;
    SDL_Renderer* soft = nullptr;
    Renderer* r = impl_->renderer.get();
    if (!target) {
        // In a window: the same frame drawn once more by a software renderer.
        own = SDL_CreateRGBSurfaceWithFormat(0, m.pixelWidth, m.pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        soft = own ? SDL_CreateSoftwareRenderer(own) : nullptr;
        if (!soft) {
            if (own) SDL_FreeSurface(own);
            return std::string("cannot draw offscreen: ") + SDL_GetError();
        }
        SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
        offscreen = std::make_unique<Renderer>(soft, impl_->text);
        offscreen->setScale(m.scale);
        r = offscreen.get();
        target = own;
    }
    r->drawFrame(engine::stage());
    SDL_RenderFlush(r->sdl());
    std::string error;
    auto missing = r->missingFiles();
    if (!missing.empty()) {
        error = "missing files:";
        for (const auto& f : missing) error += " " + f;
    } else if (IMG_SavePNG(target, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
    }
    offscreen.reset();
    if (soft) SDL_DestroyRenderer(soft);
    if (own) SDL_FreeSurface(own);
    return error;
}

// A whole frame drawn with every baked group as its one picture, against the same frame with the
// groups' pieces drawn one by one: the baked picture is turned and resampled, so the two agree
// within a small tolerance rather than pixel for pixel.
std::string App::compareBakedFrame(std::string& error) {
    Renderer* r = impl_->renderer.get();
    if (!impl_->started || !r) {
        error = "the app is not running";
        return "";
    }
    SDL_Renderer* sdl = r->sdl();
    int w = 0, h = 0;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl, &viewport);
    w = viewport.w, h = viewport.h;
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        error = std::string("cannot draw into a texture: ") + SDL_GetError();
        return "";
    }
    auto frame = [&](bool baking, std::vector<Uint32>& out) {
        out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        r->setBaking(baking);
        SDL_SetRenderTarget(sdl, target);
        r->drawFrame(engine::stage());
        const int status = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        SDL_SetRenderTarget(sdl, nullptr);
        r->setBaking(true);
        return status == 0;
    };
    std::vector<Uint32> baked, pieces;
    const bool ok = frame(true, baked) && frame(false, pieces);
    SDL_DestroyTexture(target);
    if (!ok) {
        error = std::string("cannot read the frames back: ") + SDL_GetError();
        return "";
    }
    // The mean difference per channel, the share of pixels off by more than a sixteenth in some
    // channel, and the largest difference.
    double sum = 0;
    long far = 0;
    int most = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(static_cast<int>((baked[i] >> shift) & 0xFF) -
                                   static_cast<int>((pieces[i] >> shift) & 0xFF));
            sum += d;
            worst = std::max(worst, d);
        }
        far += worst > 16 ? 1 : 0;
        most = std::max(most, worst);
    }
    const double n = static_cast<double>(std::max<size_t>(1, baked.size()));
    char out[256];
    std::snprintf(out, sizeof out, "{\"baked\": %zu, \"mean\": %.4f, \"farShare\": %.6f, \"most\": %d}",
                  r->bakedPictures(), sum / (3 * n), static_cast<double>(far) / n, most);
    return out;
}

std::string App::timeWholeFrames(int count, std::string& out) {
    Renderer* r = impl_->renderer.get();
    if (!impl_->started || !r || impl_->surface) return "timing frames needs a window";
    if (count < 1) return "frameTimes wants a count of 1 or more";
    std::vector<double> ms;
    const double tick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    for (int n = 0; n < count; ++n) {
        const Uint64 start = SDL_GetPerformanceCounter();
        r->drawFrame(engine::stage());
        // Reading a pixel back waits until the renderer (a GPU too) has finished the frame.
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        ms.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) * tick);
    }
    std::sort(ms.begin(), ms.end());
    char line[128];
    std::snprintf(line, sizeof line, "median %.3f low %.3f high %.3f frames %d\n", ms[ms.size() / 2],
                  ms.front(), ms.back(), count);
    out += line;
    return "";
}

std::string App::compareChangedFrame(std::string& error) {
    Renderer* r = impl_->renderer.get();
    if (!impl_->started || !r) {
        error = "the app is not running";
        return "";
    }
    SDL_Renderer* sdl = r->sdl();
    const std::uint64_t partialBefore = r->changeStats().partial;
    const bool drew = r->drawChanges(engine::stage(), false);
    // The frame as the window shows it: the kept frame, or the window itself after a frame drawn
    // straight into it.
    SDL_Texture* kept = r->keptFrame();
    if (!kept && !r->keepsFrames()) {
        error = "the renderer keeps no frame";
        return "";
    }
    SDL_Rect shown{};
    SDL_RenderGetViewport(sdl, &shown);
    int w = shown.w, h = shown.h;
    if (kept) SDL_QueryTexture(kept, nullptr, nullptr, &w, &h);
    auto read = [&](SDL_Texture* from, std::vector<Uint32>& out) {
        out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        SDL_SetRenderTarget(sdl, from);
        const int status =
            SDL_RenderReadPixels(sdl, from ? nullptr : &shown, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        SDL_SetRenderTarget(sdl, nullptr);
        return status == 0;
    };
    std::vector<Uint32> changed, whole;
    SDL_Texture* full = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    bool ok = full && read(kept, changed);
    if (ok) {
        // The whole frame as SDL draws it, every scaled picture stretched as it goes: a fitted
        // copy must hold the very pixels of the stretch it stands in for.
        SDL_SetRenderTarget(sdl, full);
        r->setFitting(false);
        r->drawFrame(engine::stage());
        r->setFitting(true);
        SDL_SetRenderTarget(sdl, nullptr);
        ok = read(full, whole);
    }
    if (full) SDL_DestroyTexture(full);
    if (!ok) {
        error = std::string("cannot read the frames back: ") + SDL_GetError();
        return "";
    }
    // How many pixels differ, where, and by how much at most in one channel.
    long differing = 0;
    int x0 = w, y0 = h, x1 = -1, y1 = -1, most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = changed[static_cast<size_t>(y) * w + x],
                         b = whole[static_cast<size_t>(y) * w + x];
            if (a == b) continue;
            ++differing;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                               static_cast<int>((b >> shift) & 0xFF)));
        }
    char out[256];
    std::snprintf(
        out, sizeof out,
        "{\"drawn\": %s, \"partial\": %s, \"share\": %.4f, \"differing\": %ld, \"where\": [%d, %d, %d, "
        "%d], \"most\": %d, \"fitted\": %zu}",
        drew ? "true" : "false", r->changeStats().partial > partialBefore ? "true" : "false",
        drew ? r->changeStats().lastShare : 0.0, differing, x0, y0, x1, y1, most, r->fittedPictures());
    return out;
}

bool App::handleSdlEvent(const SDL_Event& ev) {
    double now = timeline().now();
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!impl_->suspended) {
                impl_->suspended = true;
                deliverSystemEvent(SystemEvent::ApplicationSuspend);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (impl_->suspended) {
                impl_->suspended = false;
                deliverSystemEvent(SystemEvent::ApplicationResume);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            // Textures drawn into lost what they held: the kept frame and the baked pictures.
            if (impl_->renderer) impl_->renderer->targetsLost();
            impl_->mustRedraw = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                impl_->layoutWindow();
                impl_->mustRedraw = true;
            } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                       ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                impl_->mustRedraw = true;
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !impl_->suspended) {
                impl_->suspended = true;
                deliverSystemEvent(SystemEvent::ApplicationSuspend);
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && impl_->suspended) {
                impl_->suspended = false;
                deliverSystemEvent(SystemEvent::ApplicationResume);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            SDL_Keycode k = ev.key.keysym.sym;
            const KeyPhase phase = ev.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
            if (k == SDLK_F11) {
                if (phase == KeyPhase::Down) impl_->toggleFullscreen();
                break;
            }
            deliverKey(keyEventFor(k, phase));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            impl_->mouseDown = true;
            touches().dispatch(TouchPhase::Began, 0, impl_->toContent(ev.button.x, ev.button.y), now);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
            touches().dispatch(TouchPhase::Moved, 0, impl_->toContent(ev.motion.x, ev.motion.y), now);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                !impl_->mouseDown)
                break;
            impl_->mouseDown = false;
            touches().dispatch(TouchPhase::Ended, 0, impl_->toContent(ev.button.x, ev.button.y), now);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            const double notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            deliverWheel(engine::stage(), impl_->toContent(mx, my), notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const ScreenMetrics& m = sys().screen();
            Point p{ev.tfinger.x * m.pixelWidth / m.scale, ev.tfinger.y * m.pixelHeight / m.scale};
            auto it = impl_->fingers.find(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                int id = impl_->nextFinger++;
                impl_->fingers[ev.tfinger.fingerId] = id;
                touches().dispatch(TouchPhase::Began, id, p, now);
            } else if (it != impl_->fingers.end()) {
                bool up = ev.type == SDL_FINGERUP;
                touches().dispatch(up ? TouchPhase::Ended : TouchPhase::Moved, it->second, p, now);
                if (up) impl_->fingers.erase(it);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

namespace {
// Decoded pictures are large blocks that live from one screen to the next. The C library's
// default raises its threshold for giving such blocks their own mappings each time one is freed,
// after which they come from the heap and the holes they leave stay resident: a run through fifty
// levels grew by half its size. A fixed threshold returns every picture's memory when it goes.
void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
}  // namespace

int App::run(const AppOptions& options, const std::function<void()>& onStart) {
    returnLargeBlocksToTheSystem();
    if (options.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "zorvel: %s\n%s", options.error.c_str(), commandLineHelp().c_str());
        return 2;
    }
    if (options.headless) {
        std::error_code ec;
        if (options.script != "-" && !std::filesystem::is_regular_file(options.script, ec)) {
            std::fprintf(stderr, "zorvel: cannot open script %s\n", options.script.c_str());
            return 1;
        }
    }
    shutdown();
    auto finish = [this](int status) { return finishRun(status); };
    if (auto e = impl_->setup(*this, options, false); !e.empty()) {
        std::fprintf(stderr, "zorvel: %s\n", e.c_str());
        return finish(1);
    }
    // The game cannot go on without its storage: the log says why, and a window shows the
    // player's text before the game exits.
    auto stopFatally = [this, headless = options.headless](const FatalError& e) {
        std::fprintf(stderr, "zorvel: %s\n", e.what());
        if (!headless && impl_->window)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zorvel",
                                     e.playerText().empty() ? e.what() : e.playerText().c_str(),
                                     impl_->window);
    };
    try {
        if (onStart) onStart();
        deliverSystemEvent(SystemEvent::ApplicationStart);
    } catch (const FatalError& e) {
        stopFatally(e);
        shutdown();
        return 1;
    } catch (const std::exception& e) {
        // A broken install (a missing asset) stops the game before the player sees anything.
        std::fprintf(stderr, "zorvel: %s\n", e.what());
        return finish(1);
    }

    int status = 0;
    if (options.headless) {
        std::string err = runScript(options.script);
        if (!err.empty()) {
            std::fprintf(stderr, "zorvel: %s\n", err.c_str());
            status = 1;
        }
    } else {
        // A step of the game that fails (a screen that is not there) is reported and the window
        // stays, with everything the player did already saved, instead of vanishing.
        auto keepGoing = [](const auto& step) {
            try {
                step();
            } catch (const FatalError&) {
                throw;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "zorvel: %s\n", e.what());
            }
        };
        // What the loop keeps from one step to the next. It lives on the heap: where the page
        // owns the loop, this function's frame is gone before the first step runs.
        struct LoopState {
            Uint64 freq = SDL_GetPerformanceFrequency();
            Uint64 last = SDL_GetPerformanceCounter();
            bool drawnOnce = false;
            double plannedWait = 0;  // ms the loop meant to sleep before this step
            SDL_Event ev{};
            bool wokenBy = false;             // `ev` holds the event that ended the last sleep
            std::string nextCause = "start";  // why the next step runs, when tracing
            bool quit = false;
            int status = 0;
        };
        auto state = std::make_shared<LoopState>();
        // Other threads (sound that ended, SDK answers) wake the loop with an event of its own.
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        impl_->wakeEvent = wakeEvent;
        if (wakeEvent != static_cast<Uint32>(-1))
            setGameThreadWaker([wakeEvent] {
                SDL_Event e{};
                e.type = wakeEvent;
                SDL_PushEvent(&e);
            });
        // Sleeps until an event the game needs or until `wait` ms have passed (no limit without
        // one); true when `ev` holds such an event. Events nobody needs are read and slept through.
        auto sleepUntilNeeded = [this, state](std::optional<double> wait) {
            SDL_Event& ev = state->ev;
            const Uint64 freq = state->freq;
            const Uint64 from = SDL_GetPerformanceCounter();
            for (;;) {
                bool got = false;
                if (wait) {
                    const double left = *wait - (SDL_GetPerformanceCounter() - from) * 1000.0 / freq;
                    got = SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(std::max(left, 0.0)))) != 0;
                    if (!got) return false;
                } else if (SDL_WaitEvent(&ev) == 0) {
                    return false;
                }
                if (!impl_->ignorable(ev)) return true;
                if (impl_->tracing) ++impl_->wakeCauses["ignored " + impl_->eventName(ev)];
                if (wait && (SDL_GetPerformanceCounter() - from) * 1000.0 / freq >= *wait) return false;
            }
        };
        // One step of the window loop; false once the game is to end. Where the platform owns
        // the loop (a browser page), `mayWait` is false and the step never sleeps: the page
        // calls it again at its next frame.
        auto step = [this, state, keepGoing, sleepUntilNeeded, stopFatally](bool mayWait) -> bool {
            LoopState& loop = *state;
            bool& quit = loop.quit;
            SDL_Event& ev = loop.ev;
            bool& wokenBy = loop.wokenBy;
            double& plannedWait = loop.plannedWait;
            std::string& nextCause = loop.nextCause;
            try {
                if (quit || sys().exitRequested()) return false;
                Uint64 frameStart = SDL_GetPerformanceCounter();
                ++impl_->loopSteps;
                if (impl_->tracing) ++impl_->wakeCauses[wokenBy ? impl_->eventName(ev) : nextCause];
                if (wokenBy) {
                    keepGoing([&] {
                        if (!handleSdlEvent(ev)) quit = true;
                    });
                    wokenBy = false;
                }
                while (!quit && SDL_PollEvent(&ev)) {
                    keepGoing([&] {
                        if (!handleSdlEvent(ev)) quit = true;
                    });
                }
                if (quit) return false;
                Uint64 nowCounter = SDL_GetPerformanceCounter();
                // A long stall (a debugger, a suspended laptop) must not fast-forward the game;
                // a sleep the loop chose itself is real time the clock must keep.
                double elapsed = std::min(plannedWait + 100.0, (nowCounter - loop.last) * 1000.0 / loop.freq);
                loop.last = nowCounter;
                keepGoing([&] { runPostedTasks(); });
                keepGoing([&] { timeline().advance(elapsed); });
                audio().update();

                // Draw only the pixels that changed, and present only when some did. A hidden or
                // minimised window draws nothing at all, and what moves only to be seen waits.
                const Uint32 flags = impl_->window ? SDL_GetWindowFlags(impl_->window) : 0;
                const bool hidden = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
                setWindowHidden(hidden);
                if (!hidden) {
                    impl_->followOutputSize();
                    if (impl_->renderer->drawChanges(engine::stage(), !loop.drawnOnce || impl_->mustRedraw)) {
                        SDL_RenderPresent(impl_->sdlRenderer);
                        ++impl_->framesPresented;
                        if (impl_->onPresented) impl_->onPresented();
                    }
                    loop.drawnOnce = true;
                    impl_->mustRedraw = false;
                }
                // Pictures decoded ahead for the screen to come become textures while this one
                // waits, a few milliseconds a step, instead of all in the frame of the tap that
                // opens that screen.
                const bool uploading = !hidden && impl_->renderer->uploadDecodedFor(kUploadMsPerStep);

                if (sys().exitRequested()) return false;
                if (!mayWait) return true;
                // Something moving or a finger down: the next frame at the frame rate (vsync may
                // already have waited). Otherwise sleep until an event or the next timer.
                const std::optional<double> idle = timeline().idleFor();
                const double spent = (SDL_GetPerformanceCounter() - frameStart) * 1000.0 / loop.freq;
                const double frameMs = impl_->frameMs();
                if (!hidden && ((idle && *idle < frameMs) || impl_->touching())) {
                    if (impl_->tracing)
                        nextCause =
                            impl_->touching() ? "frame: finger down" : "frame: " + timeline().nextDue();
                    plannedWait = std::max(0.0, frameMs - spent);
                    if (spent < frameMs - 1) {
                        // A press, a release or a key is taken at once rather than after the rest
                        // of the frame, so the screen it opens comes up to a frame sooner. Anything
                        // else (the pointer dragging) waits out the frame, so that a fast mouse
                        // does not step the loop faster.
                        wokenBy = sleepUntilNeeded(frameMs - spent);
                        const double now = (SDL_GetPerformanceCounter() - frameStart) * 1000.0 / loop.freq;
                        if (wokenBy && !impl_->takenAtOnce(ev) && now < frameMs - 1)
                            SDL_Delay(static_cast<Uint32>(frameMs - now));
                    }
                } else {
                    // Hidden, the game's moving pieces go on at a few steps a second.
                    std::optional<double> wait = idle && hidden ? std::max(*idle, 250.0) : idle;
                    // The workers wake nobody: while they decode, the loop looks each frame.
                    const bool polling = uploading && (!wait || *wait > frameMs);
                    if (polling) wait = frameMs;
                    plannedWait = wait ? *wait : 0;
                    if (impl_->tracing)
                        nextCause = polling ? "uploading decoded pictures"
                                            : (hidden ? "hidden: " : "") + timeline().nextDue();
                    // The event that ended the sleep is handled first in the next step (pushing it
                    // back could put it behind SDL's own bookkeeping of what a poll has seen).
                    wokenBy = sleepUntilNeeded(wait);
                }
                return true;
            } catch (const FatalError& e) {
                stopFatally(e);
                loop.status = 1;
            } catch (const std::exception& e) {
                // Thrown from game code mid-run: say what it was and end, rather than abort.
                std::fprintf(stderr, "zorvel: %s\n", e.what());
                loop.status = 1;
            }
            return false;
        };
        return runWindowLoop(step, [this, state] { return endRun(state->status, false); });
    }
    return endRun(status, options.headless);
}

// Ends the run: a headless run leaves nothing behind in the temporary directory it made.
int App::finishRun(int status) {
    const std::filesystem::path temporary = impl_->temporaryDataDir;
    shutdown();
    impl_->temporaryDataDir.clear();
    if (!temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary, ec);
    }
    return status;
}

int App::endRun(int status, bool headless) {
    setGameThreadWaker(nullptr);
    if (impl_->traceToStderr && !headless) {
        std::fprintf(stderr,
                     "zorvel: the window's loop took %llu steps and showed %llu frames; why it woke:\n",
                     static_cast<unsigned long long>(impl_->loopSteps),
                     static_cast<unsigned long long>(impl_->framesPresented));
        for (const auto& [cause, n] : impl_->wakeCauses)
            std::fprintf(stderr, "%10llu  %s\n", static_cast<unsigned long long>(n), cause.c_str());
    }
    // Screens end before the exit event, so what they write on the way out still reaches the
    // game's storage, which the exit handlers close.
    scenes().removeAll();
    deliverSystemEvent(SystemEvent::ApplicationExit);
    return finishRun(status);
}

}  // namespace engine
