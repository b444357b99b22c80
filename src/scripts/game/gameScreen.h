#pragma once
// The game screen's components and where they stand: the background, the tool bar at the top,
// the progress bar above the banner, the grid on it, the word panel above the grid and the
// picture in the height left over, laid out again whenever the grid closes up. The screen knows
// nothing of the level's rules.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/game/bg.h"
#include "scripts/game/controlPanel.h"
#include "scripts/game/gridLayout.h"
#include "scripts/game/levelImage/levelImage_dailyPuzzle.h"
#include "scripts/game/levelImage/levelImage_standart.h"
#include "scripts/game/progressBar.h"
#include "scripts/game/toolBar.h"
#include "scripts/game/wordPanel.h"

namespace zorvel {

class GameScreen {
public:
    struct Fields {
        double W = 0;
        double H = 0;
        double adsHeight = 0;
        std::string gameType{};
        int pack = 0;
        int level = 0;
        int completed = 0;
        std::vector<double> imgXArr{};
        std::vector<double> imgYArr{};
        int themeId = 0;
        std::string themeName{};
        std::string description{};
        GridTiles tiles{};
        std::function<void()> backBtnTouchFunc{};
    };

    // Builds the screen with the picture off to one side (drawn at random) and the bars hidden.
    explicit GameScreen(Fields fields);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Fits the picture to the height the grid now leaves; while zoomed only its normal scale
    // changes.
    void relayout(bool instant, bool zoomed);
    // The tool bar, word panel, grid and progress bar shown or hidden together.
    void setBarsAlpha(double alpha);
    void deleteSelf();

    engine::GroupPtr group() const { return group_; }
    toolBar& tools() { return *toolBar_; }
    wordPanel& panel() { return *panel_; }
    controlPanel& grid() { return *grid_; }
    progressBar& progress() { return *progressBar_; }
    levelImage_standart* standartImage() const;
    levelImage_dailyPuzzle* dailyImage() const;
    engine::GroupPtr pictureGroup() const;
    template <class Fn>
    auto withPicture(Fn fn) const {
        return std::visit([&](const auto& p) { return fn(*p); }, picture_);
    }
    double pictureAreaHeight() const { return areaH_; }
    double normalScale() const { return normalScale_; }
    engine::Point normalCentre() const { return normalCentre_; }

private:
    // The height left to the picture above the word panel for the grid as it now stands, at
    // least 1 (the first layout and every later one alike).
    double freePictureHeight() const;

    double W_ = 0, H_ = 0, adsHeight_ = 0;
    double gap_ = 0, toolTop_ = 0, progressTop_ = 0, panelH_ = 0, gridH_ = 0, areaH_ = 0;
    double normalScale_ = 1;
    engine::Point normalCentre_;
    engine::GroupPtr group_;
    std::unique_ptr<bg> bg_;
    std::unique_ptr<toolBar> toolBar_;
    std::unique_ptr<wordPanel> panel_;
    std::unique_ptr<controlPanel> grid_;
    std::unique_ptr<progressBar> progressBar_;
    std::variant<std::unique_ptr<levelImage_standart>, std::unique_ptr<levelImage_dailyPuzzle>> picture_;
    engine::Lifetime lifetime_;  // the picture's moves after a close-up
};

}  // namespace zorvel
