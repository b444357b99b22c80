#pragma once
// The analytics SDK seam: a session started with an API key, then named events with text
// parameters. The desktop build writes them to a local file; tests install a recording one.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::sdk {

struct AnalyticsStartOptions {
    std::string apiKey;
    bool crashReportingEnabled = true;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // Starts a session; `onStarted` runs once the SDK reports that it has started.
    virtual void start(const AnalyticsStartOptions& options, std::function<void()> onStarted) = 0;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

// The SDK in use: the one installed last, else the desktop's file sink.
AnalyticsSdk& analyticsSdk();
void setAnalyticsSdk(std::shared_ptr<AnalyticsSdk> sdk);

}  // namespace engine::sdk
