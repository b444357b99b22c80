#pragma once
// One cell of level selection: the level's thumbnail in its frame with the level's number (or a
// tick once completed) and its name. Its look tells whether the level is closed, current or
// completed.

#include <memory>
#include <string>

#include "platform/display.h"

namespace zorvel {

class levelCell {
public:
    enum class State { Closed, Current, Completed };

    struct Options {
        double W = 0;  // cell size, content units
        double H = 0;
        int pack = 1;
        int level = 1;  // within the pack
        int open = 0;
        int completed = 0;
        std::string name{};
    };
    explicit levelCell(Options options);

    // The cell, centred on its middle.
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

    // `completed` decides first: a completed level replays even when it is open.
    static State stateOf(int open, int completed);
    // The thumbnail of a pack level among the shipped pictures.
    static std::string thumbnailFile(int pack, int level);

    State state() const { return state_; }
    int level() const { return level_; }
    // Parts the tests read.
    const std::shared_ptr<engine::Image>& thumbnail() const { return thumbnail_; }
    const std::shared_ptr<engine::Image>& frame() const { return frame_; }
    const std::shared_ptr<engine::Text>& number() const { return number_; }
    const std::shared_ptr<engine::Text>& title() const { return title_; }
    const std::shared_ptr<engine::Image>& tick() const { return tick_; }

private:
    State state_ = State::Closed;
    int level_ = 1;
    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> thumbnail_, frame_, tick_;
    std::shared_ptr<engine::Text> number_, title_;
};

}  // namespace zorvel
