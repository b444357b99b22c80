#pragma once
// One entry of the pause overlays' strip that promotes the maker's other games: icon at the left,
// title and a two-line blurb beside it; a touch on it opens the game's store page.

#include <memory>

#include "platform/display.h"

namespace zorvel {

class promoCell {
public:
    struct Options {
        double W = 0;
        double H = 0;
        int index = 1;  // 1 to gv().promoCellsCount
    };
    explicit promoCell(Options options);
    ~promoCell();
    promoCell(const promoCell&) = delete;
    promoCell& operator=(const promoCell&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }
    // Touches at their end open the store page of the running platform and report the click.
    void setListening(bool listening);
    void deleteSelf();

    int index() const { return index_; }

private:
    engine::GroupPtr group_;
    std::shared_ptr<engine::RectShape> area_;
    int index_ = 1;
};

}  // namespace zorvel
