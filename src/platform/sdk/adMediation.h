#pragma once
// The ad-mediation SDK seam: banners, interstitials and rewarded videos by placement, with the
// SDK's events delivered to one listener. The desktop build installs `NoAdverts` (the house
// adverts on request, for exercising the flows by hand); tests install a controllable one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class AdType { Banner, Interstitial, Rewarded };

// One event of the SDK. `phase` is the SDK's own word: "init", "loaded", "displayed",
// "refreshed", "closed", "playbackEnded", "reward", "hidden", "clicked", "failed".
struct AdEvent {
    std::string phase;
    AdType type = AdType::Banner;
    std::optional<double> height;  // a loaded banner's height in the SDK's own units (dp, points)
};
using AdListener = std::function<void(const AdEvent&)>;

struct AdInitOptions {
    std::string appKey;
    bool testMode = false;
    bool smartBanners = false;
    std::vector<std::string> disabledNetworks;
    bool hasUserConsent = false;
};

// What a finished rewarded video grants, as the SDK's placement settings say.
struct AdReward {
    std::string name;
    double amount = 0;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;
    // Starts the SDK; it reports "init" to the listener once it is ready.
    virtual void init(const AdInitOptions& options, AdListener listener) = 0;
    virtual bool isLoaded(AdType type) const = 0;
    // Whether the SDK's frequency caps and placement settings allow this kind now.
    virtual bool canShow(AdType type, const std::string& placement) const = 0;
    // yAlign is only for banners ("top" or "bottom").
    virtual void show(AdType type, const std::string& placement, const std::string& yAlign = "") = 0;
    // Hides the banner.
    virtual void hide() = 0;
    virtual AdReward rewardParameters(const std::string& placement) const = 0;
    // False where there is no advertising network at all (the desktop as shipped): the game then
    // gives a player what a video would have unlocked instead of waiting for one that never loads.
    virtual bool offersAdverts() const { return true; }
};

// The desktop's SDK as shipped: no network, so nothing ever loads or shows.
class NoAdverts : public AdMediation {
public:
    void init(const AdInitOptions&, AdListener listener) override {
        if (listener) listener({.phase = "init", .type = AdType::Banner, .height = std::nullopt});
    }
    bool isLoaded(AdType) const override { return false; }
    bool canShow(AdType, const std::string&) const override { return false; }
    void show(AdType, const std::string&, const std::string& = "") override {}
    void hide() override {}
    AdReward rewardParameters(const std::string&) const override { return {}; }
    bool offersAdverts() const override { return false; }
};

// The SDK in use: the one installed last, else none at all (`NoAdverts`).
AdMediation& adMediation();
void setAdMediation(std::shared_ptr<AdMediation> sdk);

}  // namespace engine::sdk
