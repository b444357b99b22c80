#pragma once
// Waiting for a child process with a deadline. A child that hangs (a lock it inherited mid-use,
// a file that blocks) must fail its test with a message, not hold the whole run until someone
// kills it by hand. Past the deadline the child is killed and reaped.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace zorvel_test {

// Long enough for the slowest honest child (a whole start under the sanitizers on a loaded
// machine), short enough that a hang is reported while someone still waits for the run.
inline constexpr std::chrono::seconds kChildDeadline{180};
using Deadline = std::chrono::steady_clock::time_point;
inline Deadline childDeadline(std::chrono::milliseconds limit = kChildDeadline) {
    return std::chrono::steady_clock::now() + limit;
}

struct ChildEnd {
    bool inTime = false;  // ended by itself before the deadline
    int status = 0;       // waitpid's status when it did
    // Exited with status 0.
    bool succeeded() const { return inTime && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // What a failed test says about how the child ended.
    std::string describe() const {
        if (!inTime) return "the child hung and was killed at the deadline";
        if (WIFSIGNALED(status)) return "the child was killed by signal " + std::to_string(WTERMSIG(status));
        return "the child exited with status " + std::to_string(WEXITSTATUS(status));
    }
};

// Waits for `pid` until `deadline`; a child still running then is killed.
inline ChildEnd waitForChild(pid_t pid, Deadline deadline = childDeadline()) {
    auto pause = std::chrono::milliseconds(1);
    ChildEnd end;
    while (true) {
        const pid_t got = ::waitpid(pid, &end.status, WNOHANG);
        if (got == pid) {
            end.inTime = true;
            return end;
        }
        if (got < 0 && errno != EINTR) return end;  // not our child, or already reaped
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            return end;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Reads what the child writes to `fd` until it closes its end, `atMost` bytes have come or
// `deadline` has passed (then the reading stops and a wait with the same deadline reports the hang).
inline std::string readFromChild(int fd, Deadline deadline, std::size_t atMost = std::string::npos) {
    std::string out;
    char buffer[4096];
    while (out.size() < atMost) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, atMost - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// The last whole int of those a child wrote one after another (its last report), or `none`.
inline int lastIntFrom(const std::string& bytes, int none = 0) {
    const std::size_t whole = bytes.size() / sizeof(int);
    if (whole == 0) return none;
    int last = none;
    std::memcpy(&last, bytes.data() + (whole - 1) * sizeof(int), sizeof(int));
    return last;
}

}  // namespace zorvel_test
