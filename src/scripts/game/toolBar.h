#pragma once
// The tool bar at the top of the game screen: the pause button, the score and the coin counter
// with its button for coins by video.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

class toolBar {
public:
    struct Options {
        double W = 0;
        double H = 0;
        int pack = 0;
        std::string gameType;
        std::function<void()> backBtnTouchFunc{};
    };
    explicit toolBar(Options options);
    ~toolBar();
    toolBar(const toolBar&) = delete;
    toolBar& operator=(const toolBar&) = delete;

    void setCoins(long long coins);
    void setScores(long long scores);
    oneFrameButton& getBackBtn() { return *backBtn_; }
    oneFrameButton& getBananaBtn() { return *bananaBtn_; }
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // The width a counter's middle piece takes for a value: 10% of the screen below 1000, then
    // 5% more for every further digit up to 25% from 100000.
    static double counterMiddleWidth(double screenW, long long value);

    // Parts the level play object and the tests read.
    const std::shared_ptr<engine::Text>& scoreText() const { return scoreText_; }
    const std::shared_ptr<engine::Text>& coinText() const { return coinText_; }
    double counterWidth() const;
    double scoreDisplayWidth() const;
    double counterLeft() const;
    double scoreDisplayLeft() const;
    double backBtnWidth() const { return backW_; }

private:
    void placeCounter();
    void placeScore();

    double W_ = 0, barH_ = 0, side_ = 0, backW_ = 0;
    long long scores_ = 0;
    engine::GroupPtr group_;
    std::unique_ptr<oneFrameButton> backBtn_, bananaBtn_;
    std::shared_ptr<engine::Image> coinCap1_, coinMid_, coinCap2_;
    std::shared_ptr<engine::Image> scoreCap1_, scoreMid_, scoreCap2_;
    std::shared_ptr<engine::Text> scoreText_, coinText_;
};

}  // namespace zorvel
