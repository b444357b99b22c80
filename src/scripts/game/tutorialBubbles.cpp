/*
 * Shows tutorial overlays one at a time, each waiting until no other overlay is open. Waiting is
 * done with one-shot timers owned by lifetime_, and the hint bubble's timers share a tag so that
 * afterHint can call it off at any stage.
 */
#include "scripts/game/tutorialBubbles.h"

namespace zorvel {

namespace {
constexpr double kBubbleRetry = 100;  // how often a waiting bubble looks again
constexpr double kHelp3Delay = 700;
constexpr double kHelp4Delay = 1000;
const std::string kHelp3Tag = "help3";
}  // namespace

void TutorialBubbles::show(const std::string& name, const engine::OverlayOptions& options,
                           const std::string& tag) {
    auto& s = engine::scenes();
    if (s.getSceneName("overlay").empty()) {
        s.showOverlay(name, options);
        return;
    }
    // Each retry calls show again, which sets the next timer if needed. The tag is passed along so
    // that cancelling by tag also stops a bubble that is already waiting.
    engine::timeline().timer({.delay = kBubbleRetry,
                              .count = 1,
                              .onFire = [this, name, options, tag](int) { show(name, options, tag); },
                              .owner = &lifetime_,
                              .tag = tag});
}

void TutorialBubbles::showHintBubble(std::function<double()> panelY) {
    engine::timeline().timer(
        {.delay = kHelp3Delay,
         .count = 1,
         .onFire =
             [this, panelY](int) {
                 // panelY is called when the delay ends, not when the bubble is requested; later
                 // retries reuse that y.
                 show("help3", {.params = {{"y", panelY()}}, .isModal = false}, kHelp3Tag);
             },
         .owner = &lifetime_,
         .tag = kHelp3Tag});
}

void TutorialBubbles::afterHint(std::function<void()> listen) {
    // Cancelled before hiding, or a waiting help3 could appear once the overlay is free. An
    // overlay of another name stays open.
    engine::timeline().cancelTimers(kHelp3Tag);
    if (engine::scenes().getSceneName("overlay") == "help3") engine::scenes().hideOverlay();
    engine::timeline().after(
        kHelp4Delay,
        [this, listen] {
            // Runs before help4 is requested, so it does not wait for another overlay to close.
            listen();
            show("help4", {.isModal = true});
        },
        &lifetime_);
}

}  // namespace zorvel
