#pragma once
// The picture of a pack level: the level's photograph in a frame, with one hidden mark per word
// on the thing the word names, shown once the word is found.

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

// The pixel size of a JPEG or PNG picture of the asset tree, read from its header; a missing or
// unreadable picture stops with engine::MissingAssetError naming it.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize readPictureSize(const std::string& relativePath);

// Fits a picture of `size` into width x height with its aspect kept: full width, unless the
// height would then exceed the given height.
engine::Point fitPicture(PictureSize size, double width, double height);

// Construction fields shared by both level pictures (each reads the ones it needs).
struct LevelImageOptions {
    double W = 0;  // the picture area
    double H = 0;
    int pack = 0;
    int level = 0;
    std::vector<double> imgXArr{};
    std::vector<double> imgYArr{};
    int themeId = 0;
    std::string themeName{};
    std::string description{};
};

class levelImage_standart {
public:
    explicit levelImage_standart(LevelImageOptions options);
    // The photograph of a pack level.
    static std::string pictureFile(int pack, int level);
    ~levelImage_standart();
    levelImage_standart(const levelImage_standart&) = delete;
    levelImage_standart& operator=(const levelImage_standart&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }
    engine::Point getCalcFlyCoordinate(int wordNumber) const;
    void setMarkForGuessedWord(int wordNumber);
    void setMarkForGuessedWordWithAnim(int wordNumber);
    void turnIfDownSide() {}
    void deleteSelf();

    // The framed picture's size without scale.
    double baseWidth() const { return fitW_; }
    double baseHeight() const { return fitH_; }
    const std::shared_ptr<engine::Image>& mark(int wordNumber) const { return marks_.at(wordNumber - 1); }
    const std::shared_ptr<engine::Image>& photo() const { return photo_; }

private:
    double fitW_ = 0, fitH_ = 0;
    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> photo_;
    std::vector<std::shared_ptr<engine::Image>> marks_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
