#pragma once
// One promoted game on the other-games machine: its icon with its title under it. A touch that
// begins on it opens the game's store page and reports the click.

#include <memory>
#include <string>

#include "platform/display.h"

namespace zorvel {

class otherGamesCell {
public:
    struct Options {
        int k = 1;             // the promotion entry, 1 to 4
        double size = 0;       // side of the square icon
        double titleSize = 0;  // font size of the title
        std::string name{};    // given to the cell's group, which takes the touches
    };

    // Answers touches from its creation.
    explicit otherGamesCell(const Options& options);
    otherGamesCell(const otherGamesCell&) = delete;
    otherGamesCell& operator=(const otherGamesCell&) = delete;

    // Centred on the icon.
    engine::GroupPtr getImgGroup() const { return group_; }
    int entry() const { return k_; }
    std::shared_ptr<engine::Text> title() const { return title_; }
    void deleteSelf();

private:
    int k_;
    engine::GroupPtr group_;
    std::shared_ptr<engine::Text> title_;
};

}  // namespace zorvel
