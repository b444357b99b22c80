#pragma once
// Looping tweens that screens start and stop by name: a pulse of scale, a back-and-forth along x
// or along a diagonal, and a one-off swell-and-return. Durations in milliseconds. The endless
// loops only catch the eye, so they wait, where they are, while a dialog covers their screen or
// the window is hidden.

#include <memory>
#include <string>

#include "platform/display.h"

namespace zorvel {

// The animations module; loops are told apart by name (pulses) or by kind (movements).
class Anim {
public:
    struct ScaleUpDownLoopCnt {
        std::shared_ptr<engine::Node> dObj{};
        double xScaleU = 1, yScaleU = 1;
        double xScaleD = 1, yScaleD = 1;
        double timeU = 0, timeD = 0;
        int loopCnt = 1;
    };
    struct Blink {
        std::shared_ptr<engine::Node> dObj{};
        double blinkTime = 0;
        double xScaleSt = 1, yScaleSt = 1;
        double xScaleEnd = 1, yScaleEnd = 1;
        double delay = 0;
        std::string name{};
    };
    struct Move {
        std::shared_ptr<engine::Node> dObj{};
        double startX = 0, endX = 0;
        double moveTime = 0;
        double delay = 0;
    };
    struct DiagonalMove {
        std::shared_ptr<engine::Node> dObj{};
        double startX = 0, endX = 0;
        double startY = 0, endY = 0;
        double moveTime = 0;
        double delay = 0;
    };

    // Swells the object and returns it, loopCnt times; every tween is scheduled at once.
    void scaleUpDownLoopCnt(const ScaleUpDownLoopCnt& p) const;
    // An endless pulse between the start and end scales, known by its name.
    void startBlink(const Blink& p) const;
    // Stops the pulse of that name where it is; pulses of other names go on.
    void stopBlink(const std::string& name) const;
    // An endless back-and-forth of x.
    void startMove(const Move& p) const;
    // Stops every movement started by startMove, in the whole game.
    void stopMove() const;
    // An endless back-and-forth of x and y together.
    void startDiagonalMove(const DiagonalMove& p) const;
    void stopDiagonalMove() const;
};

// The shared module.
const Anim& anim();

}  // namespace zorvel
