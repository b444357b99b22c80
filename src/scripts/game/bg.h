#pragma once
// The game screen's background picture, stretched over the whole screen.

#include <string>

#include "platform/display.h"

namespace zorvel {

class bg {
public:
    // The full-screen background of a game type ("standart", "dailyPuzzle").
    static std::string pictureFile(const std::string& gameType) {
        return "images/main_background_" + gameType + ".jpg";
    }
    struct Options {
        double W = 0;
        double H = 0;
        std::string gameType;
    };
    explicit bg(Options options);
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

private:
    engine::GroupPtr group_;
};

}  // namespace zorvel
