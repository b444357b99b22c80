#pragma once
// The picture of a daily puzzle: a card with the theme's picture and name that turns over on
// touch to show the theme's name and description.

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/game/levelImage/levelImage_standart.h"

namespace zorvel {

// The theme picture of a theme number; the first theme's picture for a number outside the list.
std::string themePictureFile(int themeId);

class levelImage_dailyPuzzle {
public:
    explicit levelImage_dailyPuzzle(LevelImageOptions options);
    ~levelImage_dailyPuzzle();
    levelImage_dailyPuzzle(const levelImage_dailyPuzzle&) = delete;
    levelImage_dailyPuzzle& operator=(const levelImage_dailyPuzzle&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }
    engine::Point getCalcFlyCoordinate(int wordNumber) const;
    void setMarkForGuessedWord(int) {}
    void setMarkForGuessedWordWithAnim(int) {}
    // Turns the card over; ignored while a turn is under way.
    void turn();
    void turnIfDownSide();
    void deleteSelf();

    double baseWidth() const { return cardW_; }
    double baseHeight() const { return cardH_; }
    // "up" (front) or "down" (back).
    const std::string& side() const { return side_; }
    bool turning() const { return turning_; }
    const engine::GroupPtr& card() const { return card_; }
    const std::shared_ptr<engine::Text>& frontTitle() const { return frontTitle_; }
    const std::shared_ptr<engine::Text>& backTitle() const { return backTitle_; }
    const std::shared_ptr<engine::Text>& backDescription() const { return description_; }
    const std::shared_ptr<engine::Image>& themePicture() const { return picture_; }
    const std::shared_ptr<engine::Image>& badge() const { return badge_; }
    const std::shared_ptr<engine::RectShape>& back() const { return back_; }

private:
    void showFaces(bool front);

    double cardW_ = 0, cardH_ = 0;
    std::string side_ = "up";
    bool turning_ = false;
    engine::GroupPtr group_, card_;
    std::shared_ptr<engine::Image> border_, picture_, badge_;
    std::shared_ptr<engine::RectShape> back_;
    std::shared_ptr<engine::Text> frontTitle_, backTitle_, description_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
