#pragma once
// The idle count of a level in play: whole seconds of listening since the last find or sniff.
// When it reaches its target (5 to 15, drawn anew each time) the owner's sniff runs. One timer is
// due at the end of the count (paused with the listening) rather than one every second, so an
// untouched level sleeps between sniffs.

#include <functional>

#include "platform/timeline.h"

namespace zorvel {

class IdleSniff {
public:
    // Draws the first target; the count stays paused until `resume`. Its timer is named after
    // the place that made the count, so a still screen's wake-up names its owner.
    explicit IdleSniff(std::function<void()> sniff, const char* madeIn = __builtin_FILE(),
                       int madeAt = __builtin_LINE());
    ~IdleSniff();
    IdleSniff(const IdleSniff&) = delete;
    IdleSniff& operator=(const IdleSniff&) = delete;

    void pause();
    void resume();
    // Back to nought, keeping the beat of the seconds.
    void restart();
    int counter() const;
    int target() const { return target_; }
    void deleteSelf();

private:
    void arm(double ms);
    void due();

    std::function<void()> sniff_;
    const char* madeIn_;
    int madeAt_;
    int target_ = 5;
    engine::TimerId timer_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
