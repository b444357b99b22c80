/*
 * Reads picture sizes from file headers and builds a framed photograph with hidden marks placed on
 * it. The constructor fits the size into the given area, then derives the frame and the mark
 * positions from the fitted result, measured from the group's centre. Word n has its mark at
 * marks_[n - 1], and the methods here that take a word number check its range first. The mark
 * animation is owned by lifetime_, which deleteSelf and the destructor end.
 */
#include "scripts/game/levelImage/levelImage_standart.h"

#include <sstream>

#include "platform/files.h"
#include "platform/system.h"
#include "scripts/core/daudio.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

namespace {
constexpr double kMarkSide = 0.04;         // of the given width
constexpr double kCornerSide = 0.04;       // of width + height
constexpr double kSideThickness = 0.3175;  // corner sides
constexpr double kSideShortening = 1.75;   // corner sides
constexpr double kPhotoInset = 0.4;        // corner sides
constexpr double kMarkStep = 500;          // ms, each half of the mark's animation

int be16(const unsigned char* p) {
    return (p[0] << 8) | p[1];
}
// A value with its top bit set turns negative once cast to int, and readPictureSize then rejects
// it.
long be32(const unsigned char* p) {
    return (static_cast<long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Walks the JPEG segments up to the first start-of-frame, which holds the size.
PictureSize jpegSize(std::istream& in) {
    unsigned char b[8];
    while (in.read(reinterpret_cast<char*>(b), 2)) {
        // A marker has to start with 0xFF. Otherwise the walk has lost its place, and the 0 x 0
        // result makes readPictureSize throw.
        if (b[0] != 0xFF) return {};
        int marker = b[1];
        // Extra 0xFF bytes are padding. Stepping back one byte lets the second 0xFF open the next
        // pair.
        if (marker == 0xFF) {
            in.seekg(-1, std::ios::cur);
            continue;
        }
        // These markers stand alone. Reading a length after one would swallow the marker that
        // follows.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!in.read(reinterpret_cast<char*>(b), 2)) return {};
        const int length = be16(b);
        if (length < 2) return {};
        // C4, C8 and CC fall inside the range but do not start a frame, so no size follows them.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (!in.read(reinterpret_cast<char*>(b), 5)) return {};
            // The five bytes hold the precision, the height and the width, in that order: 08 02 58
            // 03 20 gives 600 high and 800 wide.
            return {be16(b + 3), be16(b + 1)};
        }
        // The length counts its own two bytes, which have been read already.
        in.seekg(length - 2, std::ios::cur);
    }
    return {};
}
}  // namespace

PictureSize readPictureSize(const std::string& relativePath) {
    const auto path = engine::requireAsset(relativePath);
    // The size sits in the header; a picture's file is small enough to read whole.
    std::istringstream in(engine::readWholeFile(path).value_or(std::string()));
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), 2);
    PictureSize size;
    // The stream now stands just past the JPEG start marker, where jpegSize picks up. A PNG needs
    // 22 more bytes, with its width at offset 16 and its height at 20. An empty or cut-off file
    // leaves the size at zero and ends in the throw below.
    if (head[0] == 0xFF && head[1] == 0xD8) {
        size = jpegSize(in);
    } else if (head[0] == 0x89 && head[1] == 'P' && in.read(reinterpret_cast<char*>(head + 2), 22)) {
        size = {static_cast<int>(be32(head + 16)), static_cast<int>(be32(head + 20))};
    }
    if (size.width <= 0 || size.height <= 0)
        throw engine::MissingAssetError("picture without a readable size: " + relativePath);
    return size;
}

// An 800 x 600 picture in a 400 x 200 area would be 300 high at full width, so it becomes about
// 266.7 x 200. A size that is not positive takes the whole area, which also avoids dividing by
// zero.
engine::Point fitPicture(PictureSize size, double width, double height) {
    if (size.width <= 0 || size.height <= 0) return {width, height};
    const double aspect = static_cast<double>(size.height) / size.width;
    if (width * aspect <= height) return {width, width * aspect};
    return {height / aspect, height};
}

std::string levelImage_standart::pictureFile(int pack, int level) {
    const std::string p = std::to_string(pack);
    return "images/pack" + p + "/img_" + p + "-" + std::to_string(level) + ".jpg";
}

