#include "platform/sdk/localReminderService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
    std::ifstream in(file(), std::ios::binary);
    if (!in) return state;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return state;
    if (doc.contains("scheduled")) state.scheduled = fromJson(doc["scheduled"]);
    if (doc.contains("delivered")) state.delivered = fromJson(doc["delivered"]);
    return state;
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

void LocalReminderService::deliverDue(State& state, std::int64_t now) {
    std::vector<ScheduledReminder> waiting;
    for (ScheduledReminder& r : state.scheduled) (r.fireAt <= now ? state.delivered : waiting).push_back(r);
    state.scheduled = std::move(waiting);
    std::stable_sort(
        state.delivered.begin(), state.delivered.end(),
        [](const ScheduledReminder& a, const ScheduledReminder& b) { return a.fireAt < b.fireAt; });
    // Only the latest deliveries are worth keeping; the file must not grow with every day played.
    constexpr size_t kKeptDeliveries = 50;
    if (state.delivered.size() > kKeptDeliveries)
        state.delivered.erase(state.delivered.begin(), state.delivered.end() - kKeptDeliveries);
}

void LocalReminderService::schedule(double secondsFromNow, const NotificationOptions& options) {
    const std::int64_t now = sys().nowSeconds();
    State state = load();
    deliverDue(state, now);
    ScheduledReminder r;
    // A delay past ten years (or not a number) is taken as ten years, so the sum cannot overflow.
    constexpr double kLongest = 10.0 * 366 * 24 * 3600;
    const double delay = std::isfinite(secondsFromNow) ? std::clamp(secondsFromNow, 0.0, kLongest) : kLongest;
    r.fireAt = now + static_cast<std::int64_t>(std::llround(delay));
    r.alert = options.alert;
    r.badge = options.badge;
    r.sound = options.sound;
    state.scheduled.push_back(std::move(r));
    save(state);
}

void LocalReminderService::cancelAll() {
    State state = load();
    deliverDue(state, sys().nowSeconds());
    state.scheduled.clear();
    save(state);
}

std::vector<ScheduledReminder> LocalReminderService::scheduled() {
    State state = load();
    deliverDue(state, sys().nowSeconds());
    save(state);
    return state.scheduled;
}

std::vector<ScheduledReminder> LocalReminderService::delivered() {
    State state = load();
    deliverDue(state, sys().nowSeconds());
    save(state);
    return state.delivered;
}

}  // namespace engine::sdk
