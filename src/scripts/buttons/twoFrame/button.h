#pragma once
// A button of two pictures: the second replaces the first while the finger is down on it.

#include <functional>
#include <memory>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"

namespace zorvel {

// One picture of a two-picture control: an atlas frame with its size and placement.
struct SpriteFrame {
    std::string type = "sprite";
    std::shared_ptr<const engine::ImageSheet> SS{};
    const atlas::Description* SSInfo = nullptr;  // the sheet's own description when null
    std::string name{};
    double width = 0;
    double height = 0;
    double x = 0;
    double y = 0;
    double rotation = 0;
    double alpha = 1;
    double xScale = 1;
    double yScale = 1;
};

// Draws a SpriteFrame into `group`.
std::shared_ptr<engine::Image> newSpriteFrame(engine::Group& group, const SpriteFrame& frame);

// Two pictures, the second shown while pressed.
class button {
public:
    struct Options {
        double width = 0;
        double height = 0;
        std::function<void()> touchBeganFunc{};
        std::function<void()> touchEndedFunc{};
        std::string animation = "twoFrame";
        SpriteFrame frame1{};  // idle
        SpriteFrame frame2{};  // pressed
        std::string name{};
    };

    explicit button(Options options);
    ~button();
    button(const button&) = delete;
    button& operator=(const button&) = delete;

    engine::GroupPtr getImgGroup() const;
    void setEnabled(bool enabled);
    // Removes the group.
    void deleteSelf();

    std::shared_ptr<engine::RectShape> hitRect() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zorvel
