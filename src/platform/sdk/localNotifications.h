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
};

// The service in use: the one installed last, else the desktop's local schedule.
LocalNotifications& localNotifications();
void setLocalNotifications(std::shared_ptr<LocalNotifications> service);

}  // namespace engine::sdk
