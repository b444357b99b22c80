/*
 * Reports named events to the analytics SDK through one shared record, with parameters sent as
 * text. init starts the SDK where age and platform allow, and its callback sets initialised_;
 * until then send drops events without queueing them. Level, pack and picture events also need the
 * game type to equal gv().standartName, while the promo and daily puzzle events go out for any.
 */
#include "scripts/services/analyticsEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/sdk/analyticsSdk.h"
#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace zorvel {

namespace {

std::unique_ptr<AnalyticsEvents>& instance() {
    static std::unique_ptr<AnalyticsEvents> a;
    return a;
}

bool isStandart(const std::string& gameType) {
    return gameType == gv().standartName;
}

}  // namespace

AnalyticsEvents& analyticsEvents() {
    if (!instance()) instance() = std::make_unique<AnalyticsEvents>();
    return *instance();
}

// References got earlier from analyticsEvents() are no longer valid after this. The old record's
// alive_ goes with it, so a start callback still pending leaves the new record alone.
void resetAnalyticsEvents() {
    instance() = std::make_unique<AnalyticsEvents>();
}

std::string AnalyticsEvents::formatDays(double days) {
    if (days == 0 || !std::isfinite(days)) return "0";
    // Fixed notation even for a few seconds (which "%g" would write with an exponent).
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(days)))) + 1;
    // 1.5 days has one integer digit and gets 13 decimals; 5 seconds, about 0.0000579 days, gives
    // -4 and gets 18. The lower bound matters from 15 digits on, because printf reads a negative
    // precision as none given.
    const int decimals = std::clamp(14 - integerDigits, 0, 40);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, days);
    std::string text = buffer;
    // Zeros are cut only behind a point, or 100 would turn into 1.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

void AnalyticsEvents::init(const AnalyticsInitRecord& record) {
    playerAge_ = record.playerAge;
    if (playerAge_ <= 13 || initialised_) return;

    engine::sdk::AnalyticsStartOptions options;
    options.crashReportingEnabled = false;
    const std::string& platform = gv().platform;
    if (platform == "ios")
        options.apiKey = translations().get("AnalyticsKeyIOS");
    else if (platform == "android")
        options.apiKey = translations().get("AnalyticsKeyAndroid");
    else
        return;

    std::weak_ptr<int> alive = alive_;
    engine::sdk::analyticsSdk().start(options, [this, alive] {
        if (!alive.expired()) initialised_ = true;
    });
}

void AnalyticsEvents::send(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!initialised_) return;
    engine::sdk::analyticsSdk().logEvent(name, params);
}

void AnalyticsEvents::LVL_PASS(const std::string& gameType, int absLevel) {
    if (isStandart(gameType)) send("LVL_PASS", {{"N", std::to_string(absLevel)}});
}

void AnalyticsEvents::PACK_PASS(const std::string& gameType, int pack) {
    if (isStandart(gameType)) send("PACK_PASS", {{"N", std::to_string(pack)}});
}

void AnalyticsEvents::PACK_TIME_END(const std::string& gameType, int pack, std::int64_t firstStartTime) {
    if (!isStandart(gameType)) return;
    // A damaged first-start time must not overflow the span: past the range it stays at the end.
    const std::int64_t now = engine::sys().nowSeconds();
    std::int64_t seconds = 0;
    // With a start near the lowest 64-bit value the difference does not fit, and the builtin
    // leaves a wrapped result; it is replaced by the end of the range on the true side.
    if (__builtin_sub_overflow(now, firstStartTime, &seconds))
        seconds = now < firstStartTime ? std::numeric_limits<std::int64_t>::min()
                                       : std::numeric_limits<std::int64_t>::max();
    const double days = static_cast<double>(seconds) / 86400.0;
    send("PACK" + std::to_string(pack) + "_TIME_END", {{"TIME_IN_DAYS", formatDays(days)}});
}

void AnalyticsEvents::LVL_IMG_TOUCH(const std::string& gameType, int absLevel) {
    if (isStandart(gameType)) send("LVL_IMG_TOUCH", {{"ABS_LEVEL", std::to_string(absLevel)}});
}

void AnalyticsEvents::PROMO_CLK(int k) {
    send("PROMO_CLK", {{"app", translations().get("PromoGame" + std::to_string(k))}, {"loc", "last"}});
}

void AnalyticsEvents::PLAY_DAILY_PUZZLE() {
    send("PLAY_DAILY_PUZZLE", {});
}

}  // namespace zorvel
