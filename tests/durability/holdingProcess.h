#pragma once
// A second process for the tests that need one to hold a lock while the code under test runs.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include "../support/childWait.h"

namespace zorvel::testing {

// A process that runs `work` and then holds on to what it took until the object goes.
class HoldingProcess {
public:
    explicit HoldingProcess(const std::function<bool()>& work) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char ok = work() ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
            char c;
            while (::read(release[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        ok_ = zorvel_test::readFromChild(ready[0], zorvel_test::childDeadline(), 1) == "y";
        ::close(ready[0]);
    }
    ~HoldingProcess() { letGo(); }
    bool holds() const { return ok_; }
    void letGo() {
        if (release_ < 0) return;
        ::close(release_);
        release_ = -1;
        const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid_);
        if (!end.inTime) ADD_FAILURE() << "the holding process: " << end.describe();
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool ok_ = false;
};

}  // namespace zorvel::testing
