#include "gameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "childWait.h"
#include "levelPlayer.h"

namespace zorvel_test {

GameProcess::GameProcess(const std::filesystem::path& binary, const std::filesystem::path& dataDir,
                         const std::vector<std::string>& options) {
    errFile_ =
        dataDir.parent_path() / (dataDir.filename().string() + ".stderr." + std::to_string(::getpid()) + "." +
                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::vector<std::string> args = {binary.string(), "--headless",    "--script", "-",
                                     "--data-dir",    dataDir.string()};
    args.insert(args.end(), options.begin(), options.end());
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipes for the game");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start the game");
    if (pid_ == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    ::signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
    // A game still running is killed first, so the wait cannot hang, and then reaped.
    if (status_ < 0) {
        kill();
        finish();
    }
    std::error_code ec;
    std::filesystem::remove(errFile_, ec);
}

std::string GameProcess::stderrText() const {
    std::ifstream f(errFile_);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string GameProcess::run(const std::string& line) {
    const std::string mark = "@@done " + std::to_string(++mark_);
    const std::string text = line + "\necho \"" + mark + "\"\n";
    if (in_ < 0 || ::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw DriverStopped("the game is gone before \"" + line + "\": " + stderrText());
    while (true) {
        const auto at = buffer_.find(mark + "\n");
        if (at != std::string::npos) {
            std::string out = buffer_.substr(0, at);
            buffer_.erase(0, at + mark.size() + 1);
            return out;
        }
        // A game that stops answering fails the command at the deadline instead of hanging the run.
        pollfd ready{out_, POLLIN, 0};
        int polled;
        do {
            polled = ::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kChildDeadline).count()));
        } while (polled < 0 && errno == EINTR);
        if (polled == 0)
            throw DriverStopped("the game did not answer \"" + line + "\" in time: " + stderrText());
        char chunk[65536];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) throw DriverStopped("the game stopped at \"" + line + "\": " + stderrText());
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

int GameProcess::finish() {
    if (status_ >= 0) return status_;
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    const ChildEnd end = waitForChild(pid_);
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    // A game that hung counts as killed, which is what the deadline did to it.
    const int status = end.status;
    if (!end.inTime)
        status_ = 128 + SIGKILL;
    else
        status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return status_;
}

void GameProcess::kill() {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGKILL);
}

}  // namespace zorvel_test
