/*
 * Feeds a list of files to the app's decodeAhead from a repeating timer that runs only while files
 * remain.
 */
#include "scripts/core/pictureDecoder.h"

#include <algorithm>

#include "platform/app.h"

namespace zorvel {

namespace {
constexpr double kFrame = 1000.0 / 60.0;
}  // namespace

pictureDecoder::pictureDecoder() : pictureDecoder(Options{}) {}

// At least one a step, or the timer would never reach the end.
pictureDecoder::pictureDecoder(Options o) : perFrame_(std::max(1, o.perFrame)) {}

pictureDecoder::~pictureDecoder() {
    lifetime_.end();
}

void pictureDecoder::decode(std::vector<std::string> files) {
    files_ = std::move(files);
    next_ = 0;
    // A timer already running carries on with the new list, so two never run at once.
    if (timer_ == 0 && !done())
        timer_ = engine::timeline().timer(
            {.delay = kFrame, .count = 0, .onFire = [this](int) { step(); }, .owner = &lifetime_});
}

void pictureDecoder::stop() {
    engine::timeline().cancelTimer(timer_);
    timer_ = 0;
    files_.clear();
    next_ = 0;
}

void pictureDecoder::step() {
    for (int n = 0; n < perFrame_ && !done(); ++n) engine::app().decodeAhead(files_[next_++]);
    if (done()) {
        engine::timeline().cancelTimer(timer_);
        timer_ = 0;
    }
}

}  // namespace zorvel
