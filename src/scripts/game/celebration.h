#pragma once
// The burst that fills the still moment between a level's last word and its end: confetti thrown
// out from the picture's centre, falling as it fades, with a cheer. It takes no touches and
// leaves nothing behind.

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class celebration {
public:
    static constexpr int kPieces = 40;
    static constexpr double kDuration = 1600;  // ms, inside the pause before the level's end

    // Over `parent`, centred on `centre` (in its coordinates), the pieces flying out to about
    // `reach`.
    celebration(engine::Group* parent, engine::Point centre, double reach);
    ~celebration();
    celebration(const celebration&) = delete;
    celebration& operator=(const celebration&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }

private:
    engine::GroupPtr group_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
