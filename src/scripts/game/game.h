#pragma once
// The level play object: builds the game screen from the grid, the word panel, the picture and
// the bars, and plays out on it what the level model answers to the taps, finds and hints; the
// level store writes what the model says, and the end of the level leads to the next screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/timeline.h"
#include "scripts/game/bg.h"
#include "scripts/game/controlPanel.h"
#include "scripts/game/idleSniff.h"
#include "scripts/game/levelImage/levelImage_dailyPuzzle.h"
#include "scripts/game/levelImage/levelImage_standart.h"
#include "scripts/game/levelModel.h"
#include "scripts/game/levelState.h"
#include "scripts/game/levelStore.h"
#include "scripts/game/pictureZoom.h"
#include "scripts/game/progressBar.h"
#include "scripts/game/toolBar.h"
#include "scripts/game/wordPanel.h"

namespace zorvel {

class game {
public:
    struct Options {
        double W = 0;
        double H = 0;
        double adsHeight = 0;
        std::string gameType;
        std::int64_t coins = 0;
        std::int64_t scores = 0;
        std::vector<std::string> words{};
        std::vector<std::string> wordsFromSlogs{};
        std::vector<double> imgXArr{};
        std::vector<double> imgYArr{};
        int themeId = 0;
        std::string themeName{};
        std::string description{};
        int pack = 0;
        int level = 0;
        std::int64_t firstStartTime = 0;
        int completed = 0;
        std::optional<LevelState> loadDataArr{};
        bool helpMode = false;
        std::vector<int> levelsAtPack{};
        int absLevel = 0;
    };
    using ZoomThird = PictureZoom::Third;

    explicit game(Options options);
    ~game();
    game(const game&) = delete;
    game& operator=(const game&) = delete;

    void start();
    void backBtnTouchFunc();
    void updateCoins(int n);
    void checkAndShowAdLabel();
    void useHint();
    void breakBtnTouchFunc(const std::string& reason);
    void replaceElements(const std::vector<int>& foundTiles, bool instant);
    void saveGame();
    void setStateHelp1();
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // The third of the picture a zoom touch at content x picks.
    static ZoomThird zoomThird(double touchX, double centreX, double baseWidth) {
        return PictureZoom::third(touchX, centreX, baseWidth);
    }

    // What the scene and the tests read.
    bool isStandart() const { return standart_; }
    bool helpMode() const { return model_.tutorial(); }
    bool listening() const { return listening_; }
    bool zoomed() const { return zoom_ && zoom_->zoomed(); }
    std::int64_t coins() const { return coins_; }
    std::int64_t scores() const { return scores_; }
    std::optional<int> hintWord() const { return model_.hintWord(); }
    int hintRevealed() const { return model_.hintRevealed(); }
    int idleTarget() const { return idle_->target(); }
    // Whole seconds of listening since the last find or sniff.
    int idleCounter() const { return idle_->counter(); }
    const RemainingWords& remainingWords() const { return model_.remaining(); }
    const LevelModel& model() const { return model_; }
    double normalScale() const { return normalScale_; }
    engine::Point normalCentre() const { return normalCentre_; }
    controlPanel& grid() { return *grid_; }
    wordPanel& panel() { return *panel_; }
    toolBar& tools() { return *toolBar_; }
    progressBar& progress() { return *progressBar_; }
    levelImage_standart* standartImage() const;
    levelImage_dailyPuzzle* dailyImage() const;
    engine::GroupPtr pictureGroup() const;
    const std::shared_ptr<engine::ScrollView>& zoomView() const { return zoom_->view(); }
    // The picture area of the current layout.
    double pictureAreaHeight() const { return areaH_; }
    int foundTiles() const { return model_.foundTiles(); }

private:
    void touchAtCell(int t);
    void findSequence(const FoundWord& found);
    void afterFind(const FoundWord& found);
    void refuseFind(const FoundWord& found);
    void tutorialAfterFirstWord();
    void countUp(engine::TimerId& timer, std::int64_t from, int steps, void (toolBar::*show)(long long));
    void spendCoins(int c);
    void resetHintLooks();
    void showHint(const HintOutcome& hint);
    void endTutorial();
    void releaseTiles(const std::vector<int>& tiles);
    bool videoReady() const;
    void startAllTimersAndListeners();
    void stopAllTimersAndListeners();
    void listenCell(int t);
    void followHintLook(bool wanted);
    void zoom(double touchX);
    void endZoom();
    void relayout(bool instant);
    // The height left to the picture above the word panel for the grid as it now stands, at
    // least 1 (the first layout and every later one alike).
    double freePictureHeight() const;
    void levelCompleteStandart();
    void levelCompleteDaily();
    bool firstPackLevel(int pack, int level) const {
        return standart_ && opts_.pack == pack && opts_.level == level;
    }
    template <class Fn>
    auto withPicture(Fn fn) const {
        return std::visit([&](const auto& p) { return fn(*p); }, picture_);
    }

    Options opts_;
    bool standart_ = true;
    bool listening_ = false;
    double gap_ = 0, toolTop_ = 0, progressTop_ = 0, panelH_ = 0, gridH_ = 0, areaH_ = 0;
    LevelModel model_;
    LevelStore store_;
    // A saved state with every word found (a kill between the last word and the completion in
    // an earlier build): the level is completed as soon as it is shown.
    bool finishedOnLoad_ = false;
    bool loadCompletionFailed_ = false;
    std::int64_t coins_ = 0, scores_ = 0;
    bool hintLookWanted_ = false;  // the hint look runs (while the coins are short)
    double normalScale_ = 1;
    engine::Point normalCentre_;

    engine::GroupPtr group_;
    std::unique_ptr<bg> bg_;
    std::unique_ptr<toolBar> toolBar_;
    std::unique_ptr<wordPanel> panel_;
    std::unique_ptr<controlPanel> grid_;
    std::unique_ptr<progressBar> progressBar_;
    std::variant<std::unique_ptr<levelImage_standart>, std::unique_ptr<levelImage_dailyPuzzle>> picture_;
    std::unique_ptr<PictureZoom> zoom_;
    std::unique_ptr<IdleSniff> idle_;

    engine::TimerId hintLookTimer_ = 0, pointsTimer_ = 0, coinsTimer_ = 0;
    engine::Lifetime lifetime_;   // everything the level play object schedules
    engine::Lifetime hintMarks_;  // the pending marks of the last hint
};

}  // namespace zorvel
