/*
 * Wraps the advert mediation SDK in one shared Ads object that decides what may be shown and
 * passes the outcome to the caller's callbacks. init() has to come first, since the queries answer
 * false and the show calls do nothing until it has set started_. A show call stores its callbacks,
 * and onSdkEvent() later runs them when the SDK reports the matching phase.
 */
#include "scripts/ads/ads.h"

#include <memory>

#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

using engine::sdk::AdEvent;
using engine::sdk::AdType;

namespace {

// Networks that collect more than an older player agreed to.
const std::vector<std::string> kDisabledForOlder = {
    "adcolony",  "admob",  "amazon_ads", "applovin",   "appnext",   "bidmachine", "chartboost",
    "facebook",  "flurry", "inmobi",     "ironsource", "mintegral", "mobvista",   "mopub",
    "my_target", "ogury",  "smaato",     "startapp",   "tapjoy",    "vungle",     "yandex",
};

// A child's list adds the networks that personalise adverts at all.
const std::vector<std::string> kDisabledForYounger = [] {
    // Copies the list above, which works because globals in one source file are initialised in the
    // order of their definition; this one must stay below it.
    std::vector<std::string> list = kDisabledForOlder;
    for (const char* id : {"a4g", "bytedance", "criteo", "fyber", "pangle", "tencent", "unity_ads", "verizon",
                           "yahoo", "zucks"})
        list.emplace_back(id);
    return list;
}();

std::unique_ptr<Ads>& instance() {
    static std::unique_ptr<Ads> a;
    return a;
}

}  // namespace

Ads& ads() {
    if (!instance()) instance() = std::make_unique<Ads>();
    return *instance();
}

// Destroying the old object also expires its alive_, so SDK events still bound to it are dropped.
// References obtained from ads() earlier become invalid.
void resetAds() {
    instance() = std::make_unique<Ads>();
}

// The limit is exclusive: a player aged 13 still gets the longer list, and one aged 14 the
// shorter.
const std::vector<std::string>& Ads::disabledNetworksFor(int playerAge) {
    return playerAge > 13 ? kDisabledForOlder : kDisabledForYounger;
}

// Returns content units, or 0 for an unknown platform or model and for a screen without a height,
// which would otherwise be divided by. On Android, 50 at 320 dpi are 100 pixels; with H = 1920 on
// a screen 2400 pixels high that makes 80 units.
double Ads::bannerHeightFor(const std::string& platform, const std::string& model, double sdkHeight) {
    const engine::ScreenMetrics& screen = engine::sys().screen();
    if (screen.pixelHeight <= 0) return 0;
    const double pixelHeight = screen.pixelHeight;
    // The SDK reports density-independent pixels; the screen holds H content units top to bottom.
    if (platform == "android") return sdkHeight * (engine::sys().dpi() / 160.0) * gv().H / pixelHeight;
    if (platform == "ios") {
        // iOS banners are always 50 points, whatever size the SDK claims.
        if (model == "iPhone" || model == "iPhone Simulator")
            return 50.0 * gv().H / pixelHeight * 2.0 + gv().safeAreaTop * 0.5;
        if (model == "iPad" || model == "iPad Simulator") return gv().H * 0.08;
    }
    return 0;
}

void Ads::init(const AdsInitRecord& record) {
    if (initialised_) return;
    // Set at once, while initialised_ waits for the SDK's "init" event; queries and show calls are
    // therefore passed on before that event.
    started_ = true;
    settings_ = record;
    adsShow_ = record.adsShow;

    engine::sdk::AdInitOptions options;
    if (record.platform == "android")
        options.appKey = record.keyAndroid;
    else if (record.platform == "ios")
        options.appKey = record.keyIOS;
    options.testMode = record.testMode;
    options.smartBanners = record.smartBanners;
    options.disabledNetworks = disabledNetworksFor(record.playerAge);
    options.hasUserConsent = false;

    std::weak_ptr<int> alive = alive_;
    engine::sdk::adMediation().init(options, [this, alive](const AdEvent& event) {
        if (!alive.expired()) onSdkEvent(event);
    });
}

