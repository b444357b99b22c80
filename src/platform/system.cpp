#include "platform/system.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {
constexpr double kContentWidth = 320;
constexpr double kContentHeight = 480;
}  // namespace

ScreenMetrics computeScreenMetrics(int pixelWidth, int pixelHeight) {
    ScreenMetrics m;
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    if (pixelWidth <= 0 || pixelHeight <= 0) return m;  // no screen yet: keep the bare content area
    m.scale = std::min(pixelWidth / kContentWidth, pixelHeight / kContentHeight);
    m.contentWidth = pixelWidth / m.scale;
    m.contentHeight = pixelHeight / m.scale;
    m.halfWidth = m.contentWidth * 0.5;
    m.halfHeight = m.contentHeight * 0.5;
    return m;
}

std::filesystem::path requireAsset(const std::string& relativePath) {
    std::filesystem::path full = sys().resourcePath(relativePath);
    if (!fileReadable(full)) throw MissingAssetError("missing asset file: " + full.string());
    return full;
}

// The standard distributions may draw differently in each standard library; these two draw the
// same numbers from the same seed everywhere, so a seeded run replays on every platform.
int Random::nextInt(int lo, int hi) {
    if (hi < lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Draws past the largest whole multiple of the span are drawn again, so that every value is
    // equally likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                (std::numeric_limits<std::uint64_t>::max() % span + 1) % span;
    std::uint64_t draw = engine_();
    while (draw > limit) draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

double Random::nextDouble() {
    // The top 53 bits as a fraction: every double in [0, 1) with that spacing, equally likely.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::filesystem::path System::documentsPath(const std::string& relative) const {
    std::error_code ec;
    std::filesystem::create_directories(documentsDir_, ec);  // a failure shows up when the file is opened
    return documentsDir_ / relative;
}

bool System::openURL(const std::string& url) {
    lastURL_ = url;
    if (headless_) return true;
    // SDL starts xdg-open itself (no shell), with the address as a single argument.
    return SDL_OpenURL(url.c_str()) == 0;
}

namespace {
// RFC 6068: everything but the unreserved characters is percent-encoded, bytewise over UTF-8,
// and line breaks in a body travel as CR LF.
std::string percentEncode(const std::string& s, bool keepAt, bool crlf) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool unreserved = std::isalnum(c) && c < 0x80;
        unreserved = unreserved || c == '-' || c == '.' || c == '_' || c == '~' || (keepAt && c == '@');
        if (crlf && c == '\n' && (i == 0 || s[i - 1] != '\r')) {
            out += "%0D%0A";
        } else if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string System::mailtoAddress(const std::string& to, const std::string& subject,
                                  const std::string& body) {
    std::string url = "mailto:" + percentEncode(to, true, false);
    char sep = '?';
    if (!subject.empty()) {
        url += sep + std::string("subject=") + percentEncode(subject, false, false);
        sep = '&';
    }
    if (!body.empty()) url += sep + std::string("body=") + percentEncode(body, false, true);
    return url;
}

bool System::showMailComposer(const std::string& to, const std::string& subject, const std::string& body) {
    return openURL(mailtoAddress(to, subject, body));
}

std::int64_t System::nowSeconds() const {
    if (fixedNow_) return *fixedNow_;
    return static_cast<std::int64_t>(std::time(nullptr));
}

void System::configure(const Config& c) {
    platform_ = c.platform;
    model_ = c.model;
    platformVersion_ = c.platformVersion;
    appVersion_ = c.appVersion;
    versionCode_ = c.versionCode;
    environment_ = c.environment;
    screen_ = computeScreenMetrics(c.pixelWidth, c.pixelHeight);
    safeArea_ = {screen_.toContent(c.safeAreaPixels.top), screen_.toContent(c.safeAreaPixels.bottom),
                 screen_.toContent(c.safeAreaPixels.left), screen_.toContent(c.safeAreaPixels.right)};
    dpi_ = c.dpi;
    resourceDir_ = c.resourceDir;
    documentsDir_ = c.documentsDir;
    headless_ = c.headless;
    exitRequested_ = false;
    lastURL_.clear();
}

System& sys() {
    // Never destroyed: scenes still alive when the process ends (an in-process test that exits
    // with a level open) must find the engine they tear down with, whatever order the statics go in.
    static System& instance = *new System;
    return instance;
}

namespace {
using Clock = std::chrono::steady_clock;

// Name resolution can hang far beyond any time-out, so it runs on a thread of its own that the
// caller stops waiting for at the deadline (the thread finishes on its own and frees its state).
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    addrinfo* result = nullptr;
    ~Lookup() {
        if (result) freeaddrinfo(result);
    }
};

std::shared_ptr<Lookup> resolve(const std::string& host, int port, Clock::time_point deadline) {
    auto lookup = std::make_shared<Lookup>();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    std::string service = std::to_string(port);
    // Numeric addresses resolve at once, without a thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &lookup->result) == 0) {
        lookup->finished = true;
        return lookup;
    }
    lookup->result = nullptr;
    hints.ai_flags = AI_NUMERICSERV;
    std::thread([lookup, host, service, hints] {
        addrinfo* res = nullptr;
        int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->result = rc == 0 ? res : nullptr;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) return nullptr;
    return lookup;
}

// One non-blocking connect, waited for until the deadline; the socket is closed either way.
bool connectOne(const addrinfo* ai, Clock::time_point deadline) {
    int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, POLLOUT, 0};
            int n = poll(&p, 1, static_cast<int>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
            break;
        }
    }
    close(fd);
    return ok;
}
}  // namespace

bool System::tcpProbe(const std::string& host, int port, int timeoutMs) {
    if (port <= 0 || port > 65535 || timeoutMs <= 0) return false;
#if defined(__EMSCRIPTEN__)
    // A page opens no sockets: the browser's own word on whether it is online stands in.
    (void)host;
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto lookup = resolve(host, port, deadline);
    if (!lookup || !lookup->result) return false;
    for (const addrinfo* ai = lookup->result; ai; ai = ai->ai_next) {
        if (Clock::now() >= deadline) break;
        if (connectOne(ai, deadline)) return true;
    }
    return false;
}

void ignoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace engine
