#pragma once
// The word panel: the word being assembled from tiles, the hint button with its looks, and the
// flight of a found word to its mark on the picture.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/game/levelState.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

class wordPanel {
public:
    struct Options {
        double W = 0;  // screen width
        double H = 0;  // panel height
        std::string gameType;
    };
    // Where a word's mark is on the screen: the picture's `getCalcFlyCoordinate`.
    using FlyTarget = std::function<engine::Point(int wordNumber)>;

    explicit wordPanel(Options options);
    ~wordPanel();
    wordPanel(const wordPanel&) = delete;
    wordPanel& operator=(const wordPanel&) = delete;

    void setSlog(const std::string& slog, int index);
    // Removes that tile's entry; later entries keep their order.
    void deleteSlog(int index);
    void breakWord();
    std::string getWordText() const;
    const std::vector<int>& getIndexes() const { return indexes_; }
    WordPanelState getState() const { return {slogs_, indexes_}; }
    void setState(const WordPanelState& s);
    void setTextBySlogs();

    void setHintActive(bool active, bool canPay, bool adReady);
    void setAdLabelVisible(bool isShort, bool adReady);
    void doWordGuessAnim(int wordNumber);
    void setLevelImage(FlyTarget getCalcFlyCoordinate) { flyTarget_ = std::move(getCalcFlyCoordinate); }

    oneFrameButton& getHintBtn() { return *hintBtn_; }
    engine::GroupPtr getImgGroup() const { return group_; }
    engine::GroupPtr getTxtEnterDG() const { return display_; }
    // The small cross at the panel's end: it clears the word as a tap on the word does.
    engine::GroupPtr getClearBtn() const { return clear_; }
    void deleteSelf();

    // Parts the tests and the level play object read.
    const std::shared_ptr<engine::Text>& wordText() const { return text_; }
    const std::shared_ptr<engine::Image>& usedHintImage() const { return usedHint_; }
    double frameWidth() const { return frameWidth_; }
    double frameLeft() const { return frameLeft_; }
    // The frame's width the word may take: all but the cross's place.
    double wordRoom() const { return frameWidth_ - clearRoom_; }
    double barWidth() const;
    std::optional<bool> hintState() const { return hintState_; }
    const std::shared_ptr<engine::Text>& hintPrice() const { return price_; }

private:
    std::vector<std::string> slogs_;
    std::vector<int> indexes_;
    std::optional<bool> hintState_;
    FlyTarget flyTarget_;

    engine::GroupPtr group_;
    std::unique_ptr<oneFrameButton> hintBtn_;
    std::shared_ptr<engine::Image> usedHint_;
    engine::GroupPtr display_;
    std::shared_ptr<engine::Image> fill1_, fill2_, fill3_;
    std::shared_ptr<engine::Text> text_;
    engine::GroupPtr clear_;
    std::shared_ptr<engine::Text> price_;
    double clearRoom_ = 0;  // the frame's width kept free for the cross
    double frameLeft_ = 0;
    double frameWidth_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
