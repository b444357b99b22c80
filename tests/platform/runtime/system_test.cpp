// Screen metrics, mailto addresses, the TCP probe, the wall clock and the random source.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "platform/system.h"

using engine::computeScreenMetrics;
using engine::System;

namespace {

// Screen pixels in, content size and pixels per content unit out. The expected scale is the
// smaller of pw/320 and ph/480: for 1080 x 1920 that is min(3.375, 4) = 3.375, giving a width of
// 320 and a height of 1920 / 3.375 = 568.89.
struct MetricsCase {
    int pw, ph;
    double w, h, scale;
};

TEST(ScreenMetrics, LetterboxFillsTheWholeScreenFromTheTopLeft) {
    const MetricsCase cases[] = {
        {1080, 1920, 320, 568.888889, 3.375},  // tall phone: the surplus lies below
        {1536, 2048, 360, 480, 4.266667},      // tablet: the surplus lies to the right
        {320, 480, 320, 480, 1},               // exactly the content area
        {640, 960, 320, 480, 2},
        {750, 1334, 320, 569.173333, 2.34375},
        {480, 854, 320, 569.333333, 1.5},
        {2048, 1536, 640, 480, 3.2},  // landscape
        {1, 1, 480, 480, 1.0 / 480},  // a square: the surplus lies to the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        auto m = computeScreenMetrics(c.pw, c.ph);
        EXPECT_NEAR(m.contentWidth, c.w, 1e-4);
        EXPECT_NEAR(m.contentHeight, c.h, 1e-4);
        EXPECT_NEAR(m.scale, c.scale, 1e-5);
        // Neither side may fall below the 320 x 480 content area. The tiny allowance covers
        // rounding when pixels are divided by the scale.
        EXPECT_GE(m.contentWidth, 320 - 1e-9);
        EXPECT_GE(m.contentHeight, 480 - 1e-9);
        EXPECT_NEAR(m.halfWidth, c.w / 2, 1e-4);
        EXPECT_NEAR(m.halfHeight, c.h / 2, 1e-4);
        // Content (W, H) is the bottom-right pixel corner.
        EXPECT_NEAR(m.toPixels(m.contentWidth), c.pw, 1e-6);
        EXPECT_NEAR(m.toPixels(m.contentHeight), c.ph, 1e-6);
    }
}

// Zero pixels would make the scale 0 and the content size a division by zero, so this input needs
// an answer of its own.
TEST(ScreenMetrics, NoScreenKeepsTheBareContentArea) {
    auto m = computeScreenMetrics(0, 0);
    EXPECT_EQ(m.contentWidth, 320);
    EXPECT_EQ(m.contentHeight, 480);
    EXPECT_EQ(m.scale, 1);
}

TEST(System, SafeAreaInsetsArriveInContentUnits) {
    System s;
    System::Config c;
    c.pixelWidth = 1080;
    c.pixelHeight = 1920;
    // The scale for this screen is 3.375, so 135 / 3.375 = 40 at the top and 67.5 / 3.375 = 20 at
    // the bottom.
    c.safeAreaPixels = {135, 67.5, 0, 0};
    s.configure(c);
    EXPECT_NEAR(s.safeArea().top, 40, 1e-9);
    EXPECT_NEAR(s.safeArea().bottom, 20, 1e-9);
}

TEST(System, DocumentsPathCreatesTheDirectoryOnDemand) {
    auto dir =
        std::filesystem::temp_directory_path() / ("zorvel-docs-" + std::to_string(::getpid())) / "nested";
    std::filesystem::remove_all(dir.parent_path());
    System s;
    System::Config c;
    c.documentsDir = dir;
    s.configure(c);
    // configure() only notes the directory; the first documentsPath() call makes it, parents
    // included.
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(s.documentsPath("zorvel.db"), dir / "zorvel.db");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir.parent_path());
}

