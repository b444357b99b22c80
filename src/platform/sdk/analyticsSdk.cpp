#include "platform/sdk/analyticsSdk.h"

#include "platform/sdk/analyticsFileSink.h"

namespace engine::sdk {

namespace {
std::shared_ptr<AnalyticsSdk>& current() {
    // Kept to the very end: a desktop SDK may hold nodes on the stage.
    static auto* sdk = new std::shared_ptr<AnalyticsSdk>;
    return *sdk;
}
}  // namespace

AnalyticsSdk& analyticsSdk() {
    if (!current()) current() = std::make_shared<AnalyticsFileSink>();
    return *current();
}

void setAnalyticsSdk(std::shared_ptr<AnalyticsSdk> sdk) {
    current() = std::move(sdk);
}

}  // namespace engine::sdk
