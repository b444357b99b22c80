/*
 * Plays the part of an ad SDK that draws its own adverts and reports to a single listener. After
 * init, show either puts up a banner strip or a full-screen advert, or reports "failed". Every way
 * of ending a full-screen advert, by button, by driver call or by a preset outcome, goes through
 * closeFullScreen, which reports "closed" and then "loaded" for the next one. The banner has no
 * timer; the clip's countdown and the preset outcome both belong to clipTime_, which ends with the
 * advert.
 */
#include "platform/sdk/houseAds.h"

#include <algorithm>
#include <utility>

#include "platform/sdk/sdkLayer.h"
#include "platform/system.h"

namespace engine::sdk {

namespace {

const Color kPanel{0.11, 0.38, 0.45, 1};
const Color kButton{0.95, 0.75, 0.2, 1};
const Color kText{1, 0.99, 0.79, 1};

std::shared_ptr<Text> addText(Group& parent, const std::string& text, double x, double y, double size,
                              double wrap, const std::string& name) {
    TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.width = wrap;
    o.fontSize = size;
    o.align = TextAlign::Center;
    o.color = kText;
    auto t = newText(&parent, o);
    t->name = name;
    return t;
}

}  // namespace

HouseAds::HouseAds() : HouseAds(Options{}) {}

HouseAds::HouseAds(Options options) : options_(std::move(options)) {}

// Reports nothing to the listener. The timers capture this, so they end before the groups are
// removed.
HouseAds::~HouseAds() {
    clipTime_.end();
    if (banner_) banner_->removeSelf();
    if (fullScreen_) fullScreen_->removeSelf();
}

void HouseAds::emit(const std::string& phase, AdType type, std::optional<double> height) {
    // init accepts an empty listener; its events are dropped here.
    if (!listener_) return;
    AdListener listener = listener_;  // a handler may install another SDK
    listener(AdEvent{phase, type, height});
}

// Checks the state at the moment of reporting, so if a listener has just shown or disabled an
// advert, no outdated "loaded" follows.
void HouseAds::reportLoaded(AdType type) {
    if (!isLoaded(type)) return;
    if (type == AdType::Banner)
        emit("loaded", type, options_.bannerHeightDp);
    else
        emit("loaded", type);
}

void HouseAds::init(const AdInitOptions& options, AdListener listener) {
    // A second init is ignored as a whole, its listener included.
    if (initialised_) return;
    initOptions_ = options;
    listener_ = std::move(listener);
    // Set before the first event, so a listener may already call show while handling "init".
    initialised_ = true;
    emit("init", AdType::Banner);
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) reportLoaded(type);
}

bool HouseAds::isLoaded(AdType type) const {
    // With nothing full-screen shown, the empty optional differs from every type, so the last test
    // passes. While a rewarded clip plays, an interstitial still counts as loaded, though show
    // refuses it.
    if (!initialised_ || !options_.enabled || !available_[index(type)]) return false;
    // A full-screen advert on screen is used up; the next one loads when it closes.
    return type == AdType::Banner || fullScreenType_ != type;
}

// Unlike isLoaded, this ignores what is on screen: during a rewarded clip, canShow is true for
// Rewarded while isLoaded is false.
bool HouseAds::canShow(AdType type, const std::string& /*placement*/) const {
    return initialised_ && options_.enabled && available_[index(type)];
}

void HouseAds::show(AdType type, const std::string& placement, const std::string& yAlign) {
    if (!initialised_) return;
    lastPlacement_ = placement;
    // A banner may appear beside a full-screen advert, but two full-screen adverts may not
    // overlap. The placement is recorded above even when the request fails; before init there is
    // neither a record nor an event.
    if (!isLoaded(type) || (type != AdType::Banner && fullScreenType_)) {
        emit("failed", type);
        return;
    }
    if (type == AdType::Banner)
        showBannerStrip(yAlign);
    else
        showFullScreen(type);
}

void HouseAds::hide() {
    if (!banner_) return;
    banner_->removeSelf();
    banner_.reset();
}

AdReward HouseAds::rewardParameters(const std::string& /*placement*/) const {
    return options_.reward;
}

void HouseAds::setAvailable(AdType type, bool available) {
    // Comparing with the earlier state reports "loaded" only on a change, so enabling a type twice
    // reports it once. Disabling a type removes a shown banner but lets a full-screen advert run
    // on; if the type is enabled again meanwhile, the report waits for the close.
    const bool wasLoaded = isLoaded(type);
    available_[index(type)] = available;
    if (!available && type == AdType::Banner) hide();
    if (!wasLoaded) reportLoaded(type);
}

