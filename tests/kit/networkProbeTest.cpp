// The reachability probe against loopback only: a listening port, a closed port, and a listening
// port whose accept queue is full, so that its handshakes are never answered.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "scripts/core/f.h"

using namespace zorvel;

namespace {
// A loopback TCP socket bound to a free port, optionally listening.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
    explicit LoopbackSocket(bool listening, int backlog = 8) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (listening) listen(fd, backlog);
    }
    ~LoopbackSocket() {
        if (fd >= 0) close(fd);
    }
    int accepted() {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        timeval tv{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        int c = accept(fd, reinterpret_cast<sockaddr*>(&a), &len);
        if (c >= 0) close(c);
        return c >= 0 ? 1 : 0;
    }
};

// Connects without waiting, to fill a listener's accept queue.
int connectNonBlocking(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

bool probe(int port) {
    resetF();
    f().probeHost = "127.0.0.1";
    f().probePort = port;
    return f().checkNetworkConnection();
}
}  // namespace

TEST(NetworkProbe, ListeningPortIsReachableAndTheConnectionIsClosed) {
    LoopbackSocket server(true);
    EXPECT_TRUE(probe(server.port));
    ASSERT_EQ(server.accepted(), 1);
    // The probe's connection was closed at once: nothing is left in the queue.
    EXPECT_EQ(server.accepted(), 0);
}

TEST(NetworkProbe, ClosedPortIsUnreachable) {
    int port = LoopbackSocket(false).port;  // bound and released: nobody listens there
    EXPECT_FALSE(probe(port));
}

TEST(NetworkProbe, SilentAddressGivesUpWithinTwoSeconds) {
    // Backlog 0 with the queue filled: the kernel drops every further handshake unanswered.
    LoopbackSocket server(true, 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) fillers.push_back(connectNonBlocking(server.port));
    usleep(100000);

    auto start = std::chrono::steady_clock::now();
    bool reachable = probe(server.port);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int fd : fillers) close(fd);

    EXPECT_FALSE(reachable);
    EXPECT_GE(seconds, 1.5) << "the handshake was answered, so this did not test the time-out";
    EXPECT_LE(seconds, 2.5);
}
