#pragma once
// System information and services: device, screen, directories, addresses, mail, exit, the wall
// clock, the seeded random source and the TCP reachability probe.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace engine {

// Insets of the screen that notches and home indicators cover, in content units.
struct SafeArea {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The letterbox of a screen: content space 320 x 480 scaled uniformly, aligned left and top.
struct ScreenMetrics {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1;            // pixels per content unit = min(pw / 320, ph / 480)
    double contentWidth = 320;   // W: the whole visible screen in content units
    double contentHeight = 480;  // H
    double halfWidth = 160;      // HW: the screen centre
    double halfHeight = 240;     // HH
    // Content point of a pixel, and the pixel of a content point (content (0, 0) is pixel (0, 0)).
    double toContent(double pixels) const { return pixels / scale; }
    double toPixels(double units) const { return units * scale; }
};
ScreenMetrics computeScreenMetrics(int pixelWidth, int pixelHeight);

// Thrown by requireAsset (and reported by the app at start-up) when an asset file is missing.
class MissingAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Thrown when the game cannot go on without losing the player's progress (its data cannot be
// stored): what() is the line for the log, `playerText` what a window shows before the game
// exits with a failure status.
class FatalError : public std::runtime_error {
public:
    FatalError(const std::string& log, std::string playerText)
        : std::runtime_error(log), playerText_(std::move(playerText)) {}
    const std::string& playerText() const { return playerText_; }

private:
    std::string playerText_;
};
// The full path of a resource file that the game cannot run without; throws MissingAssetError
// naming the file when it is not there.
std::filesystem::path requireAsset(const std::string& relativePath);

// A write past a file-size limit (a quota, or a limit the player's shell set) kills a process
// with SIGXFSZ by default. Ignored, the write fails with EFBIG instead and takes the path of a
// full disk. The app does this before anything runs.
void ignoreFileSizeSignal();

// The one seeded random source of the game.
class Random {
public:
    void seed(std::uint64_t s) { engine_.seed(s); }
    int nextInt(int lo, int hi);  // inclusive both ends; lo when hi < lo
    double nextDouble();          // [0, 1)
private:
    std::mt19937_64 engine_{1};
};

class System {
public:
    std::string platform() const { return platform_; }  // "android", "ios", or the desktop's own name
    std::string model() const { return model_; }
    std::string platformVersion() const { return platformVersion_; }
    std::string appVersion() const { return appVersion_; }
    std::optional<int> androidVersionCode() const { return versionCode_; }
    std::string environment() const { return environment_; }  // "device" or "simulator"

    const ScreenMetrics& screen() const { return screen_; }
    SafeArea safeArea() const { return safeArea_; }
    double dpi() const { return dpi_; }

    std::filesystem::path resourceDir() const { return resourceDir_; }    // read-only assets
    std::filesystem::path documentsDir() const { return documentsDir_; }  // writable, created on demand
    std::filesystem::path resourcePath(const std::string& relative) const { return resourceDir_ / relative; }
    std::filesystem::path documentsPath(const std::string& relative) const;

    // Opens an address with the desktop's handler (headless: only remembered).
    bool openURL(const std::string& url);
    // Opens a new mail to `to` with subject and body, as a percent-encoded mailto: address.
    bool showMailComposer(const std::string& to, const std::string& subject, const std::string& body);
    static std::string mailtoAddress(const std::string& to, const std::string& subject,
                                     const std::string& body);
    const std::string& lastOpenedURL() const { return lastURL_; }

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool statusBarHidden() const { return statusBarHidden_; }

    // Wall clock in whole seconds since 1970; tests and the driver can pin it.
    std::int64_t nowSeconds() const;
    void setWallClock(std::optional<std::int64_t> seconds) { fixedNow_ = seconds; }

    Random& random() { return random_; }

    // Opens a TCP connection to host:port and closes it again; true when it connected within
    // `timeoutMs`. Blocks the caller for at most that long.
    static bool tcpProbe(const std::string& host, int port, int timeoutMs);

    // Filled by the app from the command line and the window (and by tests).
    struct Config {
        std::string platform;
        std::string model;
        std::string platformVersion;
        std::string appVersion;
        std::optional<int> versionCode;
        std::string environment;
        int pixelWidth = 0;
        int pixelHeight = 0;
        SafeArea safeAreaPixels;  // in pixels; converted to content units
        double dpi = 0;
        std::filesystem::path resourceDir;
        std::filesystem::path documentsDir;
        bool headless = false;
    };
    void configure(const Config& c);
    bool headless() const { return headless_; }

private:
    std::string platform_, model_, platformVersion_, appVersion_, environment_;
    std::optional<int> versionCode_;
    ScreenMetrics screen_;
    SafeArea safeArea_;
    double dpi_ = 0;
    std::filesystem::path resourceDir_, documentsDir_;
    std::string lastURL_;
    bool exitRequested_ = false;
    bool statusBarHidden_ = false;
    bool headless_ = false;
    std::optional<std::int64_t> fixedNow_;
    Random random_;
};

System& sys();

}  // namespace engine