void HouseAds::showBannerStrip(const std::string& yAlign) {
    // A banner already up keeps its place, whatever yAlign says, and no second "displayed" is
    // sent.
    if (banner_) return;
    const ScreenMetrics& screen = sys().screen();
    // Without a known density, 160 dpi is assumed, where one dp is one pixel. At 320 dpi a 50 dp
    // banner is 100 pixels, which are then converted to content units, with 20 as the minimum.
    const double dpi = sys().dpi() > 0 ? sys().dpi() : 160;
    const double h = std::max(20.0, screen.toContent(options_.bannerHeightDp * dpi / 160.0));
    const double w = screenW();
    banner_ = newGroup(&sdkLayer());
    banner_->name = "houseAdBanner";
    banner_->x = w / 2;
    // Positions are centres, hence the half height. Any value but "top", the empty default
    // included, means the bottom edge.
    banner_->y = yAlign == "top" ? h / 2 : screenH() - h / 2;
    auto strip = newRect(banner_.get(), 0, 0, w, h);
    strip->fill = kPanel;
    strip->onTouch = [](const TouchEvent&) { return true; };
    addText(*banner_, sdkText("HouseAdBanner"), 0, 0, h * 0.4, w * 0.9, "houseAdBannerText");
    emit("displayed", AdType::Banner);
}

void HouseAds::showFullScreen(AdType type) {
    const double w = screenW(), h = screenH();
    fullScreenType_ = type;
    playbackEnded_ = false;
    fullScreen_ = newGroup(&sdkLayer());
    fullScreen_->name = type == AdType::Rewarded ? "houseAdRewarded" : "houseAdInterstitial";
    newTouchVeil(*fullScreen_, 0.85);
    auto card = newRoundedRect(fullScreen_.get(), w / 2, h / 2, w * 0.85, h * 0.6, 12);
    card->fill = kPanel;
    const std::string titleKey = type == AdType::Rewarded ? "HouseAdRewarded" : "HouseAdInterstitial";
    addText(*fullScreen_, sdkText(titleKey), w / 2, h * 0.36, 20, w * 0.75, "houseAdTitle");

    auto close = newRoundedRect(fullScreen_.get(), w / 2, h * 0.72, w * 0.5, 40, 8);
    close->fill = kButton;
    close->name = "houseAdClose";
    close->onTouch = [this](const TouchEvent& e) {
        if (e.phase == TouchPhase::Ended) closeShown();
        return true;
    };
    addText(*fullScreen_, sdkText("HouseAdClose"), w / 2, h * 0.72, 18, 0, "houseAdCloseText");

    if (type == AdType::Rewarded) {
        // A length of zero or less still gives a clip of one second. With 5 seconds, the ticks
        // show 4, 3, 2, 1 and 0; the last one ends playback, but the clip stays up until it is
        // closed.
        secondsLeft_ = std::max(1, options_.rewardedSeconds);
        countdown_ =
            addText(*fullScreen_, std::to_string(secondsLeft_), w / 2, h * 0.52, 48, 0, "houseAdCountdown");
        TimerSpec clock;
        clock.delay = 1000;
        clock.count = secondsLeft_;
        clock.onFire = [this](int) { tick(); };
        clock.owner = &clipTime_;
        timeline().timer(std::move(clock));
    }
    emit("displayed", type);

    // Taken after "displayed", so a listener can still choose the outcome, and reset at once so
    // that it applies to one advert only. Interstitials use it up too.
    const Outcome outcome = std::exchange(nextOutcome_, Outcome::Player);
    if (outcome != Outcome::Player) {
        // As a player would: right after the clip appears, on the next frame.
        timeline().after(
            0, [this, outcome] { outcome == Outcome::Watch ? watchShown() : closeShown(); }, &clipTime_);
    }
}

void HouseAds::tick() {
    if (secondsLeft_ <= 0) return;
    --secondsLeft_;
    if (countdown_) countdown_->setText(std::to_string(secondsLeft_));
    if (secondsLeft_ == 0) endPlayback();
}

void HouseAds::endPlayback() {
    // Both the last tick and watchShown come here; the flag keeps "playbackEnded" to one report
    // per clip.
    if (playbackEnded_) return;
    playbackEnded_ = true;
    secondsLeft_ = 0;
    if (countdown_) countdown_->setText("0");
    emit("playbackEnded", AdType::Rewarded);
}

bool HouseAds::watchShown() {
    if (!fullScreenType_) return false;
    if (*fullScreenType_ == AdType::Rewarded) endPlayback();
    // A "playbackEnded" listener may already have closed the clip.
    if (fullScreenType_) closeFullScreen();
    return true;
}

bool HouseAds::closeShown() {
    if (!fullScreenType_) return false;
    closeFullScreen();
    return true;
}

// Callers must have checked that fullScreenType_ is set.
void HouseAds::closeFullScreen() {
    const AdType type = *fullScreenType_;
    clipTime_.end();
    fullScreenType_.reset();
    countdown_.reset();
    if (fullScreen_) {
        fullScreen_->removeSelf();
        fullScreen_.reset();
    }
    // All state is cleared before this report, so a listener can show the next advert from inside
    // it. If that is the same type, it counts as used up again and reportLoaded stays silent.
    emit("closed", type);
    reportLoaded(type);
}

}  // namespace engine::sdk
