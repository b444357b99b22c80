#pragma once
// The desktop's local-notification service: the schedule lives in "reminders.json" of the
// documents directory, so it survives the game's exit as a phone's would. A reminder whose time
// has come counts as delivered and moves to the delivered list the next time the file is touched.
// The file is read once and the schedule kept in memory; each change is stored at once, or once
// at the end of a batch of changes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/localNotifications.h"

namespace engine::sdk {

struct ScheduledReminder {
    std::int64_t fireAt = 0;  // wall-clock seconds since 1970
    std::string alert;
    int badge = 0;
    std::string sound;
};

class LocalReminderService : public LocalNotifications {
public:
    static constexpr const char* kFileName = "reminders.json";

    LocalReminderService() = default;
    explicit LocalReminderService(std::filesystem::path file) : file_(std::move(file)) {}

    void schedule(double secondsFromNow, const NotificationOptions& options) override;
    void cancelAll() override;
    void beginChanges() override;
    void endChanges() override;

    // The schedule and the delivered reminders as of the wall clock now.
    std::vector<ScheduledReminder> scheduled();
    std::vector<ScheduledReminder> delivered();
    std::filesystem::path file() const;

private:
    struct State {
        std::vector<ScheduledReminder> scheduled;
        std::vector<ScheduledReminder> delivered;
    };
    // The schedule as of the wall clock now, read from the file on first use (and again when the
    // file's place changes, as it does when a test starts the app over another directory).
    State& current();
    State load() const;
    // Stores the schedule now, or at the end of the batch under way.
    void changed();
    void save(const State& state) const;
    // Moves every reminder that is due by now into the delivered list; true when any moved.
    static bool deliverDue(State& state, std::int64_t now);

    std::optional<std::filesystem::path> file_;
    std::optional<State> state_;
    std::filesystem::path loadedFrom_;
    int batches_ = 0;
    bool unsaved_ = false;
};

}  // namespace engine::sdk
