#pragma once
// The application: command line, window or headless run, the main loop on the app clock, system
// events and keys, and the script driver that runs the game without a window.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/globals.h"
#include "platform/scenes.h"
#include "platform/system.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Renderer;

enum class SystemEvent { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };

enum class KeyPhase { Down, Up };
struct KeyEvent {
    // "back" for Escape, Backspace and the Android back key; others as SDL names them.
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
    // The key as SDL names it ("Escape", "Backspace", "Return", "5"), also for the back keys, so
    // a screen that takes typed keys can tell Backspace from Escape.
    std::string sdlName{};
};

// The event for an SDL key code: Escape, Backspace and the Android back key are the back key.
KeyEvent keyEventFor(int sdlKeyCode, KeyPhase phase);

// Parsed command line.
struct AppOptions {
    bool headless = false;
    std::string script;   // --script FILE (headless driver)
    int screenWidth = 0;  // --screen WxH in pixels; 0 = a default that fits the desktop
    int screenHeight = 0;
    std::string platform;                      // --platform android|ios|<name>
    std::string dataDir;                       // --data-dir DIR (documents directory)
    std::string resourceDir;                   // --resources DIR (asset tree)
    std::optional<std::uint64_t> seed;         // --seed N
    SafeArea safeAreaPixels;                   // --safe-area TOP,BOTTOM[,LEFT,RIGHT] (pixels)
    std::string environment = "device";        // --environment device|simulator
    std::optional<int> versionCode;            // --version-code N (what an Android build reports)
    std::optional<std::int64_t> clock;         // --clock SECONDS: the wall clock pinned from the start
    bool help = false;                         // --help
    std::map<std::string, std::string> extra;  // other --key value (or --key=value) pairs, for game modules
    std::string error;                         // set when the command line is unusable

    // Set by the program rather than the command line: who the app is.
    std::string title = "app";        // window title
    std::string appVersion{};         // what the system services report as the app's version
    std::string installName = "app";  // the folder under share/ an installed copy keeps its files in
    std::string resourceMarker{};     // a file every complete asset tree holds
    std::string iconFile{};           // the window's icon, relative to the asset tree
    int fps = 60;
};
// Parses the arguments after the program name.
AppOptions parseCommandLine(const std::vector<std::string>& args);
// The options' help text.
std::string commandLineHelp();
// Whether safe-area insets leave enough of a screen of that many pixels to play on.
bool safeAreaFits(const SafeArea& insets, int pixelWidth, int pixelHeight);

// One command of the headless driver: words after the command name. Returns "" on success or a
// message naming what went wrong; `output` may receive text (dumps) to print.
using DriverCommand = std::function<std::string(const std::vector<std::string>& args, std::string& output)>;

class App {
public:
    // Runs the game: sets up the platform from the options, calls `onStart` (which installs the
    // game's handlers and scenes), delivers ApplicationStart, then loops until exit. Returns the
    // process exit status (non-zero when the driver's script failed or the install is broken).
    int run(const AppOptions& options, const std::function<void()>& onStart);

    // Sets up a headless app for in-process tests without a loop: the same stage, scenes,
    // timeline and driver commands.
    void startHeadless(const AppOptions& options);
    void shutdown();

    Group& stage();
    void onSystemEvent(std::function<void(SystemEvent)> handler);
    // Key handlers return true when they consumed the key.
    void onKey(std::function<bool(const KeyEvent&)> handler);
    void deliverSystemEvent(SystemEvent e);
    bool deliverKey(const KeyEvent& e);
    // Installs the key handler that gives a key's "down" phase to the scenes: first to the shown
    // screen as a typed key, then the back key to its back action (always consumed) and Enter to
    // its default button. Its "up" phase and keys nobody wants pass.
    void routeBackKeyToScenes();
    // One SDL event as the window's loop handles it: system events, keys, mouse and fingers.
    // Returns false for the events that end the app.
    bool handleSdlEvent(const SDL_Event& event);

    // Driver: run one command line (e.g. "tap 160 240", "tapName playBtn", "advance 1000").
    std::string runCommand(const std::string& line, std::string* output = nullptr);
    // Runs a script file line by line; "" when every command succeeded.
    std::string runScript(const std::string& file);
    // Game modules add commands of their own (e.g. the simulated SDKs' answers).
    void addDriverCommand(const std::string& name, DriverCommand command, const std::string& help);
    std::string driverHelp() const;

    // Headless: advances the clock in frame steps of 1000/60 ms.
    void advance(double ms);
    // Frames the window's loop has drawn and shown since the run began (it draws none while
    // nothing on screen changes).
    std::uint64_t framesPresented() const;
    // Called on the game thread just after each frame a window presents (the window benchmark
    // reads the frame back and times first frames with it).
    void onFramePresented(std::function<void()> fn);
    // Steps the window's loop has taken since the run began: one for each wake from its sleep and
    // one for each frame while something moves. A still screen should take none.
    std::uint64_t loopSteps() const;
    // Why the loop took its steps, by cause ("event SDL_KEYDOWN", "timer src/x.cpp:40",
    // "frame: tween src/y.cpp:12", "frame: finger down", "wake: another thread"), counted only
    // while `traceWakes` is on (ZORVEL_TRACE_WAKES=1 turns it on from the start). Events nobody
    // needs (the mouse moving with no button down, the window moved) are read and slept through,
    // counted as "ignored <event>" without a step.
    void traceWakes(bool on);
    const std::map<std::string, std::uint64_t>& wakeCauses() const;
    // The options the app was started with.
    const AppOptions& options() const;
    // Renders what a player would see into a PNG file (works headless); "" or an error message.
    std::string screenshot(const std::string& file);
    // Draws `count` whole frames of the stage on the window's renderer, one after another, each
    // waited for to the last pixel; prints the median, the fastest and the slowest in ms. An
    // error without a window.
    std::string timeWholeFrames(int count, std::string& out);
    // Draws the frame as a window does (only where something changed since the last call, over
    // the frame it keeps) and a whole frame beside it, and compares their pixels (headless):
    // JSON with "partial" (drawn only in part), "share" (of the screen drawn) and "differing"
    // (pixels that are not the same), or an error message in `error`.
    std::string compareChangedFrame(std::string& error);
    // The driver's `bakeCheck`: JSON, how far a frame with baked groups is from one without.
    std::string compareBakedFrame(std::string& error);
    // The display tree and the scene names as JSON.
    std::string dumpTree() const;
    // Decodes an image file into the frame renderer's cache now, so that the frame that first
    // shows it does not pay for it; false when it cannot be loaded or nothing renders yet.
    bool preloadImage(const std::string& file);
    // Starts decoding an image file on a worker thread so that it is ready, or nearly, by the
    // frame that first shows it; false when nothing renders yet.
    bool decodeAhead(const std::string& file);
    // A picture asked for with decodeAhead needs no more decoding (true too when nothing renders).
    bool decodedAhead(const std::string& file) const;
    // Turns the pictures decoded so far into textures now, so that the frame that first draws
    // them does not (nothing when nothing renders).
    void uploadDecodedAhead();
    // The renderer that draws the app's frames (null before the start); benchmarks draw with it.
    Renderer* renderer();
    // The game's window (null headless) and where the game's picture lies in the renderer's
    // pixels, the letterbox the layout fits into the window: what the window's modes change.
    SDL_Window* window() const;
    Rect drawArea() const;

    App();
    ~App();

private:
    // What follows the window's loop: the exit event, then the platform closed down.
    int endRun(int status, bool headless);
    int finishRun(int status);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

App& app();

// Globals and ProtectedConstantError live in platform/globals.h (included above).

}  // namespace engine
