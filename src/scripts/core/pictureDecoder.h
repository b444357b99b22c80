#pragma once
// Hands pictures a few a frame to the renderer's decoding threads ahead of the screen that will
// show them, so that the screen's first frame finds them decoded and the queue stays short for
// what the current screen asks for. A screen keeps one while it is shown
// and points it at what the player is likely to open next.

#include <string>
#include <vector>

#include "platform/timeline.h"

namespace zorvel {

class pictureDecoder {
public:
    struct Options {
        int perFrame = 2;  // pictures decoded each frame
    };
    pictureDecoder();
    explicit pictureDecoder(Options options);
    ~pictureDecoder();
    pictureDecoder(const pictureDecoder&) = delete;
    pictureDecoder& operator=(const pictureDecoder&) = delete;

    // Starts on these pictures (resource-relative files), dropping what is still pending.
    // Pictures decoded before are found in the renderer's cache and cost nothing.
    void decode(std::vector<std::string> files);
    void stop();
    bool done() const { return next_ >= files_.size(); }
    size_t decodedCount() const { return next_; }

private:
    void step();

    int perFrame_ = 2;
    std::vector<std::string> files_;
    size_t next_ = 0;
    engine::TimerId timer_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
