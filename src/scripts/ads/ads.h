#pragma once
// The advertising layer `ads`: the game's only door to the ad-mediation SDK. It initialises the
// SDK once with age-dependent settings, names the placements, keeps the flags the screens consult
// and turns the SDK's events into the callbacks a screen hands over.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/adMediation.h"

namespace zorvel {

// The placement names passed to the SDK with every check and show.
struct AdPlacements {
    std::string MainGameBanner = "MainGameBanner";
    std::string DailyGameBanner = "DailyGameBanner";
    std::string MainGameInterstitial = "MainGameInterstitial";
    std::string RewardedBananas = "RewardedBananas";
    std::string RewardedReplayDaily = "RewardedReplayDaily";
    std::string RewardedHint = "RewardedHint";
    std::string RewardedBananaX2 = "RewardedBananaX2";
};

struct AdsInitRecord {
    bool smartBanners = false;
    std::string platform;
    int adsShow = 1;
    std::string keyAndroid;
    std::string keyIOS;
    bool testMode = false;
    int playerAge = 0;
};

class Ads {
public:
    using RewardedComplete = std::function<void(const std::string& rewardName, double rewardAmount)>;
    using Closed = std::function<void()>;

    const AdPlacements placements{};

    void init(const AdsInitRecord& record);

    bool isLoadedBanner() const;
    bool isLoadedInterstitial() const;
    bool isLoadedRewarded() const;
    bool canShowBanner(const std::string& placement) const;
    bool canShowInterstitial(const std::string& placement) const;
    bool canShowRewarded(const std::string& placement) const;

    void showBanner(const std::string& yAlign, const std::string& placement);
    void hide();
    void showInterstitial(Closed onClosed, const std::string& placement);
    void showRewarded(RewardedComplete onComplete, Closed onClosed, const std::string& placement);

    // False where the platform has no advertising network: a feature that waits for a video is
    // then given without one, and no video is offered.
    bool offersAdverts() const { return engine::sdk::adMediation().offersAdverts(); }

    bool getBannerIsShow() const { return bannerShown_; }
    int getAdsShow() const { return adsShow_; }
    double getAdsHeight() const { return bannerHeight_; }

    // The ad networks switched off for a player of this age (older than 13, or 13 and younger).
    static const std::vector<std::string>& disabledNetworksFor(int playerAge);
    // A loaded banner's height in content units, from the height the SDK reports.
    static double bannerHeightFor(const std::string& platform, const std::string& model, double sdkHeight);

private:
    void onSdkEvent(const engine::sdk::AdEvent& event);

    AdsInitRecord settings_;
    int adsShow_ = 1;
    // Nothing reaches the SDK before `init`, which comes only after consent and age.
    bool started_ = false;
    bool initialised_ = false;  // the SDK has reported that it is ready
    bool bannerShown_ = false;
    double bannerHeight_ = 0;
    Closed interstitialClosed_;
    RewardedComplete videoComplete_;
    Closed videoClosed_;
    std::string videoPlacement_;
    bool rewardDelivered_ = false;
    // The SDK keeps our listener for the whole run; it must not reach a record that was reset.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The shared record, created on first use.
Ads& ads();
// Starts a fresh record (tests).
void resetAds();

}  // namespace zorvel
