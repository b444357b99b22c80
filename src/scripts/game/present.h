#pragma once
// The gift box of the level-end screen: opened once, it grants a random heap of coins and shows
// the amount; a watched video may double it once. It opens only once its coins are stored.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class present {
public:
    struct Options {
        double H = 0;  // the whole gift's height, bow to shadow
    };
    static constexpr int kMinCoins = 5;
    static constexpr int kMaxCoins = 15;

    explicit present(Options options);
    ~present();
    present(const present&) = delete;
    present& operator=(const present&) = delete;

    // Grants the coins at once (written before anything else runs), then plays the opening and
    // calls `onOpened` when the amount is shown. False when the coins could not be stored: the
    // gift stays closed and a later call tries again. Once opened, further calls do nothing.
    bool open(std::function<void()> onOpened);
    // Grants the same amount again and shows the doubled figure. Only once, and only after an
    // opening whose coins were stored.
    void doubleCoins();

    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // What the owner and the tests read.
    bool opened() const { return opened_; }
    int amount() const { return amount_; }     // N of the opening, 0 before it
    bool granted() const { return granted_; }  // the coins are in the settings
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    const engine::GroupPtr& reward() const { return reward_; }
    const std::shared_ptr<engine::Text>& rewardText() const { return text_; }

private:
    void setAmountText(int n);

    engine::GroupPtr group_, reward_;
    std::shared_ptr<engine::Image> shadow_, box_, cap_, tape_, bow_, heap_;
    std::shared_ptr<engine::Text> text_;
    double boxW_ = 0, boxH_ = 0;
    int amount_ = 0;
    bool opened_ = false, granted_ = false, doubled_ = false;
    engine::Lifetime lifetime_;
};

// Adds n coins to the stored balance; true only when the new balance is what was stored.
bool addCoinsToSettings(int n);

}  // namespace zorvel
