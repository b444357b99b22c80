#include "platform/sdk/analyticsFileSink.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/system.h"

namespace engine::sdk {

std::filesystem::path AnalyticsFileSink::file() const {
    return file_ ? *file_ : sys().documentsPath(kFileName);
}

void AnalyticsFileSink::start(const AnalyticsStartOptions& options, std::function<void()> onStarted) {
    if (started_) return;
    options_ = options;
    // Set before the callback, so onStarted may already log.
    started_ = true;
    if (onStarted) onStarted();
}

void AnalyticsFileSink::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!started_) return;
    nlohmann::json line = {{"time", sys().nowSeconds()}, {"event", name}, {"params", params}};
    const std::filesystem::path path = file();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a parameter must not cost the event.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    // An event that cannot be written is lost, never the game's progress; say so once a session so a
    // full disk or a read-only folder does not fill the log.
    if (!out && !reportedFailure_) {
        reportedFailure_ = true;
        std::fprintf(stderr, "zorvel: cannot write analytics events to %s\n", path.string().c_str());
    }
}

}  // namespace engine::sdk
