#pragma once
// The game binary run headless as a child process that reads its driver commands from a pipe,
// so a test can answer what each `dump` shows, and can kill the game at any moment.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorvel_test {

class GameProcess {
public:
    // Starts `binary --headless --script - --data-dir dataDir` with the extra options.
    GameProcess(const std::filesystem::path& binary, const std::filesystem::path& dataDir,
                const std::vector<std::string>& options = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Runs one command and returns what it printed once the game has done it; throws
    // DriverStopped (with the game's last words) when the command failed or the game is gone.
    std::string run(const std::string& line);
    // Closes the game's input and waits for it: its exit status, or 128 + the signal that ended it.
    int finish();
    // Kills the game at once (safe from another thread).
    void kill();
    pid_t pid() const { return pid_; }
    // What the game has written to its standard error so far (its log), for messages.
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::filesystem::path errFile_;
    std::string buffer_;
    long mark_ = 0;
    int status_ = -1;
};

}  // namespace zorvel_test
