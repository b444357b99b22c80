#pragma once
// The strip above the pause dialogs that promotes the maker's other games, one entry at a time,
// paged by two arrows. The build flag ADS_WITH_OUR_GAME_ENABLED decides whether it is seen and
// touched at all.

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/core/colors.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/kit/promoCell.h"

namespace zorvel {

class promoStrip {
public:
    struct Options {
        ColorComponents background = colors().pausePromoBg;
        bool mirroredArrow = false;  // the right arrow mirrored rather than turned
        double hang = 0.375;         // once shown: centre below the top inset, in strip heights
    };
    explicit promoStrip(Options options);
    ~promoStrip();
    promoStrip(const promoStrip&) = delete;
    promoStrip& operator=(const promoStrip&) = delete;

    // Whether the build shows the strip (ADS_WITH_OUR_GAME_ENABLED is 1).
    static bool enabled();

    engine::GroupPtr getImgGroup() const { return group_; }
    // Slides down and starts listening when the build shows the strip; else nothing.
    void show();
    void hide();
    void deleteSelf();

    int shownIndex() const { return shown_; }
    // The arrows' actions: the left one pages forward, the right one back, both wrapping.
    void next();
    void previous();

private:
    void showEntry(int index);

    engine::GroupPtr group_;
    std::unique_ptr<oneFrameButton> left_, right_;
    std::vector<std::unique_ptr<promoCell>> cells_;
    int shown_ = 1;
    double hang_ = 0.375, height_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
