/*
 * Lays out a veiled screen with an arcade machine at the bottom, a title above it and promotion
 * cells on the machine's screen. `create` shuffles the cell numbers, sizes the machine, and
 * derives every cell position from the machine's final size and place. The scene owns the cells
 * and the back button, while their groups hang in the view. The back button works only between the
 * end of `show` and the end of `hide`, and it closes the overlay through `backBtnFunc`.
 */
#include "scenes/overlay/otherGames.h"

#include <numeric>
#include <vector>

#include "scripts/buttons/twoFrame/button.h"
#include "scripts/core/colors.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/kit/buttonColumn.h"
#include "scripts/kit/otherGamesCell.h"

namespace zorvel {

namespace {

// "images/arcadeMachine.png": its size and where its screen lies, as fractions of the picture.
constexpr double kMachineW = 700, kMachineH = 1100;
// In the picture's own pixels, so that the fractions hold at whatever size the machine is drawn:
// the screen spans 390 of 700 across, about 0.56 of the width.
constexpr double kScreenLeft = 155 / kMachineW, kScreenRight = 545 / kMachineW;
// From 0.2 to 0.5 of the height, so the screen takes 0.3 of it.
constexpr double kScreenTop = 220 / kMachineH, kScreenBottom = 550 / kMachineH;

class otherGames : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        newDialogVeil(view);

        // The cell numbers start at 1, as the `PromoGame1` style of text key needs; with a count
        // of 4 the list is 1, 2, 3, 4 before the shuffle.
        std::vector<int> order(static_cast<size_t>(values.promoCellsCount));
        std::iota(order.begin(), order.end(), 1);
        f().array1Dim_shuffle(order);

        double w = 0.8 * values.W;
        double h = f().getNewH(kMachineW, kMachineH, w);
        // Width decides first. If that makes the machine taller than 0.8 of the screen, the height
        // is held there and the width is worked out again from it, which leaves room for the title
        // above.
        if (h > 0.8 * values.H) {
            h = 0.8 * values.H;
            w = f().getNewW(kMachineW, kMachineH, h);
        }
        auto machine = engine::newImage(&view, "images/arcadeMachine.png", w, h);
        machine->x = values.HW;
        // The picture is placed by its centre, so half its height up from the bottom makes it
        // stand on the screen's lower edge.
        machine->y = values.H - h / 2;
        machine->name = "arcadeMachine";
        // The machine's top left corner, from which the title and the cells are measured; it must
        // be taken after the size is final.
        const double left = values.HW - w / 2, top = values.H - h;

        auto title = engine::newEmbossedText(&view, {.text = translations().get("AnotherGamesPromo"),
                                                     .width = 0.9 * values.W,
                                                     .font = values.neSkif,
                                                     .fontSize = 0.07 * values.W,
                                                     .align = engine::TextAlign::Center,
                                                     .color = colConv(colors().textColor)});
        title->x = values.HW;
        title->y = top - 0.6 * title->height;
        title->name = "otherGamesTitle";

        // Two rows of two on the machine's screen, in the drawn order.
        const double screenW = (kScreenRight - kScreenLeft) * w, screenH = (kScreenBottom - kScreenTop) * h;
        const double screenX = left + kScreenLeft * w, screenY = top + kScreenTop * h;
        const double icon = 0.17 * w;
        // One title size for the four, the one at which the longest title fits its column.
        const double columnW = 0.48 * screenW;
        // The starting size. Each call below is given the result of the one before, so one size is
        // carried through all the titles before a cell is built.
        double titleSize = 0.22 * icon;
        for (int k : order)
            titleSize = fitFontSize(translations().get("PromoGame" + std::to_string(k)), values.neSkif,
                                    titleSize, columnW);
        for (size_t i = 0; i < order.size(); ++i) {
            // Fills row by row: index 1 is the right cell of the upper row, index 2 the left cell
            // of the lower one.
            const int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
            auto cell = std::make_unique<otherGamesCell>(
                otherGamesCell::Options{.k = order[i],
                                        .size = icon,
                                        .titleSize = titleSize,
                                        .name = "otherGamesCell" + std::to_string(i + 1)});
            auto g = cell->getImgGroup();
            // Column centres fall at 0.25 and 0.75 of the screen's width.
            g->x = screenX + screenW * (0.25 + 0.5 * col);
            // Icon and title of both rows fill the screen's height.
            g->y = screenY + screenH * (0.2 + 0.49 * row);
            // The view gets the cell's group and `cells_` keeps the cell object itself, which
            // `destroy` needs later.
            view.insert(g);
            cells_.push_back(std::move(cell));
        }

        const double backH = values.toolBarH;
        // With no sprite data to give the frame's proportions, the button is square.
        const double backW =
            values.gameSpriteInfo ? f().getSpriteW(*values.gameSpriteInfo, "back_idle", backH) : backH;
        // Used for both frames of the button, so a press does not change its picture.
        const SpriteFrame frame{.ss = values.gameSpritesSprSheet,
                                .info = values.gameSpriteInfo,
                                .name = "back_idle",
                                .width = backW,
                                .height = backH};
        back_ = std::make_unique<button>(button::Options{.width = backW,
                                                         .height = backH,
                                                         .touchEndedFunc = [this] { backBtnFunc(); },
                                                         .frame1 = frame,
                                                         .frame2 = frame,
                                                         .name = "backBtn"});
        back_->getImgGroup()->x = values.sideStep + backW / 2;
        back_->getImgGroup()->y = values.safeAreaTop + values.sideStep + backH / 2;
        view.insert(back_->getImgGroup());
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) back_->setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) back_->setEnabled(false);
    }
    void destroy() override {
        // Each cell takes itself down before the vector lets go of the objects.
        for (auto& c : cells_) c->deleteSelf();
        cells_.clear();
        if (back_) back_->deleteSelf();
        back_.reset();
    }
    bool backBtnFunc() override {
        closeDialog(*this);
        return true;
    }

private:
    std::vector<std::unique_ptr<otherGamesCell>> cells_;
    std::unique_ptr<button> back_;
};

}  // namespace

std::unique_ptr<engine::Scene> newOtherGames() {
    return std::make_unique<otherGames>();
}

}  // namespace zorvel
