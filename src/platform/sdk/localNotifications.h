#pragma once
// The system's local-notification seam: schedule reminders some seconds ahead, cancel them all.
// The desktop build keeps the schedule in the documents directory.

#include <memory>
#include <string>

namespace engine::sdk {

struct NotificationOptions {
    std::string alert;
    int badge = 0;
    std::string sound;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void schedule(double secondsFromNow, const NotificationOptions& options) = 0;
    virtual void cancelAll() = 0;
    // Between these, a service that stores its schedule may keep the changes in memory and store
    // them once at the end: replacing a week of reminders is one write, not one per reminder.
    virtual void beginChanges() {}
    virtual void endChanges() {}
};

// Holds the service's changes for one store at the end of the scope.
class ScheduleChanges {
public:
    ScheduleChanges();
    ~ScheduleChanges();
    ScheduleChanges(const ScheduleChanges&) = delete;
    ScheduleChanges& operator=(const ScheduleChanges&) = delete;

private:
    std::shared_ptr<LocalNotifications> service_;
};

// The service in use: the one installed last, else the desktop's local schedule.
LocalNotifications& localNotifications();
void setLocalNotifications(std::shared_ptr<LocalNotifications> service);

}  // namespace engine::sdk
