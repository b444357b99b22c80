/*
 * Replaces the pending reminders with seven new ones, counted from the moment of the call. As
 * start and suspension both do this, a reminder is due only after the player has stayed away for a
 * day.
 */
#include "scripts/services/notifications.h"

#include "platform/sdk/localNotifications.h"
#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace zorvel {

Notifications& notifications() {
    static Notifications n;
    return n;
}

void Notifications::resetOldAndCreateNewNotifications(const std::string& language) {
    cancelAllNotifications();
    creteNotifications(language);
}

void Notifications::creteNotifications(const std::string& language) {
    cancelAllNotifications();
    for (int i = 1; i <= kReminders; ++i) {
        // Each draw is independent, so one text can turn up twice in a week.
        const int m = engine::sys().random().nextInt(1, kReminders);
        engine::sdk::NotificationOptions options;
        options.alert = translations().get("NotificationText" + std::to_string(m), language);
        options.badge = 0;
        options.sound = kSound;
        // Reminder 1 is due after 86400 seconds, reminder 7 after 604800.
        engine::sdk::localNotifications().schedule(kDaySeconds * i, options);
    }
}

void Notifications::cancelAllNotifications() {
    engine::sdk::localNotifications().cancelAll();
}

// The week is replaced as one change of the stored schedule, not one per reminder.
void onApplicationStartServices() {
    engine::sdk::ScheduleChanges oneStore;
    notifications().resetOldAndCreateNewNotifications(G_LNG);
}

void onApplicationSuspendServices() {
    // Has to be a named local: it must live until the function ends to span the cancelling and all
    // the scheduling.
    engine::sdk::ScheduleChanges oneStore;
    notifications().resetOldAndCreateNewNotifications(G_LNG);
}

}  // namespace zorvel