bool Ads::isLoadedBanner() const {
    return started_ && engine::sdk::adMediation().isLoaded(AdType::Banner);
}
bool Ads::isLoadedInterstitial() const {
    return started_ && engine::sdk::adMediation().isLoaded(AdType::Interstitial);
}
bool Ads::isLoadedRewarded() const {
    return started_ && engine::sdk::adMediation().isLoaded(AdType::Rewarded);
}

bool Ads::canShowBanner(const std::string& placement) const {
    return started_ && engine::sdk::adMediation().canShow(AdType::Banner, placement);
}
bool Ads::canShowInterstitial(const std::string& placement) const {
    return started_ && engine::sdk::adMediation().canShow(AdType::Interstitial, placement);
}
bool Ads::canShowRewarded(const std::string& placement) const {
    return started_ && engine::sdk::adMediation().canShow(AdType::Rewarded, placement);
}

// bannerShown_ turns repeated calls into no-ops until hide() clears it.
void Ads::showBanner(const std::string& yAlign, const std::string& placement) {
    if (!started_ || adsShow_ != 1 || bannerShown_) return;
    bannerShown_ = true;
    engine::sdk::adMediation().show(AdType::Banner, placement, yAlign);
}

void Ads::hide() {
    if (!initialised_) return;
    bannerShown_ = false;
    engine::sdk::adMediation().hide();
}

// When adverts are switched off or init() has not run, onClosed is dropped without being called,
// so a caller must not wait for it.
void Ads::showInterstitial(Closed onClosed, const std::string& placement) {
    if (!started_ || adsShow_ != 1) return;
    interstitialClosed_ = std::move(onClosed);
    engine::sdk::adMediation().show(AdType::Interstitial, placement);
}

// Does not look at adsShow_, so rewarded videos still play where banners and interstitials are
// off. Before init() neither callback will ever run, which is why selectTheme::goTapped() checks
// availability first.
void Ads::showRewarded(RewardedComplete onComplete, Closed onClosed, const std::string& placement) {
    if (!started_) return;
    videoComplete_ = std::move(onComplete);
    videoClosed_ = std::move(onClosed);
    rewardDelivered_ = false;
    videoPlacement_ = placement;
    engine::sdk::adMediation().show(AdType::Rewarded, placement);
}

void Ads::onSdkEvent(const AdEvent& event) {
    if (event.phase == "init") {
        initialised_ = true;
    } else if (event.phase == "loaded") {
        // An event without a height leaves the last known banner height in place.
        if (event.type == AdType::Banner && adsShow_ == 1 && event.height)
            bannerHeight_ = bannerHeightFor(settings_.platform, gv().model, *event.height);
    } else if (event.phase == "closed") {
        // Copies: a callback may show the next advert and hand over new callbacks.
        if (event.type == AdType::Interstitial) {
            if (Closed cb = interstitialClosed_) cb();
        } else if (event.type == AdType::Rewarded) {
            if (Closed cb = videoClosed_) cb();
        }
    } else if (event.phase == "playbackEnded") {
        // rewardDelivered_ lets one reward through per showRewarded(), however often the SDK
        // reports the end of playback.
        if (event.type != AdType::Rewarded || rewardDelivered_) return;
        rewardDelivered_ = true;
        const engine::sdk::AdReward reward = engine::sdk::adMediation().rewardParameters(videoPlacement_);
        RewardedComplete cb = videoComplete_;
        // A finished video reports completion alone, so the "closed" event that follows finds
        // nothing to call. This has to be cleared before cb runs: cb may call showRewarded(),
        // whose new closed callback would otherwise be wiped.
        videoClosed_ = nullptr;
        if (cb) cb(reward.name, reward.amount);
    }
}

}  // namespace zorvel