// The first field present is introduced by "?" and the next by "&"; an empty field is left out, so
// a body without a subject takes the "?". In the recipient "@" stays as it is, but "+" becomes
// %2B.
TEST(System, MailtoEncodesEverythingButUnreservedCharacters) {
    struct Case {
        std::string to, subject, body, expected;
    };
    const Case cases[] = {
        {"help@zorvel.example", "", "", "mailto:help@zorvel.example"},
        {"a@b.c", "Ver: 1.32", "", "mailto:a@b.c?subject=Ver%3A%201.32"},
        // Separators of the address itself must not leak out of a field.
        {"a@b.c", "x&body=y", "?#%+=", "mailto:a@b.c?subject=x%26body%3Dy&body=%3F%23%25%2B%3D"},
        // UTF-8 bytes, upper-case hex.
        {"a@b.c", "Привет", "", "mailto:a@b.c?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
        // Line breaks in a body travel as CR LF, whether or not they came with a CR.
        {"a@b.c", "", "one\ntwo\r\nthree", "mailto:a@b.c?body=one%0D%0Atwo%0D%0Athree"},
        {"a+b@c.d", "s", "b", "mailto:a%2Bb@c.d?subject=s&body=b"},
        {"a@b.c", "-._~", "", "mailto:a@b.c?subject=-._~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(System::mailtoAddress(c.to, c.subject, c.body), c.expected) << c.subject << "|" << c.body;
    }
}

TEST(System, HeadlessOpenURLOnlyRemembersTheAddress) {
    System s;
    System::Config c;
    c.headless = true;
    s.configure(c);
    EXPECT_TRUE(s.showMailComposer("a@b.c", "Тема", "Текст"));
    EXPECT_EQ(s.lastOpenedURL(), System::mailtoAddress("a@b.c", "Тема", "Текст"));
}

TEST(System, WallClockCanBePinnedAndReleased) {
    System s;
    s.setWallClock(1700000000);
    EXPECT_EQ(s.nowSeconds(), 1700000000);
    s.setWallClock(std::nullopt);
    // Two seconds of slack, as the clock may tick between the two readings.
    EXPECT_NEAR(static_cast<double>(s.nowSeconds()), static_cast<double>(std::time(nullptr)), 2);
}

TEST(Random, SameSeedSameDrawsAndBoundsHold) {
    engine::Random a, b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 100; ++i) {
        // Whole numbers and fractions are drawn in turn, so the two generators must stay in step
        // across both kinds of draw. Both ends of nextInt are inclusive.
        int x = a.nextInt(1, 6);
        EXPECT_EQ(x, b.nextInt(1, 6));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
        double d = a.nextDouble();
        EXPECT_EQ(d, b.nextDouble());
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 1);
    }
    EXPECT_EQ(a.nextInt(5, 5), 5);
    EXPECT_EQ(a.nextInt(5, 2), 5);  // an empty range gives its lower end
}

// A loopback listener on a free port; `backlog` 0 with the queue filled makes a blackhole.
struct Listener {
    int fd = -1;
    int port = 0;
    // Port 0 lets the system pick a free port, so the number can only be read back after bind, and
    // in network byte order. Failed checks here do not stop the test, since gtest's fatal
    // assertions cannot be used in a constructor.
    explicit Listener(int backlog) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(fd, backlog), 0);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
};

// Uses the steady clock, so a change of the system time cannot distort a measurement.
double elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

TEST(TcpProbe, ListeningLoopbackPortAnswers) {
    // Nothing calls accept(): the system completes handshakes by itself while the backlog has
    // room, and 8 is ample for two probes.
    Listener l(8);
    EXPECT_TRUE(System::tcpProbe("127.0.0.1", l.port, 2000));
    // The name may also resolve to the IPv6 loopback address, where this IPv4 listener does not
    // answer.
    EXPECT_TRUE(System::tcpProbe("localhost", l.port, 2000));
}

TEST(TcpProbe, ClosedLoopbackPortFailsAtOnce) {
    // The listener serves only to learn a port number that was free a moment ago; it has to be
    // closed before the probe.
    int port;
    {
        Listener l(1);
        port = l.port;
    }  // closed again: nothing listens there now
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(System::tcpProbe("127.0.0.1", port, 2000));
    EXPECT_LT(elapsedMs(t0), 1000);  // refused, not timed out
}

TEST(TcpProbe, UnansweredConnectReturnsWithinItsTimeOut) {
    Listener l(0);
    // Fill the accept queue so that further handshakes go unanswered.
    std::vector<int> fillers;
    // With a backlog of 0, Linux still queues one connection, so four are more than enough. The
    // sockets are non-blocking because a connect left unanswered would otherwise hold up the test
    // itself.
    for (int i = 0; i < 4; ++i) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(l.port));
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(s);
    }
    // Gives the fillers' handshakes time to settle, so the queue is full before the probe starts.
    usleep(50000);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = System::tcpProbe("127.0.0.1", l.port, 300);
    double ms = elapsedMs(t0);
    EXPECT_FALSE(ok);
    // The lower bound shows that the probe really waited and was not refused; it sits a little
    // under 300 to allow for timer slack.
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 1000);
    for (int s : fillers) close(s);
}

TEST(TcpProbe, BadArgumentsFail) {
    EXPECT_FALSE(System::tcpProbe("127.0.0.1", 0, 100));
    // Cut to 16 bits, 70000 would become port 4464, so the range must be checked before the
    // conversion.
    EXPECT_FALSE(System::tcpProbe("127.0.0.1", 70000, 100));
    EXPECT_FALSE(System::tcpProbe("127.0.0.1", 80, 0));
}

}  // namespace
