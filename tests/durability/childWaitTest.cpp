// The tests' wait for a child process: a child that hangs is killed at the deadline and reported,
// so one stuck fork fails its test instead of holding the whole run.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "../support/childWait.h"

namespace {

using namespace std::chrono_literals;

// A child that never ends by itself, holding its end of a pipe open and writing nothing more.
pid_t hangingChild(int fds[2], const char* firstWords) {
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::write(fds[1], firstWords, std::strlen(firstWords)) < 0) ::_exit(3);
        while (true) ::pause();
    }
    ::close(fds[1]);
    return pid;
}

TEST(ChildWait, AHangingChildIsKilledAtTheDeadlineAndReported) {
    int fds[2];
    const pid_t pid = hangingChild(fds, "started");
    const auto deadline = zorvel_test::childDeadline(300ms);
    EXPECT_EQ(zorvel_test::readFromChild(fds[0], deadline), "started") << "the reading stops at the deadline";
    ::close(fds[0]);
    const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid, deadline);
    EXPECT_FALSE(end.inTime);
    EXPECT_FALSE(end.succeeded());
    EXPECT_NE(end.describe().find("hung"), std::string::npos) << end.describe();
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1) << "killed and reaped, not left behind";
    EXPECT_EQ(errno, ESRCH);
}

TEST(ChildWait, AChildThatEndsInTimeIsReportedAsItEnded) {
    struct Case {
        void (*body)();
        bool succeeded;
        const char* says;
    };
    const Case cases[] = {
        {[] { ::_exit(0); }, true, "status 0"},
        {[] { ::_exit(7); }, false, "status 7"},
        {[] { ::raise(SIGKILL); }, false, "signal 9"},
    };
    for (const Case& c : cases) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) c.body();
        const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid);
        EXPECT_TRUE(end.inTime) << c.says;
        EXPECT_EQ(end.succeeded(), c.succeeded) << c.says;
        EXPECT_NE(end.describe().find(c.says), std::string::npos) << end.describe();
    }
}

TEST(ChildWait, ReadingStopsAfterTheBytesAskedFor) {
    int fds[2];
    const pid_t pid = hangingChild(fds, "yes");
    EXPECT_EQ(zorvel_test::readFromChild(fds[0], zorvel_test::childDeadline(), 1), "y");
    ::close(fds[0]);
    EXPECT_FALSE(zorvel_test::waitForChild(pid, zorvel_test::childDeadline(50ms)).inTime);
}

}  // namespace