levelImage_standart::levelImage_standart(LevelImageOptions o) : group_(engine::newGroup()) {
    const std::string file = pictureFile(o.pack, o.level);
    const auto fit = fitPicture(readPictureSize(file), o.W, o.H);
    fitW_ = fit.x;
    fitH_ = fit.y;
    group_->name = "levelImage";
    photo_ = engine::newImage(group_.get(), file, fitW_, fitH_);
    photo_->name = "photo";

    // Taken from the area's width rather than the fitted one, so marks do not shrink with a tall,
    // narrow photograph.
    const double markSide = kMarkSide * o.W;
    // Positions are fractions from the upper left corner: 0.25 across a width of 400 gives x =
    // -100. Where the lists differ in length, the surplus is dropped.
    for (size_t i = 0; i < o.imgXArr.size() && i < o.imgYArr.size(); ++i) {
        auto m = newGameFrame(group_.get(), "indicator", markSide, markSide);
        m->name = "mark" + std::to_string(i + 1);
        m->x = -fitW_ / 2 + fitW_ * o.imgXArr[i];
        m->y = -fitH_ / 2 + fitH_ * o.imgYArr[i];
        m->visible = false;
        marks_.push_back(m);
    }

    // The frame lies over the photograph's edges, corners first.
    const double c = kCornerSide * (fitW_ + fitH_);
    // Each row holds the x side, the y side and the rotation of the one corner image. For a 400 x
    // 300 picture c is 28, so the corner centres lie at 186 and 136 from the middle, flush with
    // the edges.
    const double corners[4][3] = {{-1, -1, 0}, {1, -1, 90}, {1, 1, 180}, {-1, 1, 270}};
    for (const auto& k : corners) {
        auto corner = newGameFrame(group_.get(), "photo_border_1", c, c);
        corner->x = k[0] * (fitW_ / 2 - c / 2);
        corner->y = k[1] * (fitH_ / 2 - c / 2);
        corner->rotation = k[2];
    }
    // A side is 1.75 c shorter than its edge while two corners take up 2 c, so it overlaps each
    // corner by 0.125 c and leaves no gap.
    const double thick = kSideThickness * c;
    for (int s : {-1, 1}) {
        auto vertical = newGameFrame(group_.get(), "photo_border_2", thick, fitH_ - kSideShortening * c);
        vertical->x = s * (fitW_ / 2 - thick / 2);
        // Built upright like the vertical side and then turned, so its length is passed as the
        // height.
        auto horizontal = newGameFrame(group_.get(), "photo_border_2", thick, fitW_ - kSideShortening * c);
        horizontal->rotation = 90;
        horizontal->y = s * (fitH_ / 2 - thick / 2);
    }
    // Marks stay above the frame's sides.
    for (auto& m : marks_) m->toFront();
    // The photograph draws in by 0.2 c on each side, less than the frame's 0.3175 c, so its edges
    // stay covered. fitW_ and fitH_ keep the framed size.
    photo_->width = fitW_ - kPhotoInset * c;
    photo_->height = fitH_ - kPhotoInset * c;
}

levelImage_standart::~levelImage_standart() {
    lifetime_.end();
}

// A number without a mark gives the middle of the picture.
engine::Point levelImage_standart::getCalcFlyCoordinate(int wordNumber) const {
    if (wordNumber < 1 || wordNumber > static_cast<int>(marks_.size())) return group_->localToContent({0, 0});
    const auto& m = marks_[wordNumber - 1];
    return group_->localToContent({m->x, m->y});
}

// Sets the same final look as the animated version, at once and without sound.
void levelImage_standart::setMarkForGuessedWord(int wordNumber) {
    if (wordNumber < 1 || wordNumber > static_cast<int>(marks_.size())) return;
    auto& m = marks_[wordNumber - 1];
    m->visible = true;
    m->rotation = 0;
    m->xScale = m->yScale = 1;
}

void levelImage_standart::setMarkForGuessedWordWithAnim(int wordNumber) {
    if (wordNumber < 1 || wordNumber > static_cast<int>(marks_.size())) return;
    auto m = marks_[wordNumber - 1];
    m->visible = true;
    const double angle = engine::sys().random().nextInt(180, 360);
    auto& tl = engine::timeline();
    // Doubles the mark while turning it to the random angle; the sound comes at the peak, 500 ms
    // in.
    tl.to(m, {.time = kMarkStep,
              .xScale = 2,
              .yScale = 2,
              .rotation = angle,
              .onComplete = [] { daudio().play(daudio().point); },
              .owner = &lifetime_});
    // The mark is a tick: it turns on round to upright as it settles, so that it reads as one and
    // looks as a mark shown on a resume does.
    std::weak_ptr<engine::Image> weak = m;
    // The delay equals the first tween's length, so the two run back to back on the same mark.
    // Going from 360 to 0 cannot be seen, and the weak pointer keeps the callback from prolonging
    // the mark's life.
    tl.to(m, {.time = kMarkStep,
              .delay = kMarkStep,
              .xScale = 1,
              .yScale = 1,
              .rotation = 360,
              .onComplete =
                  [weak] {
                      if (auto mark = weak.lock()) mark->rotation = 0;
                  },
              .owner = &lifetime_});
}

void levelImage_standart::deleteSelf() {
    lifetime_.end();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
