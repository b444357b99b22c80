#pragma once
// The reminder module `notifications`: a week of daily reminders kept scheduled ahead in the
// system's local-notification service, replaced on every start and suspension of the game.

#include <string>

namespace zorvel {

class Notifications {
public:
    static constexpr int kReminders = 7;
    static constexpr double kDaySeconds = 86400;
    static inline const std::string kSound = "alarm.caf";

    // Cancels every scheduled reminder, then schedules the seven new ones.
    void resetOldAndCreateNewNotifications(const std::string& language);
    // Cancels, then schedules reminder i = 1 to 7 at i days from now, each with a text of its own
    // drawn at random.
    void creteNotifications(const std::string& language);
    void cancelAllNotifications();
};

// The shared module.
Notifications& notifications();

// The game's system-event handlers call these: start (before going to `launch`) and suspend both
// move the week of reminders to begin from now.
void onApplicationStartServices();
void onApplicationSuspendServices();

}  // namespace zorvel
