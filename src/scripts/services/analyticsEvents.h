#pragma once
// The analytics module `analyticsEvents`: the handful of named events the game reports. Nothing
// is sent for a player of 13 or younger, nor before the SDK has reported that it started.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zorvel {

struct AnalyticsInitRecord {
    int playerAge = 0;
};

class AnalyticsEvents {
public:
    void init(const AnalyticsInitRecord& record);

    void LVL_PASS(const std::string& gameType, int absLevel);
    void PACK_PASS(const std::string& gameType, int pack);
    // Sends "PACK<pack>_TIME_END" with the days since the first start.
    void PACK_TIME_END(const std::string& gameType, int pack, std::int64_t firstStartTime);
    void LVL_IMG_TOUCH(const std::string& gameType, int absLevel);
    void PROMO_CLK(int k);
    void PLAY_DAILY_PUZZLE();

    bool isInitialised() const { return initialised_; }

    // Days as the analytics want them: up to 14 significant digits, no trailing zeros.
    static std::string formatDays(double days);

private:
    void send(const std::string& name, const std::map<std::string, std::string>& params);

    int playerAge_ = 0;
    bool initialised_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The shared record, created on first use.
AnalyticsEvents& analyticsEvents();
// Starts a fresh record (tests).
void resetAnalyticsEvents();

}  // namespace zorvel
