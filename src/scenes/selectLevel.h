#pragma once
// The scene `selectLevel`: one pack's levels as a vertically scrolling grid of picture cells, two
// to a row. A tap starts the current level, replays a completed one or says that the level is
// still closed.

#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/scenes.h"
#include "scripts/core/pictureDecoder.h"

namespace zorvel {

class levelCell;
class oneFrameButton;

class selectLevel : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Up and down scroll the grid by a row.
    bool keyFunc(const std::string& key) override;

    // The content offset the grid opens at for the stored last level L, n levels, content height
    // hc and viewport height hv (0 at the top, hv - hc at the bottom).
    static double firstOffset(int L, int n, double hc, double hv);
    // The pictures level selection of `pack` (of `levels` levels) draws first: pack selection
    // decodes them ahead while the carousel rests on that pack.
    static std::vector<std::string> picturesOfLevelSelection(int pack, int levels);

    int pack() const { return pack_; }
    const std::vector<std::unique_ptr<levelCell>>& cells() const { return cells_; }
    engine::ScrollView* grid() const { return grid_.get(); }
    double cellSize() const { return cell_; }
    // The level a player most likely starts from here: the furthest one open and not completed
    // (0 when every open level is completed).
    int levelToGoOn() const;
    const pictureDecoder& decoder() const { return decoder_; }

private:
    void setListening(bool on);
    bool cellTouch(levelCell& cell, const engine::TouchEvent& e);
    void openLevel(const levelCell& cell);

    int pack_ = 0;
    double cell_ = 0;
    std::unique_ptr<oneFrameButton> backBtn_;
    std::vector<std::unique_ptr<levelCell>> cells_;
    std::shared_ptr<engine::ScrollView> grid_;
    std::shared_ptr<engine::Image> eyes_;
    bool shown_ = false;
    // The cell a touch went down on, while that touch lasts.
    levelCell* pressed_ = nullptr;
    int pressedFinger_ = -1;
    // The pictures of the level to go on with, decoded while the grid rests.
    pictureDecoder decoder_;
};

std::unique_ptr<engine::Scene> newSelectLevel();

}  // namespace zorvel
