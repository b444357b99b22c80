#pragma once
// The desktop's analytics SDK: every event of a started session becomes one JSON line in a file
// of the documents directory ("analytics.jsonl"), for the developer to read.

#include <filesystem>
#include <optional>

#include "platform/sdk/analyticsSdk.h"

namespace engine::sdk {

class AnalyticsFileSink : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    AnalyticsFileSink() = default;
    // A sink writing to `file` instead of the documents directory's.
    explicit AnalyticsFileSink(std::filesystem::path file) : file_(std::move(file)) {}

    void start(const AnalyticsStartOptions& options, std::function<void()> onStarted) override;
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) override;

    bool started() const { return started_; }
    const AnalyticsStartOptions& startOptions() const { return options_; }
    std::filesystem::path file() const;

private:
    std::optional<std::filesystem::path> file_;
    AnalyticsStartOptions options_;
    bool started_ = false;
    bool reportedFailure_ = false;
};

}  // namespace engine::sdk
