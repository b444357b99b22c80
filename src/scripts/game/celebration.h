#pragma once
// The burst that fills the still moment between a level's last word and its end: confetti thrown
// out from the picture's centre, falling as it fades, with a cheer, and the mascot of the hint
// button popping up larger over it with his trunk raised. It takes no touches and leaves nothing
// behind.

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class celebration {
public:
    static constexpr int kPieces = 40;
    static constexpr double kDuration = 1600;  // ms, inside the pause before the level's end

    static constexpr double kMascotPop = 300;   // ms for the cheering mascot to pop up
    static constexpr double kMascotSize = 1.7;  // his side against the hint button's height

    // Over `parent`, centred on `centre` (in its coordinates), the pieces flying out to about
    // `reach`; the cheering mascot over the hint button `button` (he moves with it).
    celebration(engine::Group* parent, engine::Point centre, double reach, engine::Group* button);
    ~celebration();
    celebration(const celebration&) = delete;
    celebration& operator=(const celebration&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }
    const std::shared_ptr<engine::Image>& mascot() const { return mascot_; }

private:
    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> mascot_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
