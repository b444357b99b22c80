#pragma once
// House adverts: the desktop's ad-mediation SDK. It draws its own banner strip, interstitial and
// rewarded clip on the SDK layer. The clip counts down a few seconds on the app clock and has a
// close button: closing early reports "closed"; watching to the end reports "playbackEnded", and
// closing it then reports "closed". Availability and outcomes are controllable from the driver
// and from tests.

#include <array>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/sdk/adMediation.h"
#include "platform/timeline.h"

namespace engine::sdk {

class HouseAds : public AdMediation {
public:
    struct Options {
        bool enabled = true;         // false: the player switched adverts off; nothing ever loads
        int rewardedSeconds = 5;     // length of the rewarded clip
        double bannerHeightDp = 50;  // what a loaded banner reports
        AdReward reward{"bananas", 1};
    };
    // What happens to the next rewarded clip as soon as it is shown.
    enum class Outcome { Player, Watch, Close };

    HouseAds();
    explicit HouseAds(Options options);
    ~HouseAds() override;

    void init(const AdInitOptions& options, AdListener listener) override;
    bool isLoaded(AdType type) const override;
    bool canShow(AdType type, const std::string& placement) const override;
    void show(AdType type, const std::string& placement, const std::string& yAlign = "") override;
    void hide() override;
    AdReward rewardParameters(const std::string& placement) const override;

    // Controls.
    void setAvailable(AdType type, bool available);
    bool available(AdType type) const { return available_[index(type)]; }
    void setNextOutcome(Outcome outcome) { nextOutcome_ = outcome; }
    // Plays the shown clip to its end and closes it (or closes the shown interstitial); false when
    // nothing full-screen is shown.
    bool watchShown();
    // Closes the shown clip or interstitial where it stands; false when nothing is shown.
    bool closeShown();

    bool initialised() const { return initialised_; }
    const AdInitOptions& initOptions() const { return initOptions_; }
    bool bannerShown() const { return banner_ != nullptr; }
    // The full-screen advert on screen, if any, and the seconds left of a clip.
    std::optional<AdType> shownFullScreen() const { return fullScreenType_; }
    int secondsLeft() const { return secondsLeft_; }
    const std::string& lastPlacement() const { return lastPlacement_; }

private:
    static size_t index(AdType type) { return static_cast<size_t>(type); }
    void emit(const std::string& phase, AdType type, std::optional<double> height = std::nullopt);
    void reportLoaded(AdType type);
    void showBannerStrip(const std::string& yAlign);
    void showFullScreen(AdType type);
    void tick();
    void endPlayback();
    void closeFullScreen();

    Options options_;
    AdInitOptions initOptions_;
    AdListener listener_;
    bool initialised_ = false;
    std::array<bool, 3> available_{true, true, true};
    Outcome nextOutcome_ = Outcome::Player;
    std::string lastPlacement_;

    GroupPtr banner_;
    GroupPtr fullScreen_;
    std::optional<AdType> fullScreenType_;
    std::shared_ptr<Text> countdown_;
    int secondsLeft_ = 0;
    bool playbackEnded_ = false;
    Lifetime clipTime_;
};

}  // namespace engine::sdk
