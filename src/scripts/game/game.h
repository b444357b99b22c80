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
#include "scripts/game/celebration.h"
#include "scripts/game/gameScreen.h"
#include "scripts/game/hintLook.h"
#include "scripts/game/idleSniff.h"
#include "scripts/game/levelModel.h"
#include "scripts/game/levelState.h"
#include "scripts/game/levelStore.h"
#include "scripts/game/pictureZoom.h"
#include "scripts/game/pointsAndCoins.h"
#include "scripts/game/tutorialBubbles.h"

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
    // The lifetimes, declared last, end first: nothing scheduled outlives the level play object.
    ~game() = default;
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
    engine::GroupPtr getImgGroup() const { return screen_->group(); }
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
    std::int64_t coins() const { return purse_->coins(); }
    std::int64_t scores() const { return purse_->scores(); }
    std::optional<int> hintWord() const { return model_.hintWord(); }
    int hintRevealed() const { return model_.hintRevealed(); }
    int idleTarget() const { return idle_->target(); }
    // Whole seconds of listening since the last find or sniff.
    int idleCounter() const { return idle_->counter(); }
    const RemainingWords& remainingWords() const { return model_.remaining(); }
    const LevelModel& model() const { return model_; }
    double normalScale() const { return screen_->normalScale(); }
    engine::Point normalCentre() const { return screen_->normalCentre(); }
    controlPanel& grid() { return screen_->grid(); }
    wordPanel& panel() { return screen_->panel(); }
    toolBar& tools() { return screen_->tools(); }
    progressBar& progress() { return screen_->progress(); }
    levelImage_standart* standartImage() const { return screen_->standartImage(); }
    levelImage_dailyPuzzle* dailyImage() const { return screen_->dailyImage(); }
    engine::GroupPtr pictureGroup() const { return screen_->pictureGroup(); }
    const std::shared_ptr<engine::ScrollView>& zoomView() const { return zoom_->view(); }
    // The picture area of the current layout.
    double pictureAreaHeight() const { return screen_->pictureAreaHeight(); }
    int foundTiles() const { return model_.foundTiles(); }

private:
    void touchAtCell(int t);
    void findSequence(const FoundWord& found);
    void afterFind(const FoundWord& found);
    void refuseFind(const FoundWord& found);
    void tutorialAfterFirstWord();
    void resetHintLooks();
    void showHint(const HintOutcome& hint);
    // Confetti over the picture and a cheer while the finished level stands still.
    void celebrate();
    void endTutorial();
    void releaseTiles(const std::vector<int>& tiles);
    void startAllTimersAndListeners();
    void stopAllTimersAndListeners();
    void listenCell(int t);
    void zoom(double touchX);
    void endZoom();
    void levelCompleteStandart();
    void levelCompleteDaily();
    bool firstPackLevel(int pack, int level) const {
        return standart_ && opts_.pack == pack && opts_.level == level;
    }

    Options opts_;
    bool standart_ = true;
    bool listening_ = false;
    LevelModel model_;
    LevelStore store_;
    // A saved state with every word found (a kill between the last word and the completion in
    // an earlier build): the level is completed as soon as it is shown.
    bool finishedOnLoad_ = false;
    bool loadCompletionFailed_ = false;

    std::unique_ptr<GameScreen> screen_;
    std::unique_ptr<PointsAndCoins> purse_;
    std::unique_ptr<PictureZoom> zoom_;
    std::unique_ptr<IdleSniff> idle_;
    std::unique_ptr<HintLook> hintLook_;
    TutorialBubbles bubbles_;
    std::unique_ptr<celebration> celebration_;
    engine::Lifetime lifetime_;   // everything the level play object schedules
    engine::Lifetime hintMarks_;  // the pending marks of the last hint
};

}  // namespace zorvel
