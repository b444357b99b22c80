#pragma once
// The speech bubbles a level in play shows in the first level's tutorial and at the start of the
// third. A bubble never takes the place of another overlay (the pause opened by the back key above
// all): it waits until that one has closed. Its waits end with the level.

#include <functional>
#include <string>

#include "platform/scenes.h"
#include "platform/timeline.h"

namespace zorvel {

class TutorialBubbles {
public:
    TutorialBubbles() = default;
    ~TutorialBubbles() { lifetime_.end(); }
    TutorialBubbles(const TutorialBubbles&) = delete;
    TutorialBubbles& operator=(const TutorialBubbles&) = delete;

    // Shown now, or once no other overlay is up.
    void show(const std::string& name, const engine::OverlayOptions& options, const std::string& tag = {});
    // The bubble beside the word panel, a moment after the first word's tiles have gone; its
    // height is read when it shows, since the close-up moves the panel meanwhile.
    void showHintBubble(std::function<double()> panelY);
    // The tutorial's hint was taken: the hint bubble goes (or never comes), and a moment later
    // `listen` runs and the closing bubble shows.
    void afterHint(std::function<void()> listen);
    void deleteSelf() { lifetime_.end(); }

private:
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
