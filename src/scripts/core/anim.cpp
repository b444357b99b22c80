#include "scripts/core/anim.h"

#include <cmath>
#include <optional>

#include "platform/timeline.h"

namespace zorvel {

namespace {
// The first leg of a loop starts wherever the object is, so it lasts only for the share of the
// full leg that is left. Equal ends (which the game never asks for) take the full leg.
double proportionalTime(double remaining, double span, double fullTime) {
    remaining = std::abs(remaining);
    if (remaining == 0) return 0;
    span = std::abs(span);
    return span == 0 ? fullTime : remaining * fullTime / span;
}

// The loops hold their object weakly: a pulse must not keep a removed picture alive.
struct BlinkLoop {
    std::weak_ptr<engine::Node> target;
    double blinkTime, xScaleSt, yScaleSt, xScaleEnd, yScaleEnd, delay;
    std::string name;

    void leg1() const {
        auto node = target.lock();
        if (!node) return;
        engine::TweenSpec spec;
        spec.delay = delay;
        spec.time = proportionalTime(xScaleSt - node->xScale, xScaleSt - xScaleEnd, blinkTime);
        spec.xScale = xScaleSt;
        spec.yScale = yScaleSt;
        spec.tag = "blink1" + name;
        spec.ambient = true;
        spec.onComplete = [loop = *this] { loop.leg2(); };
        engine::timeline().to(node, spec);
    }
    void leg2() const {
        auto node = target.lock();
        if (!node) return;
        engine::TweenSpec spec;
        spec.time = blinkTime;
        spec.xScale = xScaleEnd;
        spec.yScale = yScaleEnd;
        spec.tag = "blink2" + name;
        spec.ambient = true;
        spec.onComplete = [loop = *this] { loop.leg1(); };
        engine::timeline().to(node, spec);
    }
};

// Back and forth between two points; a plain move keeps y where it is.
struct MoveLoop {
    std::weak_ptr<engine::Node> target;
    double startX, endX;
    std::optional<double> startY, endY;
    double moveTime, delay;
    std::string tag1, tag2;

    void leg1() const {
        auto node = target.lock();
        if (!node) return;
        engine::TweenSpec spec;
        spec.delay = delay;
        spec.time = proportionalTime(startX - node->x, endX - startX, moveTime);
        spec.x = startX;
        spec.y = startY;
        spec.tag = tag1;
        spec.ambient = true;
        spec.onComplete = [loop = *this] { loop.leg2(); };
        engine::timeline().to(node, spec);
    }
    void leg2() const {
        auto node = target.lock();
        if (!node) return;
        engine::TweenSpec spec;
        spec.delay = delay;
        spec.time = moveTime;
        spec.x = endX;
        spec.y = endY;
        spec.tag = tag2;
        spec.ambient = true;
        spec.onComplete = [loop = *this] { loop.leg1(); };
        engine::timeline().to(node, spec);
    }
};

constexpr const char* kMove1 = "move1";
constexpr const char* kMove2 = "move2";
constexpr const char* kDiagonalMove1 = "diagonalMove1";
constexpr const char* kDiagonalMove2 = "diagonalMove2";
}  // namespace

const Anim& anim() {
    static const Anim module;
    return module;
}

// The return leg lasts timeU as well and starts timeD into its cycle; the tile pop uses equal
// times, so the two legs meet exactly.
void Anim::scaleUpDownLoopCnt(const ScaleUpDownLoopCnt& p) const {
    if (!p.dObj) return;
    for (int i = 1; i <= p.loopCnt; ++i) {
        double cycleStart = (i - 1) * (p.timeU + p.timeD);
        engine::TweenSpec up;
        up.time = p.timeU;
        up.delay = cycleStart;
        up.xScale = p.xScaleU;
        up.yScale = p.yScaleU;
        engine::timeline().to(p.dObj, up);
        engine::TweenSpec down;
        down.time = p.timeU;
        down.delay = p.timeD + cycleStart;
        down.xScale = p.xScaleD;
        down.yScale = p.yScaleD;
        engine::timeline().to(p.dObj, down);
    }
}

void Anim::startBlink(const Blink& p) const {
    if (!p.dObj) return;
    BlinkLoop{p.dObj, p.blinkTime, p.xScaleSt, p.yScaleSt, p.xScaleEnd, p.yScaleEnd, p.delay, p.name}.leg1();
}

void Anim::stopBlink(const std::string& name) const {
    engine::timeline().cancelTweens("blink1" + name);
    engine::timeline().cancelTweens("blink2" + name);
}

void Anim::startMove(const Move& p) const {
    if (!p.dObj) return;
    MoveLoop{p.dObj, p.startX, p.endX, std::nullopt, std::nullopt, p.moveTime, p.delay, kMove1, kMove2}
        .leg1();
}

void Anim::stopMove() const {
    engine::timeline().cancelTweens(kMove1);
    engine::timeline().cancelTweens(kMove2);
}

void Anim::startDiagonalMove(const DiagonalMove& p) const {
    if (!p.dObj) return;
    MoveLoop{p.dObj, p.startX, p.endX, p.startY, p.endY, p.moveTime, p.delay, kDiagonalMove1, kDiagonalMove2}
        .leg1();
}

void Anim::stopDiagonalMove() const {
    engine::timeline().cancelTweens(kDiagonalMove1);
    engine::timeline().cancelTweens(kDiagonalMove2);
}

}  // namespace zorvel
