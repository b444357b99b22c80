#pragma once
// The progress bar at the bottom of the game screen: the mascot's trunk reaching, tile by tile,
// for the level's prize, which it grabs when the last word is found.

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class progressBar {
public:
    struct Options {
        double W = 0;
        double H = 0;
        std::string gameType;
        int max = 0;  // tiles of the level
        int completed = 0;
    };
    explicit progressBar(Options options);
    ~progressBar();
    progressBar(const progressBar&) = delete;
    progressBar& operator=(const progressBar&) = delete;

    // Moves the trunk to k found tiles; at max it grabs the prize instead.
    void setState(int k);
    void smellAnim();
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // Where the trunk's right end stands at state k, in the bar's coordinates.
    double trunkEndX(int k) const;
    // Parts the tests read.
    const engine::GroupPtr& trunk() const { return trunk_; }
    const std::shared_ptr<engine::Image>& prize() const { return prize_; }
    const std::string& prizeFrame() const { return prizeName_; }
    // The tip frame shown now ("trunk_end_1", a grab frame, ...).
    std::string shownTip() const;

private:
    void showTip(size_t k);

    double W_ = 0, side_ = 0, step_ = 0;
    int max_ = 0;
    std::string prizeName_;
    engine::GroupPtr group_, trunk_;
    std::shared_ptr<engine::Image> prize_;
    // Tips in order: trunk_end_1, the four grab frames, trunk_end_2, trunk_end_3.
    std::vector<std::shared_ptr<engine::Image>> tips_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
