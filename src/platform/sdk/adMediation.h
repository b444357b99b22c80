#pragma once
// The ad-mediation SDK seam: banners, interstitials and rewarded videos by placement, with the
// SDK's events delivered to one listener. The desktop build installs the house adverts; tests
// install a controllable one.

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
};

// The SDK in use: the one installed last, else the desktop's house adverts.
AdMediation& adMediation();
void setAdMediation(std::shared_ptr<AdMediation> sdk);

}  // namespace engine::sdk
