#pragma once
// A syllable tile of the grid: four layers (idle, pressed, hint, text), its identity within the
// level's words and its selected and found flags.

#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/game/levelState.h"

namespace zorvel {

class wordCell {
public:
    struct Options {
        double W = 0;  // tile size
        double H = 0;
        std::string gameType;  // "standart" or "dailyPuzzle"
        int index = 0;
        int wordIndex = 0;
        std::string slog;
        int slogAtWordInx = 0;
    };

    explicit wordCell(Options options);
    wordCell(const wordCell&) = delete;
    wordCell& operator=(const wordCell&) = delete;

    bool getIsGuess() const { return isGuess_; }
    bool getIsSelection() const { return isSelection_; }
    const std::string& getSlog() const { return info_.slog; }
    int getWordIndex() const { return info_.wordIndex; }
    int getSlogAtWordInx() const { return info_.slogAtWordInx; }
    engine::GroupPtr getImgGroup() const { return group_; }

    // The identity fields; overwriting them changes no look (the checker swaps them).
    void setAllInfoByArr(const WordCellInfo& info) { info_ = info; }
    WordCellInfo& info() { return info_; }

    void setIsSelection(bool b);
    void setSelection(bool b);  // look only
    void setIsGuess(bool b);
    void setGuess(bool b);  // look only
    void setHintUsed(bool b);
    // Hidden before its reveal, shown again after.
    void setStartState(bool b);

    WordCellState getState() const;
    // All six fields, then the selection look, then the found look; the text is not redrawn.
    void setState(const WordCellState& s);

    void deleteSelf();

    // The display object's own fields: the tile number it was made with, which no exchange
    // changes, and its place in the grid (0 and 0 once found).
    int index() const { return displayIndex_; }
    int row = 0;
    int col = 0;

    // The layers, for the grid and the tests.
    const std::shared_ptr<engine::Image>& idleImage() const { return idle_; }
    const std::shared_ptr<engine::Image>& pressImage() const { return press_; }
    const std::shared_ptr<engine::Image>& hintImage() const { return hint_; }
    const std::shared_ptr<engine::Text>& text() const { return text_; }

private:
    WordCellInfo info_;
    int displayIndex_;
    bool isGuess_ = false;
    bool isSelection_ = false;
    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> idle_, press_, hint_;
    std::shared_ptr<engine::Text> text_;
};

}  // namespace zorvel
