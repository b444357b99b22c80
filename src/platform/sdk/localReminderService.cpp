/*
 * Holds reminders in two lists, scheduled and delivered, and mirrors both in one JSON file. Calls
 * that use the lists get them from current(), which loads the file when needed and first moves due
 * reminders across, so a mere question can cause a write. Changes go through changed(), which
 * saves at once or, inside a batch, leaves a mark that the last endChanges() acts on. No timer
 * runs here: a reminder becomes delivered only when someone asks.
 */
#include "platform/sdk/localReminderService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/jsonNumber.h"
#include "platform/storage.h"
#include "platform/system.h"

namespace engine::sdk {

namespace {

nlohmann::json toJson(const std::vector<ScheduledReminder>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const ScheduledReminder& r : list)
        out.push_back({{"fireAt", r.fireAt}, {"alert", r.alert}, {"badge", r.badge}, {"sound", r.sound}});
    return out;
}

// A damaged file counts as an empty schedule; entries that do not fit are left out.
std::vector<ScheduledReminder> fromJson(const nlohmann::json& list) {
    std::vector<ScheduledReminder> out;
    if (!list.is_array()) return out;
    for (const auto& item : list) {
        const auto fireAt = json_number::member<std::int64_t>(item, "fireAt");
        // The time is the one field an entry must have; the others fall back to their defaults
        // when missing or of the wrong kind.
        if (!fireAt) continue;
        ScheduledReminder r;
        r.fireAt = *fireAt;
        if (item.contains("alert") && item["alert"].is_string()) r.alert = item["alert"].get<std::string>();
        if (auto badge = json_number::member<int>(item, "badge")) r.badge = *badge;
        if (item.contains("sound") && item["sound"].is_string()) r.sound = item["sound"].get<std::string>();
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

std::filesystem::path LocalReminderService::file() const {
    return file_ ? *file_ : sys().documentsPath(kFileName);
}

LocalReminderService::State LocalReminderService::load() const {
    State state;
    const std::optional<std::string> bytes = readPlayerFile(file());
    if (!bytes) return state;
    const nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setDamagedFileAside(file(), "it is not a schedule");
        return state;
    }
    if (doc.contains("scheduled")) state.scheduled = fromJson(doc["scheduled"]);
    if (doc.contains("delivered")) state.delivered = fromJson(doc["delivered"]);
    return state;
}

LocalReminderService::State& LocalReminderService::current() {
    const std::filesystem::path path = file();
    // The path is worked out on every call, so a moved documents directory is noticed and the
    // lists are read from the new place. The reference handed out refers to the state held here,
    // so a later reload changes what it shows.
    if (!state_ || loadedFrom_ != path) {
        state_ = load();
        loadedFrom_ = path;
        unsaved_ = false;
    }
    if (deliverDue(*state_, sys().nowSeconds())) changed();
    return *state_;
}

void LocalReminderService::changed() {
    unsaved_ = true;
    if (batches_ > 0) return;
    // Needs state_ to be filled: callers come through current() or, like endChanges(), test it
    // first.
    save(*state_);
    // A failed write is tried again with the next change; the schedule in memory stays right.
    unsaved_ = false;
}

void LocalReminderService::beginChanges() {
    ++batches_;
}

void LocalReminderService::endChanges() {
    // Batches nest by counting, so only the outermost end stores. An end without a beginning
    // leaves the count at zero rather than taking it below, which would upset the next batch.
    if (batches_ > 0) --batches_;
    if (batches_ == 0 && unsaved_ && state_) changed();
}

void LocalReminderService::save(const State& state) const {
    const std::filesystem::path path = file();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A failed write keeps the schedule that was there before.
    std::string error;
    if (!writeFileAtomically(
            path,
            nlohmann::json{{"scheduled", toJson(state.scheduled)}, {"delivered", toJson(state.delivered)}}
                .dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
            &error))
        std::fprintf(stderr, "zorvel: reminders not saved: %s\n", error.c_str());
}

bool LocalReminderService::deliverDue(State& state, std::int64_t now) {
    // Leaves early when nothing is due, so the caller does not rewrite the file on every question.
    // A reminder due exactly now counts as due.
    if (std::none_of(state.scheduled.begin(), state.scheduled.end(),
                     [now](const ScheduledReminder& r) { return r.fireAt <= now; }))
        return false;
    std::vector<ScheduledReminder> waiting;
    for (ScheduledReminder& r : state.scheduled) (r.fireAt <= now ? state.delivered : waiting).push_back(r);
    state.scheduled = std::move(waiting);
    // Oldest first, because the trimming below cuts from the front: of 53 deliveries the 3
    // earliest go. The stable sort keeps reminders of the same second in the order they were
    // added.
    std::stable_sort(
        state.delivered.begin(), state.delivered.end(),
        [](const ScheduledReminder& a, const ScheduledReminder& b) { return a.fireAt < b.fireAt; });
    // Only the latest deliveries are worth keeping; the file must not grow with every day played.
    constexpr size_t kKeptDeliveries = 50;
    if (state.delivered.size() > kKeptDeliveries)
        state.delivered.erase(state.delivered.begin(), state.delivered.end() - kKeptDeliveries);
    return true;
}

void LocalReminderService::schedule(double secondsFromNow, const NotificationOptions& options) {
    State& state = current();
    ScheduledReminder r;
    // A delay past ten years (or not a number) is taken as ten years, so the sum cannot overflow.
    constexpr double kLongest = 10.0 * 366 * 24 * 3600;
    // A negative delay becomes 0, so the reminder is due at once and the next current() delivers
    // it. A delay of 90.6 seconds is rounded to 91.
    const double delay = std::isfinite(secondsFromNow) ? std::clamp(secondsFromNow, 0.0, kLongest) : kLongest;
    r.fireAt = sys().nowSeconds() + static_cast<std::int64_t>(std::llround(delay));
    r.alert = options.alert;
    r.badge = options.badge;
    r.sound = options.sound;
    state.scheduled.push_back(std::move(r));
    changed();
}

void LocalReminderService::cancelAll() {
    // Asking for the state first moves due reminders to the delivered list, so only those still
    // waiting are dropped.
    State& state = current();
    if (state.scheduled.empty()) return;
    state.scheduled.clear();
    changed();
}

std::vector<ScheduledReminder> LocalReminderService::scheduled() {
    return current().scheduled;
}

std::vector<ScheduledReminder> LocalReminderService::delivered() {
    return current().delivered;
}

}  // namespace engine::sdk
