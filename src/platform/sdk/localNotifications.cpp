#include "platform/sdk/localNotifications.h"

#include "platform/sdk/localReminderService.h"

namespace engine::sdk {

namespace {
std::shared_ptr<LocalNotifications>& current() {
    // Kept to the very end: a desktop SDK may hold nodes on the stage.
    static auto* sdk = new std::shared_ptr<LocalNotifications>;
    return *sdk;
}
}  // namespace

LocalNotifications& localNotifications() {
    if (!current()) current() = std::make_shared<LocalReminderService>();
    return *current();
}

ScheduleChanges::ScheduleChanges() {
    localNotifications();
    service_ = current();  // the same service ends the changes, even if another is installed meanwhile
    service_->beginChanges();
}

ScheduleChanges::~ScheduleChanges() {
    service_->endChanges();
}

void setLocalNotifications(std::shared_ptr<LocalNotifications> sdk) {
    current() = std::move(sdk);
}

}  // namespace engine::sdk
